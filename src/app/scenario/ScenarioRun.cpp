/*
 * Keeps what one scenario file shares between its lines, and does the work that depends on it:
 * advancing frames, counting and reporting checks, and filling in placeholders. Keys that earlier
 * lines left in keysToRelease go up during runFrames, and texts stored in placeholders are put
 * into later lines before those are carried out.
 */
#include "app/scenario/ScenarioRun.h"

#include "platform/json/JsonPrint.h"
#include "platform/web/LoopbackServer.h"

#include <ostream>

namespace esc {

namespace {

constexpr std::size_t kReportChars = 1000;

}  // namespace

ScenarioRun::ScenarioRun(std::ostream& out, std::ostream& errors, std::filesystem::path file,
                         std::unique_ptr<Host> host, ScenarioTotals& totals)
    : out_(out), errors_(errors), file_(std::move(file)), totals_(totals), host_(std::move(host)), driver_(host_->engine()) {}

// Defined here, where LoopbackServer is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
ScenarioRun::~ScenarioRun() = default;

void ScenarioRun::runFrames(int count) {
  for (int i = 0; i < count; ++i) {
    host_->engine().runFrame(frameTime);
    // Released after the frame has run, so that frame still sees the key down. With a count of 0
    // nothing is released and the keys wait for the next call.
    for (int code : keysToRelease) host_->engine().input().setKey(code, false);
    keysToRelease.clear();
  }
}

void ScenarioRun::expectation(const ScenarioLine& line, bool passed, const std::string& expected,
                              const std::string& found) {
  if (passed) {
    ++totals_.passed;
    return;
  }
  ++totals_.failed;
  // Values may be as long as a file or a field allows; a report shows their start.
  out_ << file_.string() << ":" << line.number << ": " << shortenedForMessage(line.source, kReportChars) << "\n"
       << "  expected: " << shortenedForMessage(expected, kReportChars) << "\n"
       << "  found:    " << shortenedForMessage(found, kReportChars) << "\n";
}

Result<ScenarioLine> ScenarioRun::withPlaceholders(const ScenarioLine& line) const {
  std::string source = line.source;
  std::string names;
  for (const auto& [placeholder, text] : placeholders) {
    if (source.find(placeholder) == std::string::npos) continue;
    // The search resumes behind the inserted text, so a text that contains its own placeholder is
    // not replaced again without end.
    for (std::size_t at = source.find(placeholder); at != std::string::npos; at = source.find(placeholder, at + text.size())) {
      source.replace(at, placeholder.size(), text);
    }
    names += (names.empty() ? "" : " and ") + placeholder;
  }
  if (names.empty()) return line;
  // The whole line is split again, since an inserted text can change where tokens begin and end.
  Result<std::vector<ScenarioLine>> parsed = parseScenario(source);
  if (!parsed || parsed->size() != 1) {
    const std::string why = parsed ? "it makes " + std::to_string(parsed->size()) + " lines" : parsed.error();
    return Error{"the line does not read with " + names + " replaced: " + why};
  }
  ScenarioLine replaced = std::move((*parsed)[0]);
  replaced.number = line.number;
  // Reports show the line as written, with its placeholder, and its place in the file; the second
  // parse numbered it from 1.
  replaced.source = line.source;
  return replaced;
}

}  // namespace esc
