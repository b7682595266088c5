#include "services/GameEntry.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Image.h"
#include "platform/web/UrlOpener.h"
#include "platform/ui/TextLabel.h"

namespace esc {

void GameEntry::declare(Declaration<GameEntry>& d) {
  d.field("index", &GameEntry::index)
      .field("GameUrl", &GameEntry::GameUrl)
      .field("IconImage", &GameEntry::IconImage)
      .field("Title", &GameEntry::Title)
      .op("GoToUrl", &GameEntry::GoToUrl);
}

// The address comes from a downloaded list, so it is held to the web and the app stores.
void GameEntry::GoToUrl() { engine().service<UrlOpener>().open(GameUrl, UrlSource::Downloaded); }

}  // namespace esc
