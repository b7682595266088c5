#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "services/GameData.h"
#include "services/GameEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace esc {

class IconRequest;
struct IconFit;

// What both more-games builders share: the list routine, the icon routine, the icon cache
// files and the entries. Icons are fetched one at a time, in list order; each one is written
// to its cache file (" Icon<index>.jpg", PNG bytes) and read straight back for the entry's
// sprite, off the game thread, scaled down to the entry's icon rectangle. The entry of the
// last game sets the container by the builder's show flag.
class MoreGamesList : public Component {
public:
  std::vector<GameData> gamedatas;
  Ref<GameEntry> GameEntryTemplate;
  Ref<GameObject> allMoreGames;
  Ref<Transform> GameEntryParent;
  static constexpr std::string_view ImageName = ".jpg";
  // Games past this many in one list are left out.
  static constexpr std::size_t maxGames = 64;

protected:
  template <class Builder>
  static void declareListFields(Declaration<Builder>& d);

  Routine Loadjson(std::string json);
  // Whether the container is shown once the last game's entry is made.
  virtual bool showFlag() const = 0;

private:
  Routine LoadImage(std::string iconUrl, int index);
  // False, with its error line, when the icon never reached its cache file.
  bool SaveIconTexture(const IconRequest& icon, int index);
  Sprite LoadSprite(const IconRequest& icon, int index);
  void initGameUI(int index, const IconRequest& icon);
  // The rectangle the template's icon is shown in.
  IconFit iconFit() const;
  static std::string cacheFileName(int index);
  std::string builderName() const;
};

template <class Builder>
void MoreGamesList::declareListFields(Declaration<Builder>& d) {
  d.field("gamedatas", &MoreGamesList::gamedatas)
      .field("GameEntryTemplate", &MoreGamesList::GameEntryTemplate)
      .field("allMoreGames", &MoreGamesList::allMoreGames)
      .field("GameEntryParent", &MoreGamesList::GameEntryParent)
      .readOnly("ImageName", [](const Builder&) { return std::string(ImageName); });
}

}  // namespace esc
