#include "services/MoreGamesList.h"

#include "platform/image/ImageCodec.h"
#include "platform/image/SpriteFactory.h"
#include "platform/scene/Engine.h"
#include "platform/store/DataFolder.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/web/WebClient.h"
#include "services/GameEntry.h"
#include "services/JsonHelper.h"

namespace esc {

Routine MoreGamesList::Loadjson(std::string json) {
  if (json.empty()) {
    log().info("External file url is null or empty");
    co_return;
  }
  gamedatas = JsonHelper::FromJson<GameData>(json, log());
  // A failed icon only loses its own entry; the list goes on.
  for (std::size_t i = 0; i < gamedatas.size(); ++i) {
    const RoutineHandle icon = startRoutine(LoadImage(gamedatas[i].GameIconUrl, static_cast<int>(i)));
    co_await Wait::routine(icon);
  }
}

Routine MoreGamesList::LoadImage(std::string iconUrl, int index) {
  const std::shared_ptr<const WebRequest> download = engine().service<WebClient>().getTexture(std::move(iconUrl));
  while (!download->done()) co_await Wait::nextFrame();
  if (download->isNetworkError() || download->isHttpError()) {
    log().error("Could not download image " + download->error());
    co_return;
  }
  // The web client has already logged why the body was no image.
  const std::shared_ptr<Texture>& texture = download->texture();
  if (!texture) {
    log().info("Texture is null");
    co_return;
  }
  // Without a fresh cache file there is no entry: an older file of this index is never shown.
  if (!SaveIconTexture(*texture, index)) co_return;
  initGameUI(index);
}

bool MoreGamesList::SaveIconTexture(const Texture& texture, int index) {
  const std::string name = cacheFileName(index);
  const Result<std::vector<std::uint8_t>> png = encodePng(texture);
  if (!png) {
    log().error(builderName() + ": could not encode the icon for \"" + name + "\": " + png.error());
    return false;
  }
  if (!engine().service<DataFolder>().writeAllBytes(name, *png)) {
    log().error(builderName() + ": could not write the icon cache file \"" + name + "\"");
    return false;
  }
  return true;
}

Sprite MoreGamesList::LoadSprite(int index) {
  const std::string name = cacheFileName(index);
  DataFolder& folder = engine().service<DataFolder>();
  if (!folder.exists(name)) return nullptr;
  const std::optional<std::vector<std::uint8_t>> bytes = folder.readAllBytes(name);
  if (!bytes) {
    log().info(builderName() + ": could not read the icon cache file \"" + name + "\"");
    return nullptr;
  }
  DecodedImage decoded = decodeImage(*bytes);
  if (!decoded) {
    log().info(builderName() + ": the icon cache file \"" + name + "\" is not an image: " + decoded.error());
    return nullptr;
  }
  const SpriteRect whole{0, 0, (*decoded)->width, (*decoded)->height};
  return makeSprite(std::move(*decoded), whole, SpritePivot{0.5f, 0.5f});
}

void MoreGamesList::initGameUI(int index) {
  const GameEntry* original = GameEntryTemplate.get();
  if (!original) {
    log().info(builderName() + ": GameEntryTemplate is not set; no entry for game " + std::to_string(index));
    return;
  }
  // Another list routine of this builder may have replaced the list with a shorter one meanwhile.
  const auto position = static_cast<std::size_t>(index);
  if (position >= gamedatas.size()) return;
  GameEntry* entry = engine().instantiate(*original, GameEntryParent.get());
  if (!entry) return;
  entry->index = index;
  if (Image* icon = entry->IconImage.get()) icon->sprite = LoadSprite(index);
  entry->GameUrl = gamedatas[position].GameUrl;
  if (TextLabel* title = entry->Title.get()) title->setText(gamedatas[position].GameName);
  if (position + 1 == gamedatas.size()) {
    if (GameObject* container = allMoreGames.get()) container->setActive(showFlag());
  }
}

std::string MoreGamesList::cacheFileName(int index) { return " Icon" + std::to_string(index) + std::string(ImageName); }

std::string MoreGamesList::builderName() const { return type().name; }

}  // namespace esc
