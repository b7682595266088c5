// The browser's downloads: its fetch, with the limits and the error texts of the desktop's
// libcurl client. Everything runs on the main thread; the browser calls back between frames,
// and what ended is handed over at the start of the next frame, as on the desktop.
#include "platform/web/WebClient.h"

#include "platform/core/Log.h"
#include "platform/web/WebAddress.h"

#include <emscripten.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

namespace esc {

namespace {

// Starts one download; the end comes through escapadeDownloadEnded(id, ...), once. A body is
// read chunk by chunk and the download aborted past `maxBytes` (a declared length past it
// aborts at once); a redirect from https to http is refused as curl refuses it.
// `status` > 0 is the HTTP status; 0 is no response, with curl's text for the kind of failure.
// clang-format off
EM_JS(void, escapadeStartDownload, (int id, const char* urlText, int timeoutMs, double maxBytes), {
  const url = UTF8ToString(urlText);
  const ended = (status, statusText, body, error) => {
    const length = body ? body.length : 0;
    const bytes = _malloc(Math.max(length, 1));
    if (body) HEAPU8.set(body, bytes);
    const texts = [statusText, error].map(text => {
      const size = lengthBytesUTF8(text) + 1;
      const at = _malloc(size);
      stringToUTF8(text, at, size);
      return at;
    });
    _escapadeDownloadEnded(id, status, bytes, length, texts[0], texts[1]);
  };
  if (typeof fetch !== "function" || typeof AbortController !== "function") {
    ended(0, "", null, "downloads are unavailable");
    return;
  }
  const controller = new AbortController();
  let why = "";
  const abort = reason => { why = reason; controller.abort(); };
  const timer = setTimeout(() => abort("Timeout was reached"), timeoutMs);
  const tooLarge = "response body is over the " + maxBytes + "-byte limit";
  (async () => {
    const response = await fetch(url, {signal: controller.signal, redirect: "follow", credentials: "omit"});
    if (url.toLowerCase().startsWith("https:") && !response.url.toLowerCase().startsWith("https:")) {
      abort("Unsupported protocol");
      return ended(0, "", null, why);
    }
    const declared = Number(response.headers.get("Content-Length") || 0);
    if (declared > maxBytes) {
      abort(tooLarge);
      return ended(0, "", null, why);
    }
    const chunks = [];
    let length = 0;
    if (response.body) {
      const reader = response.body.getReader();
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        length += value.length;
        if (length > maxBytes) {
          abort(tooLarge);
          return ended(0, "", null, why);
        }
        chunks.push(value);
      }
    }
    const body = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      body.set(chunk, at);
      at += chunk.length;
    }
    ended(response.status, response.statusText || "", body, "");
  })().catch(() => ended(0, "", null, why || "Couldn't connect to server")).finally(() => clearTimeout(timer));
});
// clang-format on

// The client whose downloads the browser's callbacks reach: the game has one at a time.
std::function<void(int, int, std::vector<std::uint8_t>, std::string_view, std::string_view)> downloadEnded;

}  // namespace

struct WebClient::Worker {
  explicit Worker(const WebLimits& webLimits) : limits(webLimits) {
    downloadEnded = [this](int id, int status, std::vector<std::uint8_t> body, std::string_view statusText,
                           std::string_view error) { finish(id, status, std::move(body), statusText, error); };
  }
  // What is still in flight ends unheard.
  ~Worker() { downloadEnded = nullptr; }

  std::shared_ptr<const WebRequest> start(std::string url, bool wantsTexture) {
    auto request = std::make_shared<WebRequest>();
    request->url_ = std::move(url);
    request->wantsTexture_ = wantsTexture;
    ++notDone;
    if (webSchemeLength(request->url_) == 0) {
      request->result_ = WebResult::ConnectionError;
      request->error_ = "unsupported address scheme";
      ended.push_back(request);
      return request;
    }
    const int id = nextId++;
    inFlight.emplace(id, request);
    escapadeStartDownload(id, request->url_.c_str(), static_cast<int>(limits.totalTimeoutMs),
                          static_cast<double>(limits.maxBodyBytes));
    return request;
  }

  void finish(int id, int status, std::vector<std::uint8_t> body, std::string_view statusText, std::string_view error) {
    const auto found = inFlight.find(id);
    if (found == inFlight.end()) return;
    std::shared_ptr<WebRequest> request = std::move(found->second);
    inFlight.erase(found);
    request->responseCode_ = status;
    if (status == 0) {
      request->result_ = WebResult::ConnectionError;
      request->error_ = error;
    } else if (status >= 400) {
      request->body_ = std::move(body);
      request->result_ = WebResult::ProtocolError;
      request->error_ = statusText.empty() ? "HTTP status " + std::to_string(status)
                                           : "HTTP " + std::to_string(status) + " " + std::string(statusText);
    } else {
      request->body_ = std::move(body);
      request->result_ = WebResult::Success;
      if (request->wantsTexture_) {
        DecodedImage image = decodeImage(request->body_, limits.image);
        request->decodeError_ = image.error();
        request->texture_ = std::move(image).valueOr(nullptr);
      }
    }
    ended.push_back(std::move(request));
  }

  const WebLimits limits;
  int nextId = 1;
  std::map<int, std::shared_ptr<WebRequest>> inFlight;
  std::vector<std::shared_ptr<WebRequest>> ended;
  std::size_t notDone = 0;
};

WebClient::WebClient(Log& log, WebLimits limits)
    : log_(log), limits_(std::move(limits)), worker_(std::make_unique<Worker>(limits_)) {}

WebClient::~WebClient() = default;

std::shared_ptr<const WebRequest> WebClient::get(std::string url) { return worker_->start(std::move(url), false); }

std::shared_ptr<const WebRequest> WebClient::getTexture(std::string url) {
  return worker_->start(std::move(url), true);
}

// The browser cannot be waited for inside a frame: downloads end in a later one, headless or not.
void WebClient::beginFrame(bool) {
  for (const auto& request : std::exchange(worker_->ended, {})) {
    request->done_ = true;
    --worker_->notDone;
    if (!request->decodeError_.empty()) {
      log_.error("WebClient: " + request->url_ + " is not a usable image: " + request->decodeError_);
    }
  }
}

std::size_t WebClient::inFlight() const { return worker_->notDone; }

}  // namespace esc

// The end of a download started by escapadeStartDownload; it owns, and frees, the three buffers.
extern "C" EMSCRIPTEN_KEEPALIVE void escapadeDownloadEnded(int id, int status, std::uint8_t* body, int length,
                                                            char* statusText, char* error) {
  if (esc::downloadEnded) esc::downloadEnded(id, status, std::vector<std::uint8_t>(body, body + length), statusText, error);
  std::free(body);
  std::free(statusText);
  std::free(error);
}
