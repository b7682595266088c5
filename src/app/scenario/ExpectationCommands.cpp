/*
 * Checks a running game against what a scenario line expects: scene objects, components, stores,
 * the log, audio, time and opened addresses. A handler takes a ScenarioStep, checks the token
 * count, parses the expected value, reads the found one from the engine or host, and hands the
 * verdict with both texts to `s.expect`. Token 0 is `expect` and token 1 the name listed in the
 * table at the end, so arguments start at token 2. `s.stop` is for lines that cannot be answered,
 * and code after it relies on it not returning.
 */
#include "app/scenario/JsonText.h"
#include "app/scenario/ScenarioCommand.h"
#include "app/scenario/ScenarioStep.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/json/JsonPrint.h"
#include "platform/reflect/Codec.h"
#include "platform/scene/EngineContext.h"
#include "platform/scene/Transform.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/TextLabel.h"
#include "platform/web/UrlOpener.h"

#include <algorithm>

namespace esc {

namespace {

// Text that is not UTF-8 (a label cut inside a character) prints with U+FFFD, never throws.
std::string quoted(const std::string& text) { return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string describe(bool b) { return b ? "true" : "false"; }

// The expected value is parsed before lastResult is tested, so the report can show it even when
// the last call returned nothing. That case is a failed expectation, not a stop.
void expectResult(ScenarioStep& s) {
  s.tokens(3);
  const Json expected = s.value(2);
  if (!s.run.lastResult) {
    s.expect(false, formatJson(expected), "no value (the last call returned nothing)");
    return;
  }
  // Must come before the comparison: 1e39 is above the largest float, about 3.4e38, so against a
  // float result it stops the step instead of reading as an ordinary mismatch.
  if (numberPastFloatRange(*s.run.lastResult, expected)) {
    s.stop("the result holds floats, and " + shortenedForMessage(s.token(2).raw) + " is out of the float range");
  }
  s.expect(jsonMatches(*s.run.lastResult, expected), formatJson(expected), formatJson(*s.run.lastResult));
}

// Compares the whole text exactly, so a label showing `Score 10` does not meet `Score`. Both sides
// are quoted in the report, which makes stray blanks and line breaks visible.
void expectText(ScenarioStep& s) {
  s.tokens(4);
  const std::string& shown = s.component<TextLabel>(2).text();
  const std::string& expected = s.word(3);
  s.expect(shown == expected, quoted(expected), quoted(shown));
}

void expectActive(ScenarioStep& s) {
  s.tokens(4);
  const bool expected = s.flag(3);
  const bool found = s.object(2).activeSelf();
  s.expect(found == expected, describe(expected), describe(found));
}

// Differs from `active` only in the query: activeInHierarchy() here, activeSelf() there.
void expectShown(ScenarioStep& s) {
  s.tokens(4);
  const bool expected = s.flag(3);
  const bool found = s.object(2).activeInHierarchy();
  s.expect(found == expected, describe(expected), describe(found));
}

// A failed lookup is a valid answer here, so the Result is kept and tested with ok(), where other
// handlers go through `s.object`.
void expectExists(ScenarioStep& s) {
  s.tokens(4);
  const bool expected = s.flag(3);
  const Result<GameObject&> object = s.driver().find(s.word(2));
  // A misspelt path names nothing and would pass for the wrong reason: say so.
  if (!object && !expected && object.error().find("did you mean") != std::string::npos) {
    // The step still passes; this only adds the lookup's own error as a warning. It hangs on the
    // words `did you mean` in that error, so rewording them in the driver would silence it.
    s.warn("expect exists " + s.token(2).raw + " false passes, but " + object.error());
  }
  s.expect(object.ok() == expected, describe(expected), describe(object.ok()));
}

void expectChildren(ScenarioStep& s) {
  s.tokens(4);
  const int expected = s.integer(3);
  // Cast to int so that the count is compared as a signed number with the parsed one.
  const int found = static_cast<int>(s.object(2).transform().childCount());
  s.expect(found == expected, std::to_string(expected), std::to_string(found));
}

// Lookups go from object to component to field, as each needs the one before. The expected value
// is parsed last, once there is a field to compare it with.
void expectField(ScenarioStep& s) {
  s.tokens(5);
  GameObject& target = s.object(2);
  const auto [typeName, fieldName] = s.member(3);
  const Component& on = s.component(target, typeName);
  const FieldInfo& field = s.found(s.driver().field(on, typeName, fieldName));
  const Json expected = s.value(4);
  const Json found = field.get(on);
  if (numberPastFloatRange(found, expected)) {
    s.stop(typeName + "." + fieldName + " holds floats, and " + shortenedForMessage(s.token(4).raw) +
           " is out of the float range");
  }
  // The verdict comes from the driver's `holds`; the Json in `found` serves only the range check
  // and the report.
  s.expect(s.driver().holds(on, field, expected), formatJson(expected), formatJson(found));
}

// The kind is read before the token count is checked because it decides that count: `none KEY`
// makes 4 tokens, `int KEY 5` makes 5.
void expectStore(ScenarioStep& s) {
  const std::string& kind = s.word(2);
  SaveStore& saves = s.host().saves();
  if (kind == "none") {
    s.tokens(4);
    const SaveStore::StoredKind found = saves.kindOf(s.word(3));
    // Indexed by the enum's value, so these texts must stay in the order of the StoredKind
    // enumerators.
    const char* names[] = {"none", "an integer", "a float"};
    s.expect(found == SaveStore::StoredKind::None, "none", names[static_cast<int>(found)]);
    return;
  }
  s.tokens(5);
  const std::string& key = s.word(3);
  const SaveStore::StoredKind stored = saves.kindOf(key);
  if (kind == "int") {
    const int expected = s.integer(4);
    // The kind is settled before loading: a float under the key fails an `int` expectation
    // whatever its value, and a missing key cannot pass as the fallback 0.
    if (stored != SaveStore::StoredKind::Int) {
      s.expect(false, std::to_string(expected), stored == SaveStore::StoredKind::None ? "none" : "a float");
      return;
    }
    const int found = saves.loadInt(key, 0);
    s.expect(found == expected, std::to_string(expected), std::to_string(found));
  } else if (kind == "float") {
    const float expected = s.number(4);
    if (stored != SaveStore::StoredKind::Float) {
      s.expect(false, formatFloat(expected), stored == SaveStore::StoredKind::None ? "none" : "an integer");
      return;
    }
    const float found = saves.loadFloat(key, 0);
    s.expect(approxEqual(found, expected), formatFloat(expected), formatFloat(found));
  } else {
    s.stop("expected expect store int|float|none");
  }
}

void expectPref(ScenarioStep& s) {
  const std::string& kind = s.word(2);
  PreferencesStore& prefs = s.host().prefs();
  if (kind == "none") {
    s.tokens(4);
    const std::string& key = s.word(3);
    const bool has = prefs.hasKey(key);
    s.expect(!has, "none", has ? std::to_string(prefs.getInt(key, 0)) : "none");
    return;
  }
  if (kind != "int") s.stop("expected expect pref int|none");
  s.tokens(5);
  const std::string& key = s.word(3);
  const int expected = s.integer(4);
  const bool has = prefs.hasKey(key);
  const int found = prefs.getInt(key, 0);
  // hasKey tells a stored 0 from the fallback 0. For `expect pref int K 0` with no K, `found`
  // equals 0 but `has` is false, so the step fails and reports none.
  s.expect(has && found == expected, std::to_string(expected), has ? std::to_string(found) : "none");
}

// Each expectation matches in its strict sense: `log` and `logcount` need the whole line, so a
// changed wording fails them; `nolog` refuses every line that begins with the text, so a prefix
// rules out a whole family of lines.
enum class LineMatch { Whole, Prefix };

// A null `level` counts lines of either level. With the text `Saved`, the line `Saved slot 1`
// counts under Prefix but not under Whole.
std::size_t countLines(const Log& log, const std::string& text, const LogLevel* level,
                       LineMatch match = LineMatch::Whole) {
  return static_cast<std::size_t>(std::count_if(log.lines().begin(), log.lines().end(), [&](const LogLine& l) {
    const bool matches = match == LineMatch::Whole ? l.text == text : l.text.starts_with(text);
    return matches && (!level || l.level == *level);
  }));
}

// The log keeps only its latest lines: an expectation about lines no longer kept cannot be
// answered, and a guess either way could pass a broken game.
void requireWholeLog(ScenarioStep& s) {
  const Log& log = s.engine().log();
  if (log.dropped() == 0) return;
  s.stop("the log keeps its last " + std::to_string(log.lines().size()) + " lines and " + std::to_string(log.dropped()) +
         " older ones since the last log clear are gone: clear the log nearer to this expectation");
}

void expectLog(ScenarioStep& s) {
  LogLevel level = LogLevel::Info;
  // Null means that the level does not matter. When set it points at the local `level`, which
  // lives until the count below is done.
  const LogLevel* onlyLevel = nullptr;
  std::size_t textIndex = 2;
  // Four tokens mean that a level was given: `expect log error "TEXT"` has its text at token 3,
  // `expect log "TEXT"` at token 2.
  if (s.line.tokens.size() == 4) {
    const std::string& levelName = s.word(2);
    if (levelName != "info" && levelName != "error") s.stop("expected expect log [info|error] \"TEXT\"");
    level = levelName == "error" ? LogLevel::Error : LogLevel::Info;
    onlyLevel = &level;
    textIndex = 3;
  } else {
    s.tokens(3);
  }
  const std::string& text = s.word(textIndex);
  const Log& log = s.engine().log();
  const std::size_t found = countLines(log, text, onlyLevel);
  // One kept match proves the expectation even if older lines are gone, so the log has to be whole
  // only when nothing was found.
  if (found == 0) requireWholeLog(s);
  s.expect(found > 0, "a log line " + quoted(text), "none among " + std::to_string(log.lines().size()) + " lines");
}

void expectNoLog(ScenarioStep& s) {
  s.tokens(3);
  const std::string& text = s.word(2);
  // Checked before counting, unlike in `log`: a dropped line might have begun with the text, so
  // zero matches among the kept lines would prove nothing.
  requireWholeLog(s);
  const std::size_t found = countLines(s.engine().log(), text, nullptr, LineMatch::Prefix);
  s.expect(found == 0, "no log line beginning " + quoted(text), std::to_string(found) + " such lines");
}

// Lines dropped from the log could hold further matches, which is why a whole log is required
// first. A negative expected count becomes a huge unsigned one in the comparison and fails.
void expectLogCount(ScenarioStep& s) {
  s.tokens(4);
  const std::string& text = s.word(2);
  const int expected = s.integer(3);
  requireWholeLog(s);
  const std::size_t found = countLines(s.engine().log(), text, nullptr);
  s.expect(found == static_cast<std::size_t>(expected), std::to_string(expected) + " lines " + quoted(text),
           std::to_string(found));
}

// A disabled animator fails even in the right state; the report gives both facts, so the reader
// sees which one was wrong.
void expectAnim(ScenarioStep& s) {
  s.tokens(4);
  const Animator& animator = s.component<Animator>(2);
  const std::string& state = animator.state();
  const std::string& expected = s.word(3);
  const bool enabled = animator.enabled();
  s.expect(enabled && state == expected, "enabled in state " + quoted(expected),
           std::string(enabled ? "enabled" : "disabled") + " in state " + quoted(state));
}

void expectOneShot(ScenarioStep& s) {
  s.tokens(5);
  const AudioSource& source = s.component<AudioSource>(2);
  EngineContext context(s.engine());
  AudioClip clip;
  // Stops both when the value cannot be read as a clip and when it reads as an empty one, since
  // plays of no clip cannot be counted.
  if (!Codec<AudioClip>::read(s.value(3), clip, context) || !clip) {
    s.stop("expected \"clip:Name\"");
  }
  const int expected = s.integer(4);
  const int found = source.oneShotCount(clip);
  s.expect(found == expected, std::to_string(expected) + " one-shot plays", std::to_string(found));
}

// Clips are compared in their Json form, and the source must also be playing. The right clip on a
// silent source fails as `not playing, holding` that clip.
void expectPlaying(ScenarioStep& s) {
  s.tokens(4);
  const AudioSource& source = s.component<AudioSource>(2);
  const Json clip = Codec<AudioClip>::write(source.clip());
  const bool playing = source.isPlaying();
  const Json expected = s.value(3);
  s.expect(playing && clip == expected, "playing " + formatJson(expected),
           std::string(playing ? "playing " : "not playing, holding ") + formatJson(clip));
}

// Time scale is a float and gets the tolerance of approxEqual; the frame rate below is an integer
// and must be equal.
void expectTimescale(ScenarioStep& s) {
  s.tokens(3);
  const float expected = s.number(2);
  const float found = s.engine().time().timeScale();
  s.expect(approxEqual(found, expected), formatFloat(expected), formatFloat(found));
}

void expectFramerate(ScenarioStep& s) {
  s.tokens(3);
  const int expected = s.integer(2);
  const int found = s.engine().time().targetFrameRate();
  s.expect(found == expected, std::to_string(expected), std::to_string(found));
}

void expectScene(ScenarioStep& s) {
  s.tokens(3);
  const std::string& expected = s.word(2);
  const std::string& found = s.engine().activeScene().name();
  s.expect(found == expected, quoted(expected), quoted(found));
}

// `expect url "URL"`: the last address opened; `expect url refused "URL"`: the last request,
// refused. Either way a refusal since the last opened address is shown, so that it is seen.
void expectUrl(ScenarioStep& s) {
  // `refused` is a keyword only on a line of 4 tokens; `expect url "refused"` has 3 and compares
  // the word as an address.
  const bool refused = s.line.tokens.size() == 4 && s.word(2) == "refused";
  s.tokens(refused ? 4 : 3);
  const std::string& expected = s.word(refused ? 3 : 2);
  const UrlOpener& urls = s.host().urls();
  // Null while there are no requests, because back() needs a non-empty list. The tests of
  // `lastRefused` below keep the pointer from being used then.
  const UrlRequest* last = urls.requests().empty() ? nullptr : &urls.requests().back();
  const bool lastRefused = last && last->outcome == UrlOutcome::Refused;
  std::string found = urls.lastOpened().empty() ? "none opened" : quoted(urls.lastOpened());
  if (lastRefused) found += ", then " + quoted(last->url) + " was refused";
  // Say A was opened and then B refused: `expect url "A"` passes, `expect url refused "B"` passes,
  // and `expect url refused "A"` fails since only the last request counts.
  const bool passes = refused ? lastRefused && last->url == expected : urls.lastOpened() == expected;
  s.expect(passes, refused ? quoted(expected) + " refused" : quoted(expected), found);
}

// The position goes through its Json form so that it shares the tolerance, range check and
// printing of the other Json values.
void expectPosition(ScenarioStep& s) {
  s.tokens(4);
  const Json expected = s.value(3);
  const Json found = Codec<glm::vec3>::write(s.object(2).transform().position());
  if (numberPastFloatRange(found, expected)) {
    s.stop("a position holds floats, and " + shortenedForMessage(s.token(3).raw) + " is out of the float range");
  }
  s.expect(jsonMatches(found, expected), formatJson(expected), formatJson(found));
}

// A new handler can be reached only once it is listed here, under the word that follows `expect`.
constexpr ScenarioCommand expectations[] = {
    {"result", expectResult},       {"text", expectText},         {"active", expectActive},       {"shown", expectShown},
    {"exists", expectExists},       {"children", expectChildren}, {"field", expectField},         {"store", expectStore},
    {"pref", expectPref},           {"log", expectLog},           {"nolog", expectNoLog},         {"logcount", expectLogCount},
    {"anim", expectAnim},           {"oneshot", expectOneShot},   {"playing", expectPlaying},     {"timescale", expectTimescale},
    {"framerate", expectFramerate}, {"scene", expectScene},       {"url", expectUrl},             {"position", expectPosition},
};

}  // namespace

// The family has no commands of its own, hence the empty span. The other span views the static
// table, so it stays valid after the return.
ScenarioFamily expectationFamily() { return {{}, expectations}; }

}  // namespace esc
