#include "platform/web/UrlOpener.h"

#include "platform/core/Log.h"
#include "platform/web/SystemOpener.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace esc {

namespace {

// Schemes that a desktop opener turns into a local file, a share or a script run.
constexpr std::array unsafeSchemes{std::string_view("file"),       std::string_view("javascript"),
                                   std::string_view("vbscript"),   std::string_view("data"),
                                   std::string_view("blob"),       std::string_view("filesystem"),
                                   std::string_view("view-source"), std::string_view("jar"),
                                   std::string_view("smb")};

constexpr std::array downloadedSchemes{std::string_view("http"), std::string_view("https"),
                                       std::string_view("market"), std::string_view("itms-apps")};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The address's scheme in lower case (letters, digits, "+", "-", "." after a first letter, up
// to the first ":"), or empty when it has none.
std::string schemeOf(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isLetter(url[0])) return {};
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
    scheme += lower(c);
  }
  return scheme;
}

bool hasBlankOrControl(std::string_view url) {
  return std::any_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7f;
  });
}

// A scheme with something after it; http and https also need "//" and a host.
bool isWellFormed(std::string_view url, std::string_view scheme) {
  if (scheme.empty() || hasBlankOrControl(url)) return false;
  const std::string_view rest = url.substr(scheme.size() + 1);
  if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.starts_with("//");
  return !rest.empty();
}

template <std::size_t N>
bool isAmong(std::string_view scheme, const std::array<std::string_view, N>& schemes) {
  return std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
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

}  // namespace

UrlOpener::UrlOpener(Log& log, bool desktop) : log_(log), desktop_(desktop), spawn_(startOpener) {}

void UrlOpener::open(const std::string& url, UrlSource source) {
  const UrlOutcome outcome = tryOpen(url, source);
  if (outcome == UrlOutcome::Opened) lastOpened_ = url;
  requests_.push_back({url, outcome});
}

UrlOutcome UrlOpener::tryOpen(const std::string& url, UrlSource source) {
  if (url.empty()) {
    log_.info("Nothing to open: the web address is empty");
    return UrlOutcome::Refused;
  }
  const std::string scheme = schemeOf(url);
  // Checked first, so that a scheme is named only once it is known to be one.
  if (!isWellFormed(url, scheme)) {
    log_.error("Refused to open " + quoted(url) + ": it is not a web address");
    return UrlOutcome::Refused;
  }
  if (source == UrlSource::Scene && isAmong(scheme, unsafeSchemes)) {
    log_.error("Refused to open " + quoted(url) + ": " + scheme + ": addresses are never handed to the opener");
    return UrlOutcome::Refused;
  }
  if (source == UrlSource::Downloaded && !isAmong(scheme, downloadedSchemes)) {
    log_.error("Refused to open " + quoted(url) +
               ": a downloaded address opens only with http, https, market: or itms-apps:");
    return UrlOutcome::Refused;
  }
  const std::vector<std::string> command = openerCommand(url);
  if (desktop_ && !spawn_(command)) {
    log_.error("Could not start " + command.front() + " for " + quoted(url));
    return UrlOutcome::OpenerFailed;
  }
  return UrlOutcome::Opened;
}

}  // namespace esc
