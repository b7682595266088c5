/*
 * Checks a bounded log: once it is full, a new line pushes out the oldest, while counts remember
 * how many were written and dropped.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <sstream>

namespace esc {
namespace {

std::vector<std::string> texts(const Log& log) {
  std::vector<std::string> out;
  for (const LogLine& line : log.lines()) out.push_back(line.text);
  return out;
}

TEST(Log, KeepsTheLatestLinesAndCountsTheRest) {
  Log log(3);
  for (const char* text : {"a", "b", "c", "d", "e"}) log.info(text);
  EXPECT_EQ(texts(log), (std::vector<std::string>{"c", "d", "e"}));
  EXPECT_EQ(log.dropped(), 2u);
  EXPECT_EQ(log.written(), 5u);
  // Lines are numbered from zero over the log's life: a and b were 0 and 1, so the oldest kept, c,
  // is 2.
  EXPECT_EQ(log.firstKept(), 2u);

  log.clear();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(log.dropped(), 0u);
  log.error("f");
  EXPECT_EQ(texts(log), (std::vector<std::string>{"f"}));
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_EQ(log.written(), 6u);  // the log's life goes on across a clear
  // The line f is the sixth written, hence number 5, although the clear put dropped() back to
  // zero.
  EXPECT_EQ(log.firstKept(), 5u);
}

TEST(Log, EchoesEveryLineEvenWhenItIsNoLongerKept) {
  std::ostringstream out;
  Log log(1);
  log.echoTo(&out);
  log.info("first");
  log.error("second");
  EXPECT_EQ(out.str(), "[info] first\n[error] second\n");
  EXPECT_EQ(texts(log), (std::vector<std::string>{"second"}));
}

// 4096 lines, as the scenario format's documentation says.
TEST(Log, DefaultHistoryKeepsAScenariosWorth) {
  Log log;
  for (int i = 0; i < 4097; ++i) log.info(std::to_string(i));
  EXPECT_EQ(log.lines().size(), 4096u);
  EXPECT_EQ(log.lines().front().text, "1");
  EXPECT_EQ(log.dropped(), 1u);
}

}  // namespace
}  // namespace esc
