#pragma once

#include <string>
#include <vector>

namespace esc {

class Log;

// Opens web addresses. Headless it only records them; on a desktop it hands http and https
// addresses to the desktop's opener, without a shell, and refuses anything else with a log line.
class UrlOpener {
public:
  UrlOpener(Log& log, bool desktop) : log_(log), desktop_(desktop) {}

  void open(const std::string& url);
  const std::string& lastOpened() const { return lastOpened_; }
  const std::vector<std::string>& opened() const { return opened_; }

private:
  Log& log_;
  bool desktop_;
  std::string lastOpened_;
  std::vector<std::string> opened_;
};

}  // namespace esc
