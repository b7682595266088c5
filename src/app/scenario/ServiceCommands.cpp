/*
 * Steers the host's services, a loopback web server and the data folder from scenario lines, and
 * compares what they recorded with what a line expects. The driving functions set a service's
 * state or trigger its next event; the expecting ones read counters, files or sprites and report
 * both sides through ScenarioStep::expect(). In a driving line the arguments start at word 1, in
 * an expectation at word 2, after the word that chose it. Two tables at the end tie these words to
 * the functions, and serviceFamily() hands them out.
 */
#include "app/scenario/ScenarioCommand.h"
#include "app/scenario/ScenarioStep.h"
#include "platform/core/TextFile.h"
#include "platform/image/ImageCodec.h"
#include "platform/services/AdsService.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/store/DataFolder.h"
#include "platform/ui/Image.h"
#include "platform/web/LoopbackServer.h"
#include "platform/web/WebClient.h"


namespace esc {

namespace {

// Sets ok only for the two known words. For another word it returns false and leaves ok alone,
// which lets the callers test it in a condition and fall through to their usage message.
bool outcome(const std::string& word, bool& ok) {
  if (word != "ok" && word != "fail") return false;
  ok = word == "ok";
  return true;
}

// The same "W H" form for the expected and the found size, so comparing the texts compares both
// numbers.
std::string describeSize(int width, int height) { return std::to_string(width) + " " + std::to_string(height); }

void driveAds(ScenarioStep& s) {
  AdsService& ads = s.host().ads();
  // The number of tokens depends on the action, so the action is read first and each branch checks
  // its own count. A bare "ads" already stops here for want of argument 1.
  const std::string& action = s.word(1);
  if (action == "ready") {
    s.tokens(4);
    const std::string& kind = s.word(2);
    if (kind != "interstitial" && kind != "rewarded") s.stop("expected ads ready interstitial|rewarded true|false");
    ads.setReady(kind == "interstitial" ? AdsService::Kind::Interstitial : AdsService::Kind::Rewarded, s.flag(3));
  } else if (action == "close") {
    s.tokens(2);
    ads.close();
  } else if (action == "finish") {
    s.tokens(3);
    ads.finish(s.flag(2));
  } else {
    s.stop("expected ads ready, ads close or ads finish");
  }
}

void driveGameServices(ScenarioStep& s) {
  s.tokens(3);
  GameServicesClient& client = s.host().gameServices();
  const std::string& action = s.word(1);
  bool ok = false;
  if (action == "signedin") {
    client.setSignedIn(s.flag(2));
  } else if (action == "signin" && outcome(s.word(2), ok)) {
    client.setSignInOutcome(ok);
  } else {
    s.stop("expected gameservices signedin true|false or gameservices signin ok|fail");
  }
}

void driveRemoteConfig(ScenarioStep& s) {
  RemoteConfigService& config = s.host().remoteConfig();
  const std::string& action = s.word(1);
  bool ok = false;
  if (action == "reply") {
    if (s.line.tokens.size() != 3 && s.line.tokens.size() != 4) s.stop("expected remoteconfig reply default|cached|remote JSON");
    const std::string& origin = s.word(2);
    // The JSON may be left out: with three tokens the reply carries an empty object, with four the
    // last token is parsed.
    const Json keys = s.line.tokens.size() == 4 ? s.value(3) : Json::object();
    // value() accepts any JSON, so a list such as [1] gets this far and is turned away here.
    if (!keys.is_object()) s.stop("the configuration is a JSON object of keys and values");
    if (origin == "default") {
      config.reply(ConfigOrigin::Default, keys);
    } else if (origin == "cached") {
      config.reply(ConfigOrigin::Cached, keys);
    } else if (origin == "remote") {
      config.reply(ConfigOrigin::Remote, keys);
    } else {
      s.stop("expected the origin default, cached or remote, not " + origin);
    }
    // A reply has its own count of tokens; going on would let the check for exactly three refuse a
    // reply with JSON.
    return;
  }
  s.tokens(3);
  if (action == "init" && outcome(s.word(2), ok)) {
    config.setInitOutcome(ok);
  } else if (action == "signin" && outcome(s.word(2), ok)) {
    config.setSignInOutcome(ok);
  } else {
    s.stop("expected remoteconfig init|signin ok|fail or remoteconfig reply ...");
  }
}

void driveHttp(ScenarioStep& s) {
  const std::string& action = s.word(1);
  if (action == "serve") {
    s.tokens(3);
    if (s.run.http) s.stop("a loopback server already serves; http close it first");
    // The folder is taken relative to the scenario file, not to the working directory, so a
    // scenario runs the same from anywhere.
    Result<std::unique_ptr<LoopbackServer>> served = LoopbackServer::serve(s.run.file().parent_path() / s.word(2));
    if (!served) s.stop(served.error());
    s.run.http = std::move(*served);
    // The address comes from the server itself, so the placeholder can be filled only once serving
    // has begun.
    s.run.placeholders["${HTTP}"] = s.run.http->baseUrl();
  } else if (action == "close") {
    s.tokens(2);
    if (!s.run.http) s.stop("no loopback server serves");
    s.run.http->stop();
  } else {
    s.stop("expected http serve DIR or http close");
  }
}

void copyFile(ScenarioStep& s) {
  s.tokens(3);
  // The destination comes first on the line: word 1 is the name in the data folder, word 2 the
  // source beside the scenario file.
  const std::filesystem::path from = s.run.file().parent_path() / s.word(2);
  // As big as a download may be: what the data folder holds came from one.
  const Result<std::string> text = readTextFile(from, WebLimits{}.maxBodyBytes);
  if (!text) s.stop("cannot read " + from.string() + ": " + text.error());
  // Built from the whole range of the string, so zero bytes within it are copied like the others.
  const std::vector<std::uint8_t> bytes(text->begin(), text->end());
  if (!s.host().dataFolder().writeAllBytes(s.word(1), bytes)) {
    s.stop("cannot write \"" + s.word(1) + "\" into the data folder");
  }
}

void expectAds(ScenarioStep& s) {
  s.tokens(4);
  const AdsService& ads = s.host().ads();
  const std::string& what = s.word(2);
  int found = 0;
  if (what == "interstitials") {
    found = ads.interstitialsShown();
  } else if (what == "rewarded") {
    found = ads.rewardedShown();
  } else if (what == "inits") {
    found = ads.initializations();
  } else {
    s.stop("expected expect ads interstitials|rewarded|inits N");
  }
  const int expected = s.integer(3);
  s.expect(found == expected, std::to_string(expected), std::to_string(found));
}

void expectSubmissions(ScenarioStep& s) {
  s.tokens(3);
  std::string found;
  // Joins the submissions in the order the client lists them, as board=score,board=score without
  // spaces, so a different order fails. No submissions give an empty text.
  for (const ScoreSubmission& submission : s.host().gameServices().submissions()) {
    if (!found.empty()) found += ",";
    found += submission.board + "=" + std::to_string(submission.score);
  }
  const std::string& expected = s.word(2);
  // Written as JSON strings, the two texts appear in quotes and an empty one stays visible. The
  // replace handler keeps dump() from throwing on bytes that are not valid UTF-8.
  s.expect(found == expected, Json(expected).dump(-1, ' ', false, Json::error_handler_t::replace),
           Json(found).dump(-1, ' ', false, Json::error_handler_t::replace));
}

void expectLeaderboards(ScenarioStep& s) {
  s.tokens(3);
  const int expected = s.integer(2);
  const int found = s.host().gameServices().leaderboardsShown();
  s.expect(found == expected, std::to_string(expected), std::to_string(found));
}

void expectFetches(ScenarioStep& s) {
  s.tokens(3);
  const int expected = s.integer(2);
  const int found = s.host().remoteConfig().fetches();
  s.expect(found == expected, std::to_string(expected), std::to_string(found));
}

void expectFetchScore(ScenarioStep& s) {
  s.tokens(3);
  const int expected = s.integer(2);
  const RemoteConfigService& config = s.host().remoteConfig();
  // Without a fetch there is no score to compare, so this case fails by itself, even if the stored
  // score happens to equal the expected one.
  if (config.fetches() == 0) {
    s.expect(false, std::to_string(expected), "no fetch was requested");
    return;
  }
  s.expect(config.lastFetchScore() == expected, std::to_string(expected), std::to_string(config.lastFetchScore()));
}

void expectFile(ScenarioStep& s) {
  const std::string& name = s.word(2);
  const std::string& kind = s.word(3);
  const auto bytes = s.host().dataFolder().readAllBytes(name);
  if (kind == "none") {
    s.tokens(4);
    // The found text is built even when the check passes, hence the 0 for a file that is not
    // there.
    s.expect(!bytes, "no file", "a file of " + std::to_string(bytes ? bytes->size() : 0) + " bytes");
    return;
  }
  if (kind != "png") s.stop("expected expect file NAME png W H or expect file NAME none");
  s.tokens(6);
  // The size is read before the bytes are looked at, so a malformed W or H stops the run instead
  // of hiding behind a failed expectation.
  const std::string expected = "a PNG image of " + describeSize(s.integer(4), s.integer(5));
  if (!bytes) {
    s.expect(false, expected, "no file");
    return;
  }
  const DecodedImage image = decodePng(*bytes);
  if (!image) {
    s.expect(false, expected, "not a PNG image (" + image.error() + ")");
    return;
  }
  const std::string found = "a PNG image of " + describeSize((*image)->width, (*image)->height);
  s.expect(found == expected, expected, found);
}

void expectSprite(ScenarioStep& s) {
  const Image& image = s.component<Image>(2);
  // An image without a sprite reads "none", which can never equal a size such as "64 32", so the
  // size check below needs no case for it.
  const std::string found = image.sprite ? describeSize(image.sprite->width, image.sprite->height) : "none";
  if (s.word(3) == "none") {
    s.tokens(4);
    s.expect(!image.sprite, "none", found);
    return;
  }
  s.tokens(5);
  const std::string expected = describeSize(s.integer(3), s.integer(4));
  s.expect(found == expected, expected, found);
}

// A new command needs its function and a row here. The words ads and file stand in both tables
// with different functions, one to drive and one to expect.
constexpr ScenarioCommand commands[] = {
    {"ads", driveAds},   {"gameservices", driveGameServices}, {"remoteconfig", driveRemoteConfig},
    {"http", driveHttp}, {"file", copyFile},
};

constexpr ScenarioCommand expectations[] = {
    {"ads", expectAds},
    {"submissions", expectSubmissions},
    {"leaderboards", expectLeaderboards},
    {"fetches", expectFetches},
    {"fetchscore", expectFetchScore},
    {"file", expectFile},
    {"sprite", expectSprite},
};

}  // namespace

// Both tables have static storage, so a family that refers to them stays valid for the whole
// program.
ScenarioFamily serviceFamily() { return {commands, expectations}; }

}  // namespace esc
