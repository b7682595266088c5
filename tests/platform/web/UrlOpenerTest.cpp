#include "platform/core/Log.h"
#include "platform/web/UrlOpener.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
  UrlOpener& opener(bool desktop) {
    made = std::make_unique<UrlOpener>(log, desktop);
    made->setSpawner([this](const std::vector<std::string>& argv) {
      spawned.push_back(argv);
      return spawnSucceeds;
    });
    return *made;
  }

  Log log;
  std::unique_ptr<UrlOpener> made;
  std::vector<std::vector<std::string>> spawned;
  bool spawnSucceeds = true;
};

struct AddressCase {
  std::string url;
  bool accepted;
};

const AddressCase addresses[] = {
    {"https://example.com/path?q=1#top", true},
    {"http://x", true},
    {"HTTPS://Example.com", true},
    {"HtTp://example.com", true},
    {"https://example.com/caf\xc3\xa9", true},
    // Shell syntax means nothing without a shell, so it goes through as one argument.
    {"https://example.com/$(id)`id`;&|<>'", true},
    {"", false},
    {"http://", false},
    {"https://", false},
    {"http:/example.com", false},
    {"httpx://example.com", false},
    {"ftp://example.com", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"mailto:someone@example.com", false},
    {"example.com", false},
    {" https://example.com", false},
    {"https://exa mple.com", false},
    {"https://example.com/\n--help", false},
    {"https://example.com/\t", false},
    {"https://example.com/\x7f", false},
    {std::string("https://example.com/\0x", 22), false},
};

TEST_F(UrlOpenerTest, DesktopHandsOnlyWebAddressesToTheOpenerWithoutAShell) {
  for (const AddressCase& c : addresses) {
    SCOPED_TRACE(c.url);
    spawned.clear();
    log.clear();
    UrlOpener& urls = opener(true);
    urls.open(c.url);
    if (c.accepted) {
      ASSERT_EQ(spawned.size(), 1u);
      EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", c.url}));
      EXPECT_EQ(urls.lastOpened(), c.url);
      EXPECT_TRUE(log.lines().empty());
    } else {
      EXPECT_TRUE(spawned.empty());
      EXPECT_TRUE(urls.opened().empty());
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    }
  }
}

TEST_F(UrlOpenerTest, HeadlessAcceptsTheSameAddressesAndOnlyRecords) {
  for (const AddressCase& c : addresses) {
    SCOPED_TRACE(c.url);
    UrlOpener& urls = opener(false);
    urls.open(c.url);
    EXPECT_EQ(urls.opened(), c.accepted ? std::vector<std::string>{c.url} : std::vector<std::string>{});
  }
  EXPECT_TRUE(spawned.empty());
}

TEST_F(UrlOpenerTest, RefusalQuotesTheAddressOnOneLine) {
  UrlOpener& urls = opener(false);
  urls.open("ftp://example.com");
  urls.open("https://a\nb\"c\\");
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "Refused to open \"ftp://example.com\": only http and https addresses are opened");
  EXPECT_EQ(log.lines()[1].text, "Refused to open \"https://a\\x0ab\\\"c\\\\\": only http and https addresses are opened");
}

TEST_F(UrlOpenerTest, RefusedAddressesLeaveTheLastOpenedOne) {
  UrlOpener& urls = opener(true);
  urls.open("https://first.example");
  urls.open("ftp://second.example");
  EXPECT_EQ(urls.lastOpened(), "https://first.example");
  EXPECT_EQ(urls.opened(), std::vector<std::string>{"https://first.example"});
}

TEST_F(UrlOpenerTest, AnOpenerThatCannotStartIsLoggedAndNothingIsRecorded) {
  spawnSucceeds = false;
  UrlOpener& urls = opener(true);
  urls.open("https://example.com");
  EXPECT_TRUE(urls.lastOpened().empty());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "Could not start xdg-open for \"https://example.com\"");
}

}  // namespace
}  // namespace esc
