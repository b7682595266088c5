/*
 * Checks which addresses `UrlOpener` passes on, what it records and what it logs, without starting
 * a real program. The fixture gives the opener a spawner that stores the argument list and answers
 * with a flag, so a test can see what would have run and can pretend that the start failed. A
 * table of addresses is run once as if set in a scene and once as if downloaded. The remaining
 * tests cover headless mode, the exact log texts and a failed start.
 */
#include "platform/core/Log.h"
#include "platform/web/UrlOpener.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
  // Replaces any earlier opener, so its request list and last opened address start afresh. `log`
  // and `spawned` belong to the fixture and carry over, which is why a test that loops has to
  // clear them itself.
  UrlOpener& opener(bool desktop) {
    made = std::make_unique<UrlOpener>(log, desktop);
    // Captures the fixture, not the flag's value: `spawnSucceeds` is read when an address is
    // opened, so a test may set it at any time before that.
    made->setSpawner([this](const std::vector<std::string>& argv) {
      spawned.push_back(argv);
      return spawnSucceeds;
    });
    return *made;
  }

  // Declared before `made`, so the log outlives the opener that writes to it.
  Log log;
  std::unique_ptr<UrlOpener> made;
  std::vector<std::vector<std::string>> spawned;
  bool spawnSucceeds = true;
};

// One address with the expected answer for each source. No row opens for a download but not for a
// scene, so the downloaded list is the stricter one.
struct AddressCase {
  std::string url;
  bool fromScene;       // opens when set in a scene
  bool fromDownload;    // opens when read from a downloaded list
};

// The rows run from web and store addresses, through schemes that open just from a scene, to
// refused ones: schemes barred from both sources, missing hosts or schemes, and spaces or control
// characters. The last row gives its length, 20 characters plus a null and an x, because a plain
// literal would end at the null and become an acceptable address.
const AddressCase addresses[] = {
    {"https://example.com/path?q=1#top", true, true},
    {"http://x", true, true},
    {"HTTPS://Example.com", true, true},
    {"HtTp://example.com", true, true},
    {"https://example.com/caf\xc3\xa9", true, true},
    // Shell syntax means nothing without a shell, so it goes through as one argument.
    {"https://example.com/$(id)`id`;&|<>'", true, true},
    {"market://details?id=com.example.game", true, true},
    {"MARKET://details?id=x", true, true},
    {"itms-apps://apps.example/app/id123", true, true},
    {"mailto:someone@example.com", true, false},
    {"ftp://example.com", true, false},
    {"steam://run/42", true, false},
    {"file:///etc/passwd", false, false},
    {"FILE:///etc/passwd", false, false},
    {"javascript:alert(1)", false, false},
    {"JavaScript:alert(1)", false, false},
    {"vbscript:msgbox", false, false},
    {"data:text/html,<script>alert(1)</script>", false, false},
    {"blob:https://example.com/uuid", false, false},
    {"smb://server/share", false, false},
    {"http://", false, false},
    {"https://", false, false},
    {"http:/example.com", false, false},
    {"market:", false, false},
    {"example.com", false, false},
    {"/etc/passwd", false, false},
    {"-h", false, false},
    {"1http://example.com", false, false},
    {" https://example.com", false, false},
    {"https://exa mple.com", false, false},
    {"https://example.com/\n--help", false, false},
    {"https://example.com/\t", false, false},
    {"https://example.com/\x7f", false, false},
    {std::string("https://example.com/\0x", 22), false, false},
};

TEST_F(UrlOpenerTest, EachSourceOpensItsOwnSchemesOnTheDesktopWithoutAShell) {
  for (const UrlSource source : {UrlSource::Scene, UrlSource::Downloaded}) {
    for (const AddressCase& c : addresses) {
      const bool opens = source == UrlSource::Scene ? c.fromScene : c.fromDownload;
      SCOPED_TRACE((source == UrlSource::Scene ? "scene: " : "downloaded: ") + c.url);
      // Both are shared by the whole loop; left uncleared, the counts of one below would include
      // earlier rows.
      spawned.clear();
      log.clear();
      UrlOpener& urls = opener(true);
      urls.open(c.url, source);
      // A request is recorded whether it opens or not. The ASSERT also guards the indexing that
      // follows, as it leaves the test on failure.
      ASSERT_EQ(urls.requests().size(), 1u);
      EXPECT_EQ(urls.requests()[0].url, c.url);
      if (opens) {
        ASSERT_EQ(spawned.size(), 1u);
        // The address has to arrive whole as a single argument, with nothing split, quoted or
        // expanded.
        EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", c.url}));
        EXPECT_EQ(urls.lastOpened(), c.url);
        EXPECT_EQ(urls.requests()[0].outcome, UrlOutcome::Opened);
        EXPECT_TRUE(log.lines().empty());
      } else {
        EXPECT_TRUE(spawned.empty());
        EXPECT_TRUE(urls.lastOpened().empty());
        EXPECT_EQ(urls.requests()[0].outcome, UrlOutcome::Refused);
        // Exactly one line per refusal. The empty address is missing from the table because it is
        // logged at Info level, which the next check would reject.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
      }
    }
  }
}

TEST_F(UrlOpenerTest, HeadlessRecordsEveryRequestWithItsOutcomeAndStartsNothing) {
  UrlOpener& urls = opener(false);
  // Headless, an acceptable address still counts as Opened although nothing is spawned, so a test
  // of a game can check what would have opened.
  urls.open("market://details?id=x", UrlSource::Downloaded);
  urls.open("file:///home", UrlSource::Downloaded);
  urls.open("", UrlSource::Scene);
  ASSERT_EQ(urls.requests().size(), 3u);
  EXPECT_EQ(urls.requests()[0].outcome, UrlOutcome::Opened);
  EXPECT_EQ(urls.requests()[1].url, "file:///home");
  EXPECT_EQ(urls.requests()[1].outcome, UrlOutcome::Refused);
  EXPECT_EQ(urls.requests()[2].outcome, UrlOutcome::Refused);
  // The two refusals after it leave the last opened address as it was.
  EXPECT_EQ(urls.lastOpened(), "market://details?id=x");
  EXPECT_TRUE(spawned.empty());
}

TEST_F(UrlOpenerTest, RefusalsSayWhyOnOneLine) {
  UrlOpener& urls = opener(false);
  urls.open("ftp://example.com", UrlSource::Downloaded);
  urls.open("javascript:alert(1)", UrlSource::Scene);
  // Holds a line break, a quote and a backslash, the characters that could break up or blur a
  // quoted one-line message.
  urls.open("https://a\nb\"c\\", UrlSource::Scene);
  urls.open("", UrlSource::Downloaded);
  ASSERT_EQ(log.lines().size(), 4u);
  EXPECT_EQ(log.lines()[0].text,
            "Refused to open \"ftp://example.com\": a downloaded address opens only with http, https, market: or "
            "itms-apps:");
  EXPECT_EQ(log.lines()[1].text,
            "Refused to open \"javascript:alert(1)\": javascript: addresses are never handed to the opener");
  // The line break is written as \x0a, and the quote and the backslash each get a backslash in
  // front, so the message stays on one line and the quoted address has a clear end.
  EXPECT_EQ(log.lines()[2].text, "Refused to open \"https://a\\x0ab\\\"c\\\\\": it is not a web address");
  EXPECT_EQ(log.lines()[3].text, "Nothing to open: the web address is empty");
  // An empty address is refused too, but as information rather than as an error.
  EXPECT_EQ(log.lines()[3].level, LogLevel::Info);
}

TEST_F(UrlOpenerTest, AnOpenerThatCannotStartIsLoggedAndNothingCountsAsOpened) {
  spawnSucceeds = false;
  UrlOpener& urls = opener(true);
  urls.open("https://example.com", UrlSource::Scene);
  // The address passed the checks, yet a failed start must leave this empty; the outcome differs
  // from Refused so that the two can be told apart.
  EXPECT_TRUE(urls.lastOpened().empty());
  ASSERT_EQ(urls.requests().size(), 1u);
  EXPECT_EQ(urls.requests()[0].outcome, UrlOutcome::OpenerFailed);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "Could not start xdg-open for \"https://example.com\"");
}

}  // namespace
}  // namespace esc
