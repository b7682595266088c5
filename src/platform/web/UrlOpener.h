#pragma once

#include <functional>
#include <string>
#include <vector>

namespace esc {

class Log;

// Where an address to open comes from, which decides how far it is trusted.
enum class UrlSource {
  // Set by the game's own scene files: any scheme opens, except those that reach local files
  // or run script when handed to a desktop opener (file:, javascript:, data: and the like).
  Scene,
  // Read from a downloaded document: only http, https and the app stores' own schemes
  // (market:, itms-apps:) open.
  Downloaded,
};

enum class UrlOutcome { Opened, Refused, OpenerFailed };

struct UrlRequest {
  std::string url;
  UrlOutcome outcome = UrlOutcome::Opened;
};

// Opens web addresses. An address must start with a scheme and hold no blanks or control
// characters; what it is then allowed to be depends on its source. A refusal is an error
// line; an empty address an information line. Headless an allowed address is only recorded; on
// a desktop it is handed to the desktop's opener, without a shell (in a browser, to a new tab).
// Every request is recorded, with its outcome.
class UrlOpener {
public:
  // Starts a program from its argument vector (program name first, looked up on PATH);
  // false when it could not be started.
  using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

  UrlOpener(Log& log, bool desktop);

  void open(const std::string& url, UrlSource source);
  // The last address that was opened; empty when none was.
  const std::string& lastOpened() const { return lastOpened_; }
  const std::vector<UrlRequest>& requests() const { return requests_; }

  // Tests replace the real start of the opener.
  void setSpawner(Spawner spawner) { spawn_ = std::move(spawner); }

private:
  UrlOutcome tryOpen(const std::string& url, UrlSource source);

  Log& log_;
  bool desktop_;
  Spawner spawn_;
  std::string lastOpened_;
  std::vector<UrlRequest> requests_;
};

}  // namespace esc
