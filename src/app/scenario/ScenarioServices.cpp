/*
 * Carries out the scenario lines that steer the simulated services, serve and copy files, and
 * check what the game did with them. Commands set up outcomes and replies on the host's ads, game
 * services and remote configuration objects; the expectations later read counters, submissions,
 * files or sprites back and compare them. Where a command has several forms, the word that selects
 * the form is read first and decides how many tokens are required. Relative paths given to http
 * serve and file start from the scenario file's folder, not the working directory.
 */
#include "app/scenario/ScenarioRunner.h"
#include "platform/image/ImageCodec.h"
#include "platform/services/AdsService.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/store/DataFolder.h"
#include "platform/ui/Image.h"
#include "platform/web/LoopbackServer.h"

#include <fstream>
#include <iterator>

namespace esc {

namespace {

// Returns whether the word is valid and puts its meaning into ok, which keeps its old value for an
// invalid word. Callers join it to the action test with &&, so a bad word falls through to their
// usage message.
bool outcome(const std::string& word, bool& ok) {
  if (word != "ok" && word != "fail") return false;
  ok = word == "ok";
  return true;
}

// Width and height in the order a scenario line gives them, such as 64 32, so the text can serve
// both for comparing and for reporting.
std::string describeSize(int width, int height) { return std::to_string(width) + " " + std::to_string(height); }

}  // namespace

ScenarioLine ScenarioRunner::withAddresses(const ScenarioLine& line) const {
  static constexpr std::string_view placeholder = "${HTTP}";
  // Until a server has been started there is no address, and the line passes through with its
  // placeholder intact.
  if (httpAddress_.empty() || line.source.find(placeholder) == std::string::npos) return line;
  std::string source = line.source;
  for (std::size_t at = source.find(placeholder); at != std::string::npos;
       at = source.find(placeholder, at + httpAddress_.size())) {
    source.replace(at, placeholder.size(), httpAddress_);
  }
  std::vector<ScenarioLine> parsed;
  // The line is parsed again so that its tokens hold the address; anything other than exactly one
  // resulting line is refused.
  if (std::string error = parseScenario(source, parsed); !error.empty() || parsed.size() != 1) {
    stop(line, "the line does not read with ${HTTP} replaced: " + error);
  }
  // The new parse counts from 1 and sees the replaced text, so the number and the source as
  // written are put back for reports.
  parsed[0].number = line.number;
  parsed[0].source = line.source;
  return parsed[0];
}

void ScenarioRunner::adsCommand(const ScenarioLine& line) {
  AdsService& ads = host_->ads();
  const std::string& action = token(line, 1).text;
  if (action == "ready") {
    expectCount(line, 4);
    const std::string& kind = token(line, 2).text;
    // Checked before the conditional below, which would otherwise treat any word except
    // interstitial as rewarded.
    if (kind != "interstitial" && kind != "rewarded") stop(line, "expected ads ready interstitial|rewarded true|false");
    ads.setReady(kind == "interstitial" ? AdsService::Kind::Interstitial : AdsService::Kind::Rewarded, flag(line, 3));
  } else if (action == "close") {
    expectCount(line, 2);
    ads.close();
  } else if (action == "finish") {
    expectCount(line, 3);
    ads.finish(flag(line, 2));
  } else {
    stop(line, "expected ads ready, ads close or ads finish");
  }
}

void ScenarioRunner::gameServicesCommand(const ScenarioLine& line) {
  expectCount(line, 3);
  GameServicesClient& client = host_->gameServices();
  const std::string& action = token(line, 1).text;
  bool ok = false;
  if (action == "signedin") {
    // signedin sets the present state from true or false, whereas signin sets how a sign-in turns
    // out, from ok or fail.
    client.setSignedIn(flag(line, 2));
  } else if (action == "signin" && outcome(token(line, 2).text, ok)) {
    client.setSignInOutcome(ok);
  } else {
    stop(line, "expected gameservices signedin true|false or gameservices signin ok|fail");
  }
}

void ScenarioRunner::remoteConfigCommand(const ScenarioLine& line) {
  RemoteConfigService& config = host_->remoteConfig();
  const std::string& action = token(line, 1).text;
  bool ok = false;
  if (action == "reply") {
    // reply has its own length check because the JSON is optional: three tokens without it, four
    // with it. The init and signin forms are held to three further down.
    if (line.tokens.size() != 3 && line.tokens.size() != 4) stop(line, "expected remoteconfig reply default|cached|remote JSON");
    const std::string& origin = token(line, 2).text;
    // Without the JSON the reply carries an empty object, so a bare reply passes the object check
    // below.
    const Json keys = line.tokens.size() == 4 ? value(line, 3) : Json::object();
    if (!keys.is_object()) stop(line, "the configuration is a JSON object of keys and values");
    if (origin == "default") {
      config.reply(ConfigOrigin::Default, keys);
    } else if (origin == "cached") {
      config.reply(ConfigOrigin::Cached, keys);
    } else if (origin == "remote") {
      config.reply(ConfigOrigin::Remote, keys);
    } else {
      stop(line, "expected the origin default, cached or remote, not " + origin);
    }
    return;
  }
  expectCount(line, 3);
  if (action == "init" && outcome(token(line, 2).text, ok)) {
    config.setInitOutcome(ok);
  } else if (action == "signin" && outcome(token(line, 2).text, ok)) {
    config.setSignInOutcome(ok);
  } else {
    stop(line, "expected remoteconfig init|signin ok|fail or remoteconfig reply ...");
  }
}

void ScenarioRunner::httpCommand(const ScenarioLine& line) {
  const std::string& action = token(line, 1).text;
  if (action == "serve") {
    expectCount(line, 3);
    // One server at a time, since http_ and httpAddress_ hold a single one.
    if (http_) stop(line, "a loopback server already serves; http close it first");
    std::string error;
    http_ = LoopbackServer::serve(file_.parent_path() / token(line, 2).text, &error);
    if (!http_) stop(line, error);
    // From here on withAddresses replaces the placeholder in the lines it is given.
    httpAddress_ = http_->baseUrl();
  } else if (action == "close") {
    expectCount(line, 2);
    if (!http_) stop(line, "no loopback server serves");
    http_->stop();
  } else {
    stop(line, "expected http serve DIR or http close");
  }
}

void ScenarioRunner::fileCommand(const ScenarioLine& line) {
  expectCount(line, 3);
  const std::filesystem::path from = file_.parent_path() / token(line, 2).text;
  // Binary mode keeps the bytes exact; text mode on Windows would alter line endings and damage an
  // image.
  std::ifstream in(from, std::ios::binary);
  if (!in) stop(line, "cannot read " + from.string());
  // The whole file is read into memory. The braces still pick the iterator-pair constructor,
  // because stream iterators do not convert to bytes.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The first argument is the name inside the data folder and the second the source, so the target
  // comes before the file copied from.
  if (!host_->dataFolder().writeAllBytes(token(line, 1).text, bytes)) {
    stop(line, "cannot write \"" + token(line, 1).text + "\" into the data folder");
  }
}

void ScenarioRunner::expectAds(const ScenarioLine& line) {
  expectCount(line, 4);
  const AdsService& ads = host_->ads();
  const std::string& what = token(line, 2).text;
  int found = 0;
  if (what == "interstitials") {
    found = ads.interstitialsShown();
  } else if (what == "rewarded") {
    found = ads.rewardedShown();
  } else if (what == "inits") {
    found = ads.initializations();
  } else {
    // An unknown counter stops the line, so a misspelled word cannot pass by matching the 0 that
    // found starts with.
    stop(line, "expected expect ads interstitials|rewarded|inits N");
  }
  const int expected = integer(line, 3);
  expectation(line, found == expected, std::to_string(expected), std::to_string(found));
}

void ScenarioRunner::expectSubmissions(const ScenarioLine& line) {
  expectCount(line, 3);
  std::string found;
  // Submissions are joined in the order the client returns them: scores of 120 and then 90 on a
  // board called main give main=120,main=90. The expected token must match this exactly, without
  // blanks after the comma.
  for (const ScoreSubmission& submission : host_->gameServices().submissions()) {
    if (!found.empty()) found += ",";
    found += submission.board + "=" + std::to_string(submission.score);
  }
  const std::string& expected = token(line, 2).text;
  // Dumping as JSON puts quotes around both texts, so an empty list is still visible in a report.
  expectation(line, found == expected, Json(expected).dump(), Json(found).dump());
}

void ScenarioRunner::expectLeaderboards(const ScenarioLine& line) {
  expectCount(line, 3);
  const int expected = integer(line, 2);
  const int found = host_->gameServices().leaderboardsShown();
  expectation(line, found == expected, std::to_string(expected), std::to_string(found));
}

void ScenarioRunner::expectFetches(const ScenarioLine& line) {
  expectCount(line, 3);
  const int expected = integer(line, 2);
  const int found = host_->remoteConfig().fetches();
  expectation(line, found == expected, std::to_string(expected), std::to_string(found));
}

void ScenarioRunner::expectFetchScore(const ScenarioLine& line) {
  expectCount(line, 3);
  const int expected = integer(line, 2);
  const RemoteConfigService& config = host_->remoteConfig();
  // With no fetch there is no score to compare, so the check fails whatever number was expected
  // and the report says why.
  if (config.fetches() == 0) {
    expectation(line, false, std::to_string(expected), "no fetch was requested");
    return;
  }
  expectation(line, config.lastFetchScore() == expected, std::to_string(expected), std::to_string(config.lastFetchScore()));
}

void ScenarioRunner::expectFile(const ScenarioLine& line) {
  const std::string& name = token(line, 2).text;
  // The kind is read before the count is checked because it decides the length: four tokens for
  // none, six for png with its width and height.
  const std::string& kind = token(line, 3).text;
  const auto bytes = host_->dataFolder().readAllBytes(name);
  if (kind == "none") {
    expectCount(line, 4);
    // The found text is built even when the check passes, hence the 0 for a file that is not
    // there; that wording is printed only on failure. A file that is present but empty still fails
    // this check.
    expectation(line, !bytes, "no file", "a file of " + std::to_string(bytes ? bytes->size() : 0) + " bytes");
    return;
  }
  if (kind != "png") stop(line, "expected expect file NAME png W H or expect file NAME none");
  expectCount(line, 6);
  // Built before looking at the file, so the size arguments are read even if the file is absent.
  const std::string expected = "a PNG image of " + describeSize(integer(line, 4), integer(line, 5));
  if (!bytes) {
    expectation(line, false, expected, "no file");
    return;
  }
  // Decoding shows that the contents really are a PNG and gives the true size, which the file's
  // name could not.
  const DecodedImage image = decodePng(*bytes);
  if (!image.texture) {
    expectation(line, false, expected, "not a PNG image (" + image.error + ")");
    return;
  }
  const std::string found = "a PNG image of " + describeSize(image.texture->width, image.texture->height);
  // Comparing the two texts compares both dimensions, since each is written as a plain decimal
  // number.
  expectation(line, found == expected, expected, found);
}

void ScenarioRunner::expectSprite(const ScenarioLine& line) {
  // The cast is unchecked and relies on component returning the type whose name it was asked for.
  auto& image = static_cast<Image&>(component(line, object(line, 2), std::string(Image::typeName)));
  // An image without a sprite is described as none, which can never equal a size, so expecting a
  // width and height then fails without touching the null sprite.
  const std::string found = image.sprite ? describeSize(image.sprite->width, image.sprite->height) : "none";
  if (token(line, 3).text == "none") {
    expectCount(line, 4);
    expectation(line, !image.sprite, "none", found);
    return;
  }
  expectCount(line, 5);
  const std::string expected = describeSize(integer(line, 3), integer(line, 4));
  expectation(line, found == expected, expected, found);
}

}  // namespace esc
