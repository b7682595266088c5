#include "platform/web/UrlOpener.h"

#include "platform/core/Log.h"
#include "platform/web/WebAddress.h"

#include <algorithm>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace esc {

namespace {

bool isOpenable(std::string_view url) {
  const std::size_t schemeLength = webSchemeLength(url);
  if (schemeLength == 0) return false;
  if (url.size() == schemeLength) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7f;
  });
}

// The address as it can be quoted on one log line: control characters, quotes and backslashes escaped.
std::string quoted(std::string_view url) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < ' ' || byte == 0x7f) {
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Starts the program and lets a thread of its own reap it, so that no zombie is left behind
// and the frame never waits for the browser.
bool spawnDetached(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace

UrlOpener::UrlOpener(Log& log, bool desktop) : log_(log), desktop_(desktop), spawn_(spawnDetached) {}

void UrlOpener::open(const std::string& url) {
  if (!isOpenable(url)) {
    log_.error("Refused to open " + quoted(url) + ": only http and https addresses are opened");
    return;
  }
  if (desktop_ && !spawn_({"xdg-open", url})) {
    log_.error("Could not start xdg-open for " + quoted(url));
    return;
  }
  lastOpened_ = url;
  opened_.push_back(url);
}

}  // namespace esc
