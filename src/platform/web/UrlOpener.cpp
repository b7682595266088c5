#include "platform/web/UrlOpener.h"

namespace esc {

void UrlOpener::open(const std::string& url) {
  lastOpened_ = url;
  opened_.push_back(url);
}

}  // namespace esc
