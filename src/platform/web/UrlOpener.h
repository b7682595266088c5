#pragma once

#include <functional>
#include <string>
#include <vector>

namespace esc {

class Log;

// Opens web addresses. Only http and https addresses without blanks or control characters are
// accepted; anything else is refused with an error line and not recorded. Headless an accepted
// address is only recorded; on a desktop it is handed to the desktop's opener, without a shell,
// and recorded once the opener has started.
class UrlOpener {
public:
  // Starts a program from its argument vector (program name first, looked up on PATH);
  // false when it could not be started.
  using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

  UrlOpener(Log& log, bool desktop);

  void open(const std::string& url);
  const std::string& lastOpened() const { return lastOpened_; }
  const std::vector<std::string>& opened() const { return opened_; }

  // Tests replace the real start of the opener.
  void setSpawner(Spawner spawner) { spawn_ = std::move(spawner); }

private:
  Log& log_;
  bool desktop_;
  Spawner spawn_;
  std::string lastOpened_;
  std::vector<std::string> opened_;
};

}  // namespace esc
