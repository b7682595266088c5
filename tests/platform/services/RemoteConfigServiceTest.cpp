/*
 * Exercises RemoteConfigService in its two modes. In scripted mode the test decides the outcomes
 * of start-up and sign-in and completes pending fetches with reply(). In local mode the
 * configuration is downloaded over HTTP, and the service falls back to the copy it kept in the
 * data folder and then to the defaults. Both report through handlers that receive the origin of
 * the answer, which the tests record in vectors and compare. A fetch never completes inside the
 * call that starts it: a reply or a later update has to follow.
 */
#include "platform/services/RemoteConfigService.h"

#include "platform/core/Log.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/store/DataFolder.h"
#include "platform/web/LoopbackServer.h"
#include "platform/web/WebClient.h"
#include "../web/WebTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace esc {
namespace {

// Handlers are registered against a component and end with it; this empty one exists only to be
// such an owner.
class ConfigListener : public Component {
public:
  static constexpr std::string_view typeName = "ConfigListenerTest";
};

// Only lines at error level count, so a message logged at another level does not satisfy the
// tests.
bool hasErrorContaining(const Log& log, const std::string& text) {
  return std::any_of(log.lines().begin(), log.lines().end(), [&](const LogLine& line) {
    return line.level == LogLevel::Error && line.text.find(text) != std::string::npos;
  });
}

// Owners are scene components, so they live in an engine of their own.
class RemoteConfigTest : public ::testing::Test {
protected:
  ConfigListener& newOwner() { return engine.createObject("Owner").addComponent<ConfigListener>(); }

  void destroyOwner(ConfigListener& owner) {
    engine.destroy(owner.gameObject());
    // The frame lets the engine carry out the destruction before the test goes on; the reference
    // passed in must not be used afterwards.
    engine.runFrame(0.1);
  }

  // A handler that writes down each origin it hears.
  RemoteConfigService::Handler recorder(std::vector<ConfigOrigin>& heard) {
    // The vector is captured by reference and must therefore outlive every registration that can
    // still be called.
    return [&heard](const ConfigResponse& response) {
      // The status is the origin's numeric value, checked on each completion that a recorder
      // hears.
      EXPECT_EQ(response.status, static_cast<int>(response.requestOrigin));
      heard.push_back(response.requestOrigin);
    };
  }

  // As base class members these are built before a derived fixture's service and destroyed after
  // it.
  Engine engine;
  Log log;
};

// ------------------------------------------------------------------ scripted

class RemoteConfigScripted : public RemoteConfigTest {
protected:
  web_test::TempDir data;
  WebClient web{log};
  DataFolder folder{data.path()};
  // Declared last because it takes the log and the client on construction and reaches the folder
  // through the lambda; the service is then also the first of them to be destroyed.
  RemoteConfigService service{log, ServiceMode::Scripted, web, [this]() -> DataFolder& { return folder; }};
};

TEST_F(RemoteConfigScripted, StartUpAndSignInEndOnTheNextUpdateAsTheOutcomesSay) {
  struct Case {
    bool initSucceeds, signInSucceeds;
  };
  // Each failure is tried beside a success, which shows that the two outcomes are independent of
  // each other.
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::to_string(c.initSucceeds) + "/" + std::to_string(c.signInSucceeds));
    RemoteConfigService fresh(log, ServiceMode::Scripted, web, [this]() -> DataFolder& { return folder; });
    fresh.setInitOutcome(c.initSucceeds);
    fresh.setSignInOutcome(c.signInSucceeds);
    const auto init = fresh.initialize();
    const auto signIn = fresh.signInAnonymously();
    // The outcomes are already decided at this point, yet both operations must stay open until the
    // next update.
    EXPECT_FALSE(init->done());
    EXPECT_FALSE(signIn->done());

    fresh.update();
    ASSERT_TRUE(init->done());
    ASSERT_TRUE(signIn->done());
    EXPECT_EQ(init->failed(), !c.initSucceeds);
    EXPECT_EQ(init->error(), c.initSucceeds ? "" : "remote config service initialisation failed");
    EXPECT_EQ(signIn->failed(), !c.signInSucceeds);
    EXPECT_EQ(signIn->error(), c.signInSucceeds ? "" : "anonymous sign-in failed");
    EXPECT_EQ(fresh.isSignedIn(), c.signInSucceeds);
  }
}

TEST_F(RemoteConfigScripted, AReplyReachesLiveOwnersOncePerRegistration) {
  for (ConfigOrigin origin : {ConfigOrigin::Default, ConfigOrigin::Cached, ConfigOrigin::Remote}) {
    SCOPED_TRACE(static_cast<int>(origin));
    // Both owners are new in every round, since the service itself lives on through all three
    // origins.
    ConfigListener& twice = newOwner();
    ConfigListener& gone = newOwner();
    std::vector<ConfigOrigin> heardTwice, heardGone;
    // The fetch is started before any handler is added: being registered when the reply comes is
    // what counts.
    service.fetchConfigs({10}, {});
    service.addFetchCompletedHandler(twice, recorder(heardTwice));
    service.addFetchCompletedHandler(gone, recorder(heardGone));
    // A second registration for the same owner is not merged with the first, so one reply is heard
    // twice.
    service.addFetchCompletedHandler(twice, recorder(heardTwice));
    destroyOwner(gone);

    service.update();
    EXPECT_TRUE(heardTwice.empty()) << "a scripted fetch waits for its reply";
    service.reply(origin, Json{{"flag", true}});
    EXPECT_EQ(heardTwice, (std::vector<ConfigOrigin>{origin, origin}));
    EXPECT_TRUE(heardGone.empty());
    EXPECT_TRUE(service.getBool("flag"));

    // The vectors end with this round while the service goes on. Destroying the owner drops its
    // handlers, which would otherwise write to a dead vector at the next reply.
    destroyOwner(twice);
  }
}

TEST_F(RemoteConfigScripted, AOneShotHandlerHearsOnlyTheCompletionOfItsOwnFetch) {
  std::vector<ConfigOrigin> heardFirst, heardSecond;
  const std::uint64_t first = service.fetchConfigs({10}, {});
  const std::uint64_t second = service.fetchConfigs({0}, {});
  EXPECT_EQ(second, first + 1);
  // Registered in the opposite order to the fetches, so a handler has to be matched by the fetch's
  // number and not by its position.
  service.onceFetchCompletes(second, recorder(heardSecond));
  service.onceFetchCompletes(first, recorder(heardFirst));
  // One reply completes both pending fetches, so each handler hears exactly one origin.
  service.reply(ConfigOrigin::Remote, Json::object());
  EXPECT_EQ(heardFirst, std::vector<ConfigOrigin>{ConfigOrigin::Remote});
  EXPECT_EQ(heardSecond, std::vector<ConfigOrigin>{ConfigOrigin::Remote});

  // Once heard, never again; and a fetch that has already completed is never announced.
  service.onceFetchCompletes(first, recorder(heardFirst));
  service.fetchConfigs({10}, {});
  service.reply(ConfigOrigin::Cached, Json::object());
  // The first vector would reach 2 if the late registration for a completed fetch were announced,
  // or if the earlier handler had stayed registered.
  EXPECT_EQ(heardFirst.size(), 1u);
  EXPECT_EQ(heardSecond.size(), 1u);
}

TEST_F(RemoteConfigScripted, EveryPendingFetchCompletesAndAReplyWithoutOneDoesNothing) {
  ConfigListener& owner = newOwner();
  std::vector<ConfigOrigin> heard;
  service.addFetchCompletedHandler(owner, recorder(heard));
  // No fetch is pending yet, so the registered handler must stay silent.
  service.reply(ConfigOrigin::Remote, Json::object());
  EXPECT_TRUE(heard.empty());

  service.fetchConfigs({10}, {});
  service.fetchConfigs({0}, {});
  service.reply(ConfigOrigin::Cached, Json::object());
  // The owner's handler runs once for each pending fetch, so a single reply gives two entries.
  EXPECT_EQ(heard, (std::vector<ConfigOrigin>{ConfigOrigin::Cached, ConfigOrigin::Cached}));
  // The count follows the fetches and not the replies, and the score is that of the latest fetch:
  // 0, not 10.
  EXPECT_EQ(service.fetches(), 2);
  EXPECT_EQ(service.lastFetchScore(), 0);

  // The reply before this one used up both pending fetches, so the count of entries stays at 2.
  service.reply(ConfigOrigin::Remote, Json::object());
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(RemoteConfigScripted, HandlersAddedDuringACompletionWaitForTheNextOne) {
  ConfigListener& owner = newOwner();
  int outer = 0, inner = 0;
  service.addFetchCompletedHandler(owner, [&](const ConfigResponse&) {
    ++outer;
    // Adds to the list of handlers while the service is announcing a completion, so the
    // announcement has to cope with the list growing under it.
    service.addFetchCompletedHandler(owner, [&](const ConfigResponse&) { ++inner; });
  });
  service.fetchConfigs({10}, {});
  service.reply(ConfigOrigin::Remote, Json::object());
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner, 0);

  service.fetchConfigs({10}, {});
  service.reply(ConfigOrigin::Remote, Json::object());
  EXPECT_EQ(outer, 2);
  // The second completion runs the inner handler added during the first one. The outer handler
  // adds another at the same time, which again has to wait, so the count is 1 and not 2.
  EXPECT_EQ(inner, 1);
}

TEST_F(RemoteConfigScripted, KeysReadWithTheirTypeAndOtherwiseAsTheDefault) {
  service.fetchConfigs({10}, {});
  service.reply(ConfigOrigin::Remote, Json::parse(R"({
    "yes": true, "one": 1, "text": "true", "none": null, "list": [true], "object": {"a": 1},
    "int": 42, "negative": -2147483648, "pastInt": 2147483648, "farPastInt": -9000000000, "unsigned": 18446744073709551615,
    "half": 2.5, "wholeFloat": 3.0, "huge": 1e300, "word": "hello", "empty": ""
  })"));

  struct BoolCase {
    const char* key;
    bool expected;
  };
  // Only a JSON true or false counts as a bool; the number 1 and the text "true" are not
  // converted.
  for (const BoolCase c : {BoolCase{"yes", true}, {"one", false}, {"text", false}, {"none", false}, {"list", false},
                           {"missing", false}}) {
    EXPECT_EQ(service.getBool(c.key, false), c.expected) << c.key;
  }
  // With true as the default the same key gives true, so the false above was the default and not a
  // reading of the number.
  EXPECT_TRUE(service.getBool("one", true));

  struct IntCase {
    const char* key;
    int expected;
  };
  // The lowest int is written as a subtraction because 2147483648 does not fit an int literal. One
  // past the largest int gives the default instead of wrapping round, and 3.0 is refused although
  // it is whole.
  for (const IntCase c : {IntCase{"int", 42}, {"negative", -2147483647 - 1}, {"pastInt", 7}, {"farPastInt", 7},
                          {"unsigned", 7}, {"half", 7}, {"wholeFloat", 7}, {"yes", 7}, {"word", 7}, {"missing", 7}}) {
    EXPECT_EQ(service.getInt(c.key, 7), c.expected) << c.key;
  }

  struct FloatCase {
    const char* key;
    float expected;
  };
  // Integers are accepted as floats, but booleans are not. 1e300 lies beyond the float range of
  // about 3.4e38 and gives the default rather than infinity. The expected values are exact in
  // binary, so plain equality works.
  for (const FloatCase c : {FloatCase{"half", 2.5f}, {"int", 42.0f}, {"negative", -2147483648.0f}, {"huge", 0.5f},
                            {"yes", 0.5f}, {"word", 0.5f}, {"none", 0.5f}, {"missing", 0.5f}}) {
    EXPECT_EQ(service.getFloat(c.key, 0.5f), c.expected) << c.key;
  }

  struct StringCase {
    const char* key;
    const char* expected;
  };
  // An empty string is a value of its own and does not trigger the fallback; numbers and booleans
  // are not turned into text.
  for (const StringCase c : {StringCase{"word", "hello"}, {"empty", ""}, {"text", "true"}, {"int", "fallback"},
                             {"yes", "fallback"}, {"object", "fallback"}, {"none", "fallback"}, {"missing", "fallback"}}) {
    EXPECT_EQ(service.getString(c.key, "fallback"), c.expected) << c.key;
  }
}

// ------------------------------------------------------------------ local, over HTTP

class RemoteConfigLocal : public RemoteConfigTest {
protected:
  RemoteConfigLocal() {
    Result<std::unique_ptr<LoopbackServer>> started = LoopbackServer::serve(served.path());
    // GoogleTest's fatal macros cannot be used in a constructor, so the failure is only recorded
    // and the body goes on; the next lines therefore have to cope with a null server.
    if (!started) ADD_FAILURE() << started.error();
    server = std::move(started).valueOr(nullptr);
    service.setUrl(server ? server->baseUrl() + "/config.json" : "");
    service.addFetchCompletedHandler(owner, recorder(heard));
  }

  // One fetch, and the frame after it: the web client waits for the download.
  std::vector<ConfigOrigin> fetchOnce() {
    // Without this the result would also contain the origins of earlier fetches, as the one
    // handler from the constructor serves them all.
    heard.clear();
    service.fetchConfigs({10}, {});
    EXPECT_TRUE(heard.empty()) << "a completion is never announced inside the request";
    // The client has to finish the download first; the update after it then finds a result to
    // announce.
    web.beginFrame(true);
    service.update();
    return heard;
  }

  void serve(std::string_view body) const { served.write("config.json", body); }
  // Writes straight to the file the service keeps its copy in, so a test can plant a good or a
  // damaged one.
  void keepCopy(std::string_view text) const { data.write("remote-config.json", text); }
  bool hasKeptCopy() const { return std::filesystem::exists(data.path() / "remote-config.json"); }

  web_test::TempDir served, data;
  std::unique_ptr<LoopbackServer> server;
  WebClient web{log};
  DataFolder folder{data.path()};
  RemoteConfigService service{log, ServiceMode::Local, web, [this]() -> DataFolder& { return folder; }};
  // The engine that newOwner() uses belongs to the base class and is already built when this
  // initialiser runs.
  ConfigListener& owner = newOwner();
  std::vector<ConfigOrigin> heard;
};

// Comparing with a one-element vector checks the origin and also that the fetch completed exactly
// once.
const std::vector<ConfigOrigin> remote{ConfigOrigin::Remote};
const std::vector<ConfigOrigin> cached{ConfigOrigin::Cached};
const std::vector<ConfigOrigin> fallback{ConfigOrigin::Default};

TEST_F(RemoteConfigLocal, AFreshDocumentIsTheConfigurationAndIsKept) {
  serve(R"({"isPassedReview": true, "JsonText": "[]"})");
  EXPECT_EQ(fetchOnce(), remote);
  EXPECT_TRUE(service.getBool("isPassedReview"));
  EXPECT_EQ(service.getString("JsonText"), "[]");

  const auto kept = folder.readAllBytes("remote-config.json");
  ASSERT_TRUE(kept);
  // Compared as parsed values, so the kept file need not match the served text byte for byte.
  EXPECT_EQ(Json::parse(kept->begin(), kept->end()), Json::parse(R"({"isPassedReview": true, "JsonText": "[]"})"));
}

TEST_F(RemoteConfigLocal, WithTheServerGoneTheKeptCopyAnswers) {
  serve(R"({"isPassedReview": true})");
  // This fetch is what creates the copy that the second one falls back to, so going on without it
  // would prove nothing.
  ASSERT_EQ(fetchOnce(), remote);
  server->stop();

  EXPECT_EQ(fetchOnce(), cached);
  EXPECT_TRUE(service.getBool("isPassedReview"));
  // The fallback does not hide the failed download: the error is still logged.
  EXPECT_TRUE(hasErrorContaining(log, "could not fetch the configuration"));
}

TEST_F(RemoteConfigLocal, WithNeitherServerNorCopyTheDefaultsAnswer) {
  server->stop();
  EXPECT_EQ(fetchOnce(), fallback);
  EXPECT_FALSE(service.getBool("isPassedReview"));
  // Answering with the defaults must not leave a file that a later fetch would take for a real
  // copy.
  EXPECT_FALSE(hasKeptCopy());
}

TEST_F(RemoteConfigLocal, AnUnusableAnswerFallsBackAndSaysWhy) {
  std::string deep;
  // Builds 200 objects inside one another around the number 1 and closes them all. The text is
  // well-formed JSON, so its depth is the only reason to refuse it.
  for (int i = 0; i < 200; ++i) deep += R"({"a":)";
  deep += "1" + std::string(200, '}');
  struct Case {
    const char* name;
    std::string body;
    const char* logged;
  };
  const Case cases[] = {
      {"html", "<html><body>hello</body></html>", "is not usable"},
      {"array", "[1,2]", "is not usable: it is not a JSON object"},
      {"deep", deep, "nested deeper"},
      {"missing", "", "could not fetch the configuration"},
  };
  for (const Case& c : cases) {
    for (bool withCopy : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (withCopy ? " with a kept copy" : " without a copy"));
      // hasErrorContaining searches the whole log, so a line from an earlier case could otherwise
      // satisfy this one.
      log.clear();
      // Clears what the previous round served; removing a file that is not there is no error. An
      // empty body then leaves nothing to serve, which is how the "missing" case works.
      std::filesystem::remove(served.path() / "config.json");
      if (!c.body.empty()) serve(c.body);
      std::filesystem::remove(data.path() / "remote-config.json");
      if (withCopy) keepCopy(R"({"IsShowMoreGames": true})");

      EXPECT_EQ(fetchOnce(), withCopy ? cached : fallback);
      // Only the kept copy has this key. In the round without a copy it must read false again, so
      // nothing of the previous round's configuration may remain.
      EXPECT_EQ(service.getBool("IsShowMoreGames"), withCopy);
      EXPECT_TRUE(hasErrorContaining(log, c.logged));
      EXPECT_EQ(hasKeptCopy(), withCopy) << "an unusable answer is never kept";
    }
  }
}

TEST_F(RemoteConfigLocal, ADamagedKeptCopyIsIgnoredWithALine) {
  server->stop();
  // The first text is cut off in the middle of a value; the second is valid JSON but not an
  // object. Both count as damage.
  for (const char* damaged : {"{\"IsShowMoreGames\": tr", "\"just a string\""}) {
    SCOPED_TRACE(damaged);
    log.clear();
    keepCopy(damaged);
    EXPECT_EQ(fetchOnce(), fallback);
    EXPECT_FALSE(service.getBool("IsShowMoreGames"));
    EXPECT_TRUE(hasErrorContaining(log, "remote-config.json is damaged"));
  }
}

TEST_F(RemoteConfigLocal, AFailedWriteStillUsesTheFreshConfiguration) {
  serve(R"({"isPassedReview": true})");
  // With its directory gone the folder cannot store the copy, while the download is unaffected.
  std::filesystem::remove_all(data.path());
  EXPECT_EQ(fetchOnce(), remote);
  EXPECT_TRUE(service.getBool("isPassedReview"));
  EXPECT_TRUE(hasErrorContaining(log, "could not keep the configuration"));
}

TEST_F(RemoteConfigLocal, WithoutAnAddressTheNextUpdateAnswersFromTheCopyOrTheDefaults) {
  // With no address there is nothing to download, so update() alone completes the fetch and no web
  // frame is run.
  service.setUrl("");
  service.fetchConfigs({10}, {});
  EXPECT_TRUE(heard.empty());
  service.update();
  EXPECT_EQ(heard, fallback);

  heard.clear();
  keepCopy(R"({"isPassedReview": true})");
  service.fetchConfigs({10}, {});
  service.update();
  EXPECT_EQ(heard, cached);
  EXPECT_TRUE(service.getBool("isPassedReview"));
}

TEST(RemoteConfigLocalRequest, TheScoreGoesAlongInTheAddress) {
  web_test::ScriptedServer server;
  std::mutex mutex;
  std::vector<std::string> scores;
  server.server().Get("/config", [&](const httplib::Request& request, httplib::Response& response) {
    // The server calls this from its own threads, and two requests may be handled at once, so the
    // list needs a lock.
    const std::lock_guard lock(mutex);
    scores.push_back(request.get_param_value("score"));
    response.set_content(R"({"isPassedReview": true})", "application/json");
  });
  server.start();
  web_test::TempDir data;
  Log log;
  WebClient web(log);
  DataFolder folder(data.path());
  RemoteConfigService service(log, ServiceMode::Local, web, [&]() -> DataFolder& { return folder; });
  service.setUrl(server.url("/config"));

  service.fetchConfigs({10}, {});
  service.fetchConfigs({-3}, {});
  web.beginFrame(true);
  service.update();
  const std::lock_guard lock(mutex);
  EXPECT_EQ(scores.size(), 2u);
  // Both downloads are under way together and may arrive in either order, hence a search instead
  // of fixed positions.
  EXPECT_TRUE(std::find(scores.begin(), scores.end(), "10") != scores.end());
  EXPECT_TRUE(std::find(scores.begin(), scores.end(), "-3") != scores.end());
  // This is the score of the latest call, whichever request the server saw last.
  EXPECT_EQ(service.lastFetchScore(), -3);
  EXPECT_TRUE(service.getBool("isPassedReview"));
}

}  // namespace
}  // namespace esc
