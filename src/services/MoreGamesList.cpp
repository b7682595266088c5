#include "services/MoreGamesList.h"

#include "platform/services/IconCache.h"
#include "platform/image/SpriteFactory.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "services/GameEntry.h"
#include "services/JsonHelper.h"

#include <algorithm>
#include <cmath>

namespace esc {

Routine MoreGamesList::Loadjson(std::string json) {
  if (json.empty()) {
    log().info("External file url is null or empty");
    co_return;
  }
  gamedatas = JsonHelper::FromJson<GameData>(json, log());
  if (gamedatas.size() > maxGames) {
    log().info(builderName() + ": the list has " + std::to_string(gamedatas.size()) + " games; only the first " +
               std::to_string(maxGames) + " are shown");
    gamedatas.resize(maxGames);
  }
  // A failed icon only loses its own entry; the list goes on.
  for (std::size_t i = 0; i < gamedatas.size(); ++i) {
    const RoutineHandle icon = startRoutine(LoadImage(gamedatas[i].GameIconUrl, static_cast<int>(i)));
    co_await Wait::routine(icon);
  }
}

// The download, the cache file and its read-back all happen off the game thread; the icon is
// handed over at the start of a frame, as downloads are.
Routine MoreGamesList::LoadImage(std::string iconUrl, int index) {
  const std::shared_ptr<const IconRequest> icon =
      engine().service<IconCache>().load(std::move(iconUrl), cacheFileName(index), iconFit());
  while (!icon->done()) co_await Wait::nextFrame();
  if (icon->isNetworkError() || icon->isHttpError()) {
    log().error("Could not download image " + icon->downloadError());
    co_return;
  }
  // The web client has already logged why the body was no image.
  if (icon->outcome() == IconRequest::Outcome::NoIcon) {
    log().info("Texture is null");
    co_return;
  }
  // Without a fresh cache file there is no entry: an older file of this index is never shown.
  if (!SaveIconTexture(*icon, index)) co_return;
  initGameUI(index, *icon);
}

bool MoreGamesList::SaveIconTexture(const IconRequest& icon, int index) {
  const std::string name = cacheFileName(index);
  switch (icon.outcome()) {
    case IconRequest::Outcome::NotEncoded:
      log().error(builderName() + ": could not encode the icon for \"" + name + "\": " + icon.error());
      return false;
    case IconRequest::Outcome::NotWritten:
      log().error(builderName() + ": could not write the icon cache file \"" + name + "\"");
      return false;
    default:
      return true;
  }
}

Sprite MoreGamesList::LoadSprite(const IconRequest& icon, int index) {
  const std::string name = cacheFileName(index);
  switch (icon.outcome()) {
    case IconRequest::Outcome::Ready:
      return makeSprite(icon.icon(), SpriteRect{0, 0, icon.icon()->width, icon.icon()->height},
                        SpritePivot{0.5f, 0.5f});
    case IconRequest::Outcome::NotRead:
      log().info(builderName() + ": could not read the icon cache file \"" + name + "\"");
      return nullptr;
    case IconRequest::Outcome::NotDecoded:
      log().info(builderName() + ": the icon cache file \"" + name + "\" is not an image: " + icon.error());
      return nullptr;
    case IconRequest::Outcome::OverBudget:
      log().info(builderName() + ": the icon of \"" + name + "\" is not shown: " + icon.error());
      return nullptr;
    default:
      return nullptr;
  }
}

IconFit MoreGamesList::iconFit() const {
  const GameEntry* original = GameEntryTemplate.get();
  const Image* icon = original ? original->IconImage.get() : nullptr;
  const RectTransform* rect = icon ? icon->gameObject().getComponent<RectTransform>() : nullptr;
  if (!rect) return {};
  // A size from a scene file may be anything: none (0) unless it is a plain positive number.
  const auto side = [](float size) {
    constexpr float largest = 1 << 16;
    return size > 0 ? static_cast<int>(std::ceil(std::min(size, largest))) : 0;
  };
  return {side(rect->width()), side(rect->height())};
}

void MoreGamesList::initGameUI(int index, const IconRequest& iconRequest) {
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
  if (Image* icon = entry->IconImage.get()) icon->sprite = LoadSprite(iconRequest, index);
  entry->GameUrl = gamedatas[position].GameUrl;
  if (TextLabel* title = entry->Title.get()) title->setText(gamedatas[position].GameName);
  if (position + 1 == gamedatas.size()) {
    if (GameObject* container = allMoreGames.get()) container->setActive(showFlag());
  }
}

std::string MoreGamesList::cacheFileName(int index) { return " Icon" + std::to_string(index) + std::string(ImageName); }

std::string MoreGamesList::builderName() const { return type().name; }

}  // namespace esc
