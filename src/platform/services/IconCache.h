#pragma once

#include "platform/image/Texture.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace esc {

class DataFolder;
class Log;
class WebClient;
class WebRequest;

// What bounds the icons of the more-games lists.
struct IconLimits {
  // An icon is scaled down to fit the rectangle that shows it, and never kept larger than this.
  int maxSide = 256;
  // Decoded icons alive at once (those shown by entries included); past it an icon is refused.
  std::size_t maxBytes = 32u << 20;
};

// The box an icon is scaled down to fit, in pixels.
struct IconFit {
  int width = 0;
  int height = 0;
};

// One icon: its download, then its cache file written and read back, decoded and scaled down.
// Everything is read on the main thread once done().
class IconRequest {
public:
  enum class Outcome {
    Pending,
    NoIcon,      // the download failed or its body was no image: see the download's fields
    NotEncoded,  // the icon could not be encoded as PNG (error())
    NotWritten,  // the cache file could not be written
    NotRead,     // the cache file could not be read back
    NotDecoded,  // the cache file did not decode (error())
    OverBudget,  // the icon would take decoded icons past IconLimits::maxBytes
    Ready,       // icon() is the cache file's image, scaled down to fit
  };

  // Becomes true at the start of a frame (IconCache::beginFrame), never in the middle of one.
  bool done() const { return outcome_ != Outcome::Pending; }
  Outcome outcome() const { return outcome_; }
  bool isNetworkError() const { return networkError_; }
  bool isHttpError() const { return httpError_; }
  const std::string& downloadError() const { return downloadError_; }
  const std::string& error() const { return error_; }
  const std::shared_ptr<const Texture>& icon() const { return icon_; }

private:
  friend class IconCache;
  Outcome outcome_ = Outcome::Pending;
  bool networkError_ = false;
  bool httpError_ = false;
  std::string downloadError_;
  std::string error_;
  std::shared_ptr<const Texture> icon_;
};

// Downloads icons and keeps each one in its cache file of the data folder, off the game thread.
// Each icon's cache file is written as PNG and read straight back on one worker that takes the
// icons one at a time, in the order asked, so no other icon can write the same file in
// between. Results are handed over at the start of a frame; headless runs first wait for the
// icons in hand, so an icon is ready on the frame its download ends, whatever the machine's
// speed.
class IconCache {
public:
  IconCache(WebClient& web, std::function<DataFolder&()> dataFolder, IconLimits limits = {});
  ~IconCache();  // finishes the icon in hand, drops those waiting
  IconCache(const IconCache&) = delete;
  IconCache& operator=(const IconCache&) = delete;

  // `fileName` is the cache file in the data folder; `fit` the box the icon is shown in.
  std::shared_ptr<const IconRequest> load(std::string url, std::string fileName, IconFit fit);

  // Called by the frame loop right after the web client's: downloads that ended go to the
  // worker, icons it has finished are handed over.
  void beginFrame(bool waitForInFlight);
  std::size_t inFlight() const { return pending_.size() + working_; }
  // Bytes of decoded icons alive now.
  std::size_t liveBytes() const { return liveBytes_->load(); }
  const IconLimits& limits() const { return limits_; }

private:
  struct Pending {
    std::shared_ptr<IconRequest> request;
    std::shared_ptr<const WebRequest> download;
    std::string fileName;
    IconFit fit;
  };
  struct Worker;

  void handOver(IconRequest& request, std::unique_ptr<Texture> icon);

  WebClient& web_;
  std::function<DataFolder&()> dataFolder_;
  IconLimits limits_;
  // Shared with the icons' deleters, which may outlive the cache.
  std::shared_ptr<std::atomic<std::size_t>> liveBytes_ = std::make_shared<std::atomic<std::size_t>>(0);
  std::vector<Pending> pending_;  // downloads not ended yet
  std::size_t working_ = 0;       // with the worker, or finished and not handed over
  std::unique_ptr<Worker> worker_;
};

// The size `width` by `height` takes once scaled down, keeping its shape, to fit `fit` and
// `maxSide`; never scaled up, never below 1 pixel a side.
IconFit fittedSize(int width, int height, IconFit fit, int maxSide);

}  // namespace esc
