/*
 * Answers configuration fetches with a JSON object and calls the handlers, which can then read
 * values through the typed getters. In Local mode update() settles fetches: a good download
 * replaces the configuration and is kept on disk; failing that, the kept copy is used, or else an
 * empty object. In Scripted mode fetches wait for reply(). These paths all end in complete(),
 * which numbers completions by counting, so answers must come in the order of the fetches for the
 * numbers from fetchConfigs() to match.
 */
#include "platform/services/RemoteConfigService.h"

#include "platform/core/Log.h"
#include "platform/json/SafeJson.h"
#include "platform/scene/Component.h"
#include "platform/store/DataFolder.h"
#include "platform/web/WebClient.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

namespace esc {

namespace {

constexpr std::string_view keptCopyName = "remote-config.json";

std::string_view asText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A view, not a copy: the text must outlive its use. A temporary such as config_.dump() lasts
// until the call it is passed to returns.
std::span<const std::uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

RemoteConfigService::RemoteConfigService(Log& log, ServiceMode mode, WebClient& web,
                                         std::function<DataFolder&()> dataFolder)
    : log_(log), mode_(mode), web_(web), dataFolder_(std::move(dataFolder)) {}

std::shared_ptr<const AsyncOperation> RemoteConfigService::initialize() {
  auto operation = std::make_shared<AsyncOperation>();
  // The outcome is fixed now; changing initSucceeds_ afterwards affects only later calls.
  pendingOperations_.push_back({operation, false, initSucceeds_});
  return operation;
}

std::shared_ptr<const AsyncOperation> RemoteConfigService::signInAnonymously() {
  auto operation = std::make_shared<AsyncOperation>();
  pendingOperations_.push_back({operation, true, signInSucceeds_});
  return operation;
}

// Nothing completes inside this call, so the caller can still pass the returned number to
// onceFetchCompletes() and hear the answer.
std::uint64_t RemoteConfigService::fetchConfigs(const UserAttributes& user, const AppAttributes& /*app*/) {
  ++fetches_;
  lastFetchScore_ = user.score;
  if (mode_ == ServiceMode::Scripted) {
    ++scriptedFetchesPending_;
  } else if (url_.empty()) {
    ++offlineFetchesPending_;
  } else {
    // With a score of 7, an address that already has a query gets "&score=7" and one without gets
    // "?score=7".
    const char separator = url_.find('?') == std::string::npos ? '?' : '&';
    fetchesInFlight_.push_back(web_.get(url_ + separator + "score=" + std::to_string(user.score)));
  }
  return static_cast<std::uint64_t>(fetches_);
}

void RemoteConfigService::addFetchCompletedHandler(const Component& owner, Handler handler) {
  handlers_.push_back({Ref<const Component>(&owner), std::move(handler)});
}

void RemoteConfigService::onceFetchCompletes(std::uint64_t fetch, Handler handler) {
  // Once fetch 3 has completed, a handler for 3 is dropped without a call, while one for 4 is
  // kept.
  if (fetch > completed_) onceHandlers_.emplace_back(fetch, std::move(handler));
}

bool RemoteConfigService::getBool(std::string_view key, bool defaultValue) const {
  const auto it = config_.find(std::string(key));
  return it != config_.end() && it->is_boolean() ? it->get<bool>() : defaultValue;
}

int RemoteConfigService::getInt(std::string_view key, int defaultValue) const {
  const auto it = config_.find(std::string(key));
  if (it == config_.end()) return defaultValue;
  constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
  constexpr auto highest = std::numeric_limits<std::int32_t>::max();
  // Tested first because is_number_integer() is also true for unsigned values:
  // 18446744073709551615 read as signed would pass the range check as -1. Here it gives the
  // default, as 2147483648 does.
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    return value <= static_cast<std::uint64_t>(highest) ? static_cast<int>(value) : defaultValue;
  }
  if (it->is_number_integer()) {
    const auto value = it->get<std::int64_t>();
    return value >= lowest && value <= highest ? static_cast<int>(value) : defaultValue;
  }
  return defaultValue;
}

// A number past the float range has no float to read as: it reads as the default.
float RemoteConfigService::getFloat(std::string_view key, float defaultValue) const {
  const auto it = config_.find(std::string(key));
  if (it == config_.end() || !it->is_number()) return defaultValue;
  const auto value = it->get<double>();
  // Compared as a double, before the cast, because converting a value outside the float range is
  // undefined. Whole numbers are accepted too: 3 reads as 3.0.
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) return defaultValue;
  return static_cast<float>(value);
}

std::string RemoteConfigService::getString(std::string_view key, std::string defaultValue) const {
  const auto it = config_.find(std::string(key));
  return it != config_.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void RemoteConfigService::update() {
  endPendingOperations();
  // Initialisation and sign-in end in both modes, but scripted fetches are answered only by
  // reply().
  if (mode_ != ServiceMode::Local) return;
  completeFinishedDownloads();
  // Fetches asked for by the handlers below answer on the next update.
  for (int due = std::exchange(offlineFetchesPending_, 0); due > 0; --due) useKeptCopy();
}

void RemoteConfigService::reply(ConfigOrigin origin, const Json& config) {
  // One reply answers all waiting fetches: with three due, complete() runs three times, each under
  // its own number. The count is cleared first, so a fetch made by a handler waits for another
  // reply.
  const int due = std::exchange(scriptedFetchesPending_, 0);
  if (due == 0) {
    log_.info("RemoteConfigService: no fetch is waiting for a reply");
    return;
  }
  for (int i = 0; i < due; ++i) {
    config_ = config.is_object() ? config : Json::object();
    complete(origin);
  }
}

void RemoteConfigService::endPendingOperations() {
  std::vector<Pending> ending;
  // Swapped out so that an operation started while these end goes to the next update and cannot
  // disturb the loop.
  ending.swap(pendingOperations_);
  for (Pending& pending : ending) {
    if (!pending.succeeds) {
      pending.operation->fail(pending.isSignIn ? "anonymous sign-in failed" : "remote config service initialisation failed");
      continue;
    }
    // Set before succeed(), so whoever sees the operation succeed already finds the player signed
    // in.
    if (pending.isSignIn) signedIn_ = true;
    pending.operation->succeed();
  }
}

// Oldest first: a later answer never lands before an earlier one.
void RemoteConfigService::completeFinishedDownloads() {
  while (!fetchesInFlight_.empty() && fetchesInFlight_.front()->done()) {
    const std::shared_ptr<const WebRequest> request = fetchesInFlight_.front();
    // Taken off the list before its handlers run, since one may fetch again and grow the list; the
    // local pointer keeps the request alive.
    fetchesInFlight_.erase(fetchesInFlight_.begin());
    useDownload(*request);
  }
}

void RemoteConfigService::useDownload(const WebRequest& request) {
  if (request.result() != WebResult::Success) {
    log_.error("RemoteConfigService: could not fetch the configuration from " + request.url() + ": " + request.error());
    useKeptCopy();
    return;
  }
  Result<Json> parsed = parseJsonSafely(asText(request.body()));
  if (!parsed || !parsed->is_object()) {
    const std::string why = parsed ? "it is not a JSON object" : parsed.error();
    log_.error("RemoteConfigService: the configuration from " + request.url() + " is not usable: " + why);
    useKeptCopy();
    return;
  }
  config_ = std::move(*parsed);
  // A failed write costs only the kept copy: the new values are already in config_ and the fetch
  // still completes as Remote.
  if (!dataFolder_().writeAllBytes(keptCopyName, asBytes(config_.dump()))) {
    log_.error("RemoteConfigService: could not keep the configuration in " + std::string(keptCopyName));
  }
  complete(ConfigOrigin::Remote);
}

void RemoteConfigService::useKeptCopy() {
  DataFolder& folder = dataFolder_();
  // A missing file is a normal case and logs nothing; only one that cannot be read or used is
  // reported.
  if (folder.exists(keptCopyName)) {
    const auto bytes = folder.readAllBytes(keptCopyName);
    Result<Json> parsed = bytes ? parseJsonSafely(asText(*bytes)) : Error{"it could not be read"};
    if (parsed && parsed->is_object()) {
      config_ = std::move(*parsed);
      complete(ConfigOrigin::Cached);
      return;
    }
    const std::string why = parsed ? "it is not a JSON object" : parsed.error();
    log_.error("RemoteConfigService: the kept configuration " + std::string(keptCopyName) + " is damaged (" + why +
               "); it is ignored");
  }
  // Values from an earlier fetch do not linger: with an empty object each getter returns its
  // caller's default.
  config_ = Json::object();
  complete(ConfigOrigin::Default);
}

// Handlers registered during the calls wait for the next completion; those whose owner is gone
// are dropped unheard.
void RemoteConfigService::complete(ConfigOrigin origin) {
  std::erase_if(handlers_, [](const Registration& registration) { return !registration.owner; });
  const ConfigResponse response{origin, static_cast<int>(origin)};
  // Counted before any handler runs, so a handler that calls onceFetchCompletes() for this same
  // fetch is already too late.
  const std::uint64_t fetch = ++completed_;
  for (std::size_t i = 0; i < onceHandlers_.size(); ++i) {
    if (onceHandlers_[i].first != fetch) continue;
    // Moved out and erased before the call, because the handler may add to onceHandlers_ and move
    // its elements.
    const Handler handler = std::move(onceHandlers_[i].second);
    onceHandlers_.erase(onceHandlers_.begin() + static_cast<std::ptrdiff_t>(i--));
    handler(response);
  }
  const std::size_t count = handlers_.size();
  // count leaves out handlers added during the calls. The size is checked again because a handler
  // that calls reply() can run complete() inside this one, and that may shorten the list.
  for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
    // An earlier handler in this loop may have ended this owner since the list was pruned.
    if (!handlers_[i].owner) continue;
    // A copy: the call may register more handlers and move the list.
    const Handler handler = handlers_[i].handler;
    handler(response);
  }
}

}  // namespace esc
