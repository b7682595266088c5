/*
 * Turns downloaded images into scaled-down icons whose PNG copies stay in the data folder. load()
 * starts a download and returns a request; beginFrame() passes ended downloads to a worker, takes
 * back what it has finished and fills in the requests. The worker itself writes no request field,
 * so requests change only inside beginFrame(), which must keep being called for anything to
 * complete. A byte counter shared with the icons' deleters limits how much decoded image data is
 * alive.
 */
#include "platform/services/IconCache.h"

#include "platform/image/ImageCodec.h"
#include "platform/image/ImageScale.h"
#include "platform/store/DataFolder.h"
#include "platform/web/WebClient.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace esc {

namespace {

struct Job {
  std::shared_ptr<IconRequest> request;
  std::shared_ptr<const Texture> downloaded;
  std::string fileName;
  IconFit fit;
};

// What the worker hands back. The outcome travels here instead of being set on the request,
// because the game's thread reads requests without a lock.
struct Finished {
  std::shared_ptr<IconRequest> request;
  IconRequest::Outcome outcome = IconRequest::Outcome::Ready;
  std::string error;
  std::unique_ptr<Texture> icon;
};

}  // namespace

// A fit side of 0 or less means no limit but maxSide. For 512 by 256 with a fit of 100 by 0 and
// maxSide 256, the ratios are 0.195 and 1; the smaller one gives 100 by 50.
IconFit fittedSize(int width, int height, IconFit fit, int maxSide) {
  const double boxWidth = std::min(fit.width > 0 ? fit.width : maxSide, maxSide);
  const double boxHeight = std::min(fit.height > 0 ? fit.height : maxSide, maxSide);
  const double scale = std::min({1.0, boxWidth / width, boxHeight / height});
  if (scale >= 1.0) return {width, height};
  // A very flat image would round to nothing: 1000 by 1 at scale 0.256 gives 256 by 0, so the
  // short side is raised to 1.
  return {std::max(1, static_cast<int>(std::lround(width * scale))),
          std::max(1, static_cast<int>(std::lround(height * scale)))};
}

// A browser without threads caches each icon on the game's thread, as it is handed over.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kCacheOnOwnThread = false;
#else
constexpr bool kCacheOnOwnThread = true;
#endif

// One thread that takes the icons one at a time: PNG, write, read back, decode, scale.
struct IconCache::Worker {
  explicit Worker(DataFolder& dataFolder, int side) : folder(dataFolder), maxSide(side) {
    // Started in the body, when every member is built: run() uses the mutex and the queue, which
    // are declared after the thread.
    if (kCacheOnOwnThread) thread = std::thread([this] { run(); });
  }

  ~Worker() {
    if (!thread.joinable()) return;
    {
      std::lock_guard lock(mutex);
      stopping = true;
      queued.clear();
    }
    changed.notify_all();
    thread.join();
  }

  void add(Job job) {
    if (!kCacheOnOwnThread) {
      finished.push_back(cache(job));
      return;
    }
    {
      std::lock_guard lock(mutex);
      queued.push_back(std::move(job));
      ++unfinished;
    }
    changed.notify_all();
  }

  std::vector<Finished> takeFinished(bool waitForInFlight) {
    std::unique_lock lock(mutex);
    // run() lowers unfinished under the same lock that adds the result, so at 0 every icon added
    // so far is in finished. Without a thread it stays 0 and this never blocks.
    if (waitForInFlight) changed.wait(lock, [this] { return unfinished == 0; });
    return std::exchange(finished, {});
  }

  void run() {
    std::unique_lock lock(mutex);
    while (true) {
      changed.wait(lock, [this] { return stopping || !queued.empty(); });
      if (stopping) return;
      Job job = std::move(queued.front());
      queued.pop_front();
      // Unlocked while the icon is cached, so that add() and a takeFinished() that need not wait
      // are not held up by disk and decoding.
      lock.unlock();
      Finished done = cache(job);
      lock.lock();
      finished.push_back(std::move(done));
      --unfinished;
      changed.notify_all();
    }
  }

  // The downloaded image goes once it is encoded, before its copy is read back: a large icon
  // is held in full only once at a time.
  Finished cache(Job& job) const {
    using Outcome = IconRequest::Outcome;
    const auto failed = [&job](Outcome outcome, std::string error = {}) {
      return Finished{job.request, outcome, std::move(error), nullptr};
    };
    {
      const Result<std::vector<std::uint8_t>> png = encodePng(*job.downloaded);
      job.downloaded.reset();
      if (!png) return failed(Outcome::NotEncoded, png.error());
      if (!folder.writeAllBytes(job.fileName, *png)) return failed(Outcome::NotWritten);
    }
    const std::optional<std::vector<std::uint8_t>> bytes = folder.readAllBytes(job.fileName);
    if (!bytes) return failed(Outcome::NotRead);
    const DecodedImage decoded = decodeImage(*bytes);
    if (!decoded) return failed(Outcome::NotDecoded, decoded.error());
    const Texture& image = **decoded;
    const IconFit size = fittedSize(image.width, image.height, job.fit, maxSide);
    return {job.request, Outcome::Ready, {}, std::make_unique<Texture>(scaledDown(image, size.width, size.height))};
  }

  DataFolder& folder;
  const int maxSide;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Job> queued;
  std::vector<Finished> finished;
  std::size_t unfinished = 0;  // queued or being cached
  bool stopping = false;
};

IconCache::IconCache(WebClient& web, std::function<DataFolder&()> dataFolder, IconLimits limits)
    : web_(web), dataFolder_(std::move(dataFolder)), limits_(limits) {}

// Defined here because destroying worker_ needs the full Worker type.
IconCache::~IconCache() = default;

std::shared_ptr<const IconRequest> IconCache::load(std::string url, std::string fileName, IconFit fit) {
  auto request = std::make_shared<IconRequest>();
  pending_.push_back({request, web_.getTexture(std::move(url)), std::move(fileName), fit});
  return request;
}

void IconCache::beginFrame(bool waitForInFlight) {
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    if (!pending_[i].download->done()) continue;
    Pending ended = std::move(pending_[i]);
    // The next entry slides into this place, so i steps back; at 0 it wraps and the loop's ++i
    // brings it to 0 again.
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i--));
    IconRequest& request = *ended.request;
    request.networkError_ = ended.download->isNetworkError();
    request.httpError_ = ended.download->isHttpError();
    request.downloadError_ = ended.download->error();
    if (request.networkError_ || request.httpError_ || !ended.download->texture()) {
      request.outcome_ = IconRequest::Outcome::NoIcon;
      continue;
    }
    // Made for the first icon that needs it; until then no thread runs and the data folder is not
    // asked for.
    if (!worker_) worker_ = std::make_unique<Worker>(dataFolder_(), limits_.maxSide);
    worker_->add({std::move(ended.request), ended.download->texture(), std::move(ended.fileName), ended.fit});
    ++working_;
  }
  if (!worker_ || working_ == 0) return;
  for (Finished& done : worker_->takeFinished(waitForInFlight)) {
    --working_;
    IconRequest& request = *done.request;
    request.outcome_ = done.outcome;
    request.error_ = std::move(done.error);
    if (done.icon) handOver(request, std::move(done.icon));
  }
}

// Counted while alive: the budget holds for icons shown by entries, not only for those in hand.
void IconCache::handOver(IconRequest& request, std::unique_ptr<Texture> icon) {
  const std::size_t bytes = icon->rgba.size();
  // Landing exactly on the limit is allowed: with maxBytes 100 and 60 alive, 40 more are accepted
  // and 41 refused.
  if (liveBytes_->load() + bytes > limits_.maxBytes) {
    request.outcome_ = IconRequest::Outcome::OverBudget;
    request.error_ = "decoded icons would take more than " + std::to_string(limits_.maxBytes) + " bytes";
    return;
  }
  liveBytes_->fetch_add(bytes);
  // The deleter holds its own share of the counter, so an icon released after the cache is gone
  // still has one to subtract from.
  request.icon_ = std::shared_ptr<const Texture>(icon.release(), [live = liveBytes_, bytes](const Texture* texture) {
    live->fetch_sub(bytes);
    delete texture;
  });
}

}  // namespace esc
