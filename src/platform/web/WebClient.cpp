/*
 * Downloads web addresses on a worker thread that drives a curl multi handle, and gives the
 * results back at frame boundaries. A request made by get or getTexture waits in `queued` until
 * the worker gives it an easy handle and a Transfer to collect into. When curl reports its end,
 * the worker fills in the result, decodes a wanted texture and moves the request to `ended`.
 * beginFrame takes it from there and marks it done, so the caller sees requests finish only in
 * that call.
 */
#include "platform/web/WebClient.h"

#include "platform/core/Log.h"
#include "platform/web/WebAddress.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace esc {

namespace {

void initialiseCurlOnce() {
  // A function-local static is initialised on the first call only, even when several threads
  // arrive together.
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  static_cast<void>(initialised);
}

// What the transfer callbacks collect for one easy handle.
struct Transfer {
  std::shared_ptr<WebRequest> request;
  CURL* easy = nullptr;
  std::size_t maxBodyBytes = 0;
  std::vector<std::uint8_t> body;
  // Set by writeBody and read by finish, which otherwise sees only curl's general write error.
  bool bodyTooLarge = false;
  std::string statusLine;
};

// curl's own size limit only sees a declared Content-Length; a chunked body is capped here.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // Subtracting cannot wrap, since the body never grows past the limit, while adding the sizes
  // could. With a limit of 100 and 90 bytes held, 10 more are taken and 11 are refused. Returning
  // 0 then makes curl abort the transfer.
  if (bytes > transfer.maxBodyBytes - transfer.body.size()) {
    transfer.bodyTooLarge = true;
    return 0;
  }
  transfer.body.insert(transfer.body.end(), data, data + bytes);
  return bytes;
}

// Keeps the last status line, the one of the response that was not followed.
std::size_t readHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  std::string_view line(data, bytes);
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    transfer.statusLine = line;
  }
  // Any other count would make curl abort the transfer.
  return bytes;
}

}  // namespace

// Runs one curl multi handle on its own thread. Requests come in through `queued`, and go back
// through `ended` in the order they end; both under `mutex`.
struct WebClient::Worker {
  explicit Worker(const WebLimits& webLimits) : limits(webLimits) {
    initialiseCurlOnce();
    multi = curl_multi_init();
    // Started in the constructor's body, when the mutex and queues declared after `thread` already
    // exist. Without a multi handle no thread runs, and start() ends each request itself.
    if (multi) thread = std::thread([this] { run(); });
  }

  ~Worker() {
    if (!multi) return;
    // Set before the wakeup, so that the loop sees it as soon as its poll returns. The join must
    // come before the cleanup because the thread uses `multi` to its end. Requests still under way
    // are dropped without reaching `ended`.
    stopping = true;
    curl_multi_wakeup(multi);
    thread.join();
    curl_multi_cleanup(multi);
  }

  std::shared_ptr<const WebRequest> start(std::string url, bool wantsTexture) {
    auto request = std::make_shared<WebRequest>();
    request->url_ = std::move(url);
    request->wantsTexture_ = wantsTexture;
    // Counts requests that fail at once too, as they also come back through beginFrame, which
    // lowers it.
    ++notDone;
    if (webSchemeLength(request->url_) == 0) {
      endWithoutTransfer(request, "unsupported address scheme");
    } else if (!multi) {
      endWithoutTransfer(request, "downloads are unavailable");
    } else {
      {
        std::lock_guard lock(mutex);
        queued.push_back(request);
        // Raised under the same lock as the push, so the worker cannot finish the request and
        // lower the count first.
        ++unfinished;
      }
      curl_multi_wakeup(multi);
    }
    return request;
  }

  // Leaves `unfinished` alone, because the request never entered `queued`.
  void endWithoutTransfer(const std::shared_ptr<WebRequest>& request, std::string error) {
    request->result_ = WebResult::ConnectionError;
    request->error_ = std::move(error);
    std::lock_guard lock(mutex);
    ended.push_back(request);
  }

  std::vector<std::shared_ptr<WebRequest>> takeEnded(bool waitForInFlight) {
    std::unique_lock lock(mutex);
    if (waitForInFlight) changed.wait(lock, [this] { return unfinished == 0; });
    return std::exchange(ended, {});
  }

  void run() {
    while (!stopping) {
      startQueued();
      int running = 0;
      curl_multi_perform(multi, &running);
      collectEnded();
      // Sleeps until a transfer has activity, a wakeup comes or a second passes. A wakeup sent
      // before the poll begins still ends it at once, so a request queued just after startQueued
      // is not held up.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (const auto& transfer : transfers) {
      curl_multi_remove_handle(multi, transfer->easy);
      curl_easy_cleanup(transfer->easy);
    }
  }

  void startQueued() {
    std::vector<std::shared_ptr<WebRequest>> starting;
    {
      std::lock_guard lock(mutex);
      // The swap keeps the lock short: curl's set-up below runs without it.
      starting.swap(queued);
    }
    for (auto& request : starting) {
      // Held by pointer because configure gives curl the Transfer's address, which must stay the
      // same while `transfers` grows.
      auto transfer = std::make_unique<Transfer>();
      transfer->request = std::move(request);
      transfer->maxBodyBytes = limits.maxBodyBytes;
      transfer->easy = curl_easy_init();
      if (!transfer->easy) {
        transfer->request->result_ = WebResult::ConnectionError;
        transfer->request->error_ = "downloads are unavailable";
        handOver(std::move(transfer->request));
        continue;
      }
      configure(*transfer);
      curl_multi_add_handle(multi, transfer->easy);
      transfers.push_back(std::move(transfer));
    }
  }

  void configure(Transfer& transfer) const {
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer.request->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure download never continues in the clear; a plain one may be upgraded.
    const bool secure = webSchemeLength(transfer.request->url_) == std::string_view("https://").size();
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, readHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.trustedAuthorities.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, limits.trustedAuthorities.c_str());
    // Keeps curl from using signals for its timeouts, which is unsuitable off the main thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A status of 400 or more still ends as CURLE_OK with its body, and finish sorts it out.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 0L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Escapade");
  }

  void collectEnded() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      const auto found = std::find_if(transfers.begin(), transfers.end(),
                                      [&](const auto& transfer) { return transfer->easy == message->easy_handle; });
      if (found == transfers.end()) continue;
      std::unique_ptr<Transfer> transfer = std::move(*found);
      transfers.erase(found);
      // Copied now, because the message does not outlive curl_multi_remove_handle.
      const CURLcode code = message->data.result;
      curl_multi_remove_handle(multi, transfer->easy);
      // Needs the easy handle alive for the response code, and must be done before handOver lets
      // the main thread see the request.
      finish(*transfer, code);
      curl_easy_cleanup(transfer->easy);
      handOver(std::move(transfer->request));
    }
  }

  void finish(Transfer& transfer, CURLcode code) const {
    WebRequest& request = *transfer.request;
    // Read before the failure check, so a transfer that breaks off after its headers still keeps
    // its status.
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &request.responseCode_);
    if (code != CURLE_OK) {
      request.result_ = WebResult::ConnectionError;
      if (transfer.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        request.error_ = "response body is over the " + std::to_string(limits.maxBodyBytes) + "-byte limit";
      } else {
        // curl's text for the kind of failure: unlike its detailed message it names no port and no
        // elapsed time, so the same failure always reads the same.
        request.error_ = curl_easy_strerror(code);
      }
      return;
    }
    request.body_ = std::move(transfer.body);
    // The body is kept for these too. A 404 reports its status line, such as "HTTP/1.1 404 Not
    // Found", or "HTTP status 404" when there is none.
    if (request.responseCode_ >= 400) {
      request.result_ = WebResult::ProtocolError;
      request.error_ = transfer.statusLine.empty() ? "HTTP status " + std::to_string(request.responseCode_)
                                                   : transfer.statusLine;
      return;
    }
    request.result_ = WebResult::Success;
    // Decoding here spares the frame the work. A failed decode leaves the result at Success and is
    // told through decodeError_.
    if (request.wantsTexture_) {
      DecodedImage image = decodeImage(request.body_, limits.image);
      request.decodeError_ = image.error();
      request.texture_ = std::move(image).valueOr(nullptr);
    }
  }

  void handOver(std::shared_ptr<WebRequest> request) {
    {
      std::lock_guard lock(mutex);
      // Pushed under the same lock that lowers the count, so a waiter that sees zero also finds
      // the last request in `ended`.
      ended.push_back(std::move(request));
      --unfinished;
    }
    changed.notify_all();
  }

  const WebLimits limits;
  CURLM* multi = nullptr;
  std::atomic<bool> stopping = false;
  std::thread thread;
  std::vector<std::unique_ptr<Transfer>> transfers;  // worker thread only

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::shared_ptr<WebRequest>> queued;
  std::vector<std::shared_ptr<WebRequest>> ended;
  std::size_t unfinished = 0;  // queued or transferring

  std::size_t notDone = 0;  // main thread only
};

WebClient::WebClient(Log& log, WebLimits limits)
    : log_(log), limits_(std::move(limits)), worker_(std::make_unique<Worker>(limits_)) {}

// Defined here, where Worker is complete; it blocks until the worker thread has ended.
WebClient::~WebClient() = default;

std::shared_ptr<const WebRequest> WebClient::get(std::string url) { return worker_->start(std::move(url), false); }

std::shared_ptr<const WebRequest> WebClient::getTexture(std::string url) {
  return worker_->start(std::move(url), true);
}

void WebClient::beginFrame(bool waitForInFlight) {
  for (const auto& request : worker_->takeEnded(waitForInFlight)) {
    request->done_ = true;
    --worker_->notDone;
    if (!request->decodeError_.empty()) {
      log_.error("WebClient: " + request->url_ + " is not a usable image: " + request->decodeError_);
    }
  }
}

// Includes requests that have ended but were not yet taken by beginFrame.
std::size_t WebClient::inFlight() const { return worker_->notDone; }

}  // namespace esc
