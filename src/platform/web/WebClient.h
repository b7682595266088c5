#pragma once

#include "platform/image/ImageCodec.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace esc {

class Log;

// What bounds one download. Addresses and bodies come from outside, so every limit is on.
struct WebLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  long maxRedirects = 3;
  std::size_t maxBodyBytes = 8u << 20;
  ImageLimits image;
  // The authorities whose certificates are trusted (a PEM file); empty: the system's.
  std::filesystem::path trustedAuthorities;
};

enum class WebResult {
  InProgress,
  Success,
  ConnectionError,  // no response: refused, unreachable, timed out, bad scheme, too big, TLS failure
  ProtocolError,    // a response with an error status (400 and above)
};

// One download, filled in by the client's worker and read on the main thread once done().
class WebRequest {
public:
  const std::string& url() const { return url_; }
  // Becomes true at the start of a frame (WebClient::beginFrame), never in the middle of one.
  bool done() const { return done_; }
  WebResult result() const { return result_; }
  bool isNetworkError() const { return result_ == WebResult::ConnectionError; }
  bool isHttpError() const { return result_ == WebResult::ProtocolError; }
  long responseCode() const { return responseCode_; }
  // Empty on success; otherwise what went wrong, e.g. "HTTP/1.1 404 Not Found" or curl's text.
  const std::string& error() const { return error_; }
  const std::vector<std::uint8_t>& body() const { return body_; }
  std::string text() const { return {body_.begin(), body_.end()}; }
  // For texture downloads that succeeded: the decoded image, or nullptr when the body was not
  // an image within the limits (`decodeError()` says why).
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const std::string& decodeError() const { return decodeError_; }

private:
  friend class WebClient;
  std::string url_;
  bool wantsTexture_ = false;
  bool done_ = false;
  WebResult result_ = WebResult::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::vector<std::uint8_t> body_;
  std::shared_ptr<Texture> texture_;
  std::string decodeError_;
};

// Downloads over HTTP(S) through libcurl on a worker thread. Only http and https addresses are
// fetched; redirects go only to http(s), from https only to https, and at most `maxRedirects`;
// TLS peers are verified; a body past `maxBodyBytes` ends the download as a connection error.
// Results are handed over to the main thread at the start of a frame.
class WebClient {
public:
  explicit WebClient(Log& log, WebLimits limits = {});
  ~WebClient();  // aborts what is in flight
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  std::shared_ptr<const WebRequest> get(std::string url);
  // As get(), then the body is decoded (PNG or JPEG) within `limits.image`.
  std::shared_ptr<const WebRequest> getTexture(std::string url);

  // Called by the frame loop before anything else: requests that have ended become done().
  // With `waitForInFlight` (headless runs), it first waits for every request in flight to end,
  // each within its own timeouts, so a download completes on the frame after it started.
  void beginFrame(bool waitForInFlight);
  std::size_t inFlight() const;

  const WebLimits& limits() const { return limits_; }

private:
  struct Worker;
  Log& log_;
  WebLimits limits_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace esc
