/*
 * Implements `expect` checks as members of ScenarioRunner, found by name in the table that
 * expectations() returns. A handler checks the line's token count, parses the expected value,
 * reads the found one from the engine, the host or a component's reflected fields, and passes the
 * verdict with both texts to `expectation`. Arguments start at token 2, after `expect` and the
 * name. A verdict of false goes through `expectation`, while a line that is malformed goes to
 * `stop`, and the code after `stop` relies on it not returning.
 */
#include "app/scenario/JsonText.h"
#include "app/scenario/ScenarioRunner.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/reflect/Codec.h"
#include "platform/scene/EngineContext.h"
#include "platform/scene/Transform.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/SaveStore.h"
#include "platform/web/UrlOpener.h"

#include <algorithm>

namespace esc {

namespace {

// Dumping the text as a Json string adds the quotes and escapes line breaks, so a report stays on
// one line and blanks at the ends can be seen.
std::string quoted(const std::string& text) { return Json(text).dump(); }

std::string describe(bool b) { return b ? "true" : "false"; }

}  // namespace

// Built once, on the first call, and shared by reference afterwards. The transparent std::less<>
// allows a lookup by string_view without making a std::string. The values are member pointers, so
// a caller needs a runner to invoke them on.
const std::map<std::string, ScenarioRunner::Handler, std::less<>>& ScenarioRunner::expectations() {
  static const std::map<std::string, Handler, std::less<>> table = {
      {"result", &ScenarioRunner::expectResult},     {"text", &ScenarioRunner::expectText},
      {"active", &ScenarioRunner::expectActive},     {"shown", &ScenarioRunner::expectShown},
      {"exists", &ScenarioRunner::expectExists},     {"children", &ScenarioRunner::expectChildren},
      {"field", &ScenarioRunner::expectField},       {"store", &ScenarioRunner::expectStore},
      {"pref", &ScenarioRunner::expectPref},         {"log", &ScenarioRunner::expectLog},
      {"nolog", &ScenarioRunner::expectNoLog},       {"logcount", &ScenarioRunner::expectLogCount},
      {"anim", &ScenarioRunner::expectAnim},         {"oneshot", &ScenarioRunner::expectOneShot},
      {"playing", &ScenarioRunner::expectPlaying},   {"timescale", &ScenarioRunner::expectTimescale},
      {"framerate", &ScenarioRunner::expectFramerate}, {"scene", &ScenarioRunner::expectScene},
      {"url", &ScenarioRunner::expectUrl},           {"position", &ScenarioRunner::expectPosition},
      {"force", &ScenarioRunner::expectForce},       {"torque", &ScenarioRunner::expectTorque},
      {"velocity", &ScenarioRunner::expectVelocity}, {"mixer", &ScenarioRunner::expectMixer},
      {"ads", &ScenarioRunner::expectAds},           {"submissions", &ScenarioRunner::expectSubmissions},
      {"leaderboards", &ScenarioRunner::expectLeaderboards},
      {"fetches", &ScenarioRunner::expectFetches},   {"fetchscore", &ScenarioRunner::expectFetchScore},
      {"file", &ScenarioRunner::expectFile},         {"sprite", &ScenarioRunner::expectSprite},
  };
  return table;
}

void ScenarioRunner::expectResult(const ScenarioLine& line) {
  expectCount(line, 3);
  const Json expected = value(line, 2);
  // Guards the dereference below: with no stored result the step fails here. The expected value is
  // already parsed, so the report can show it.
  if (!lastResult_) {
    expectation(line, false, formatJson(expected), "no value (the last call returned nothing)");
    return;
  }
  expectation(line, jsonMatches(*lastResult_, expected), formatJson(expected), formatJson(*lastResult_));
}

void ScenarioRunner::expectText(const ScenarioLine& line) {
  expectCount(line, 4);
  Component& label = component(line, object(line, 2), "TextLabel");
  // The text is read by field name through reflection, so renaming the registered `text` field has
  // to be matched here.
  const std::string shown = label.type().field("text")->get(label).get<std::string>();
  const std::string& expected = token(line, 3).text;
  expectation(line, shown == expected, quoted(expected), quoted(shown));
}

// Reads activeSelf(), while `shown` reads activeInHierarchy(); the handlers are otherwise the
// same.
void ScenarioRunner::expectActive(const ScenarioLine& line) {
  expectCount(line, 4);
  const bool expected = flag(line, 3);
  const bool found = object(line, 2).activeSelf();
  expectation(line, found == expected, describe(expected), describe(found));
}

void ScenarioRunner::expectShown(const ScenarioLine& line) {
  expectCount(line, 4);
  const bool expected = flag(line, 3);
  const bool found = object(line, 2).activeInHierarchy();
  expectation(line, found == expected, describe(expected), describe(found));
}

void ScenarioRunner::expectExists(const ScenarioLine& line) {
  expectCount(line, 4);
  const bool expected = flag(line, 3);
  // Asks the engine directly, since a null result is a legitimate answer here: it meets `false`
  // and fails `true`.
  const bool found = engine_->find(token(line, 2).text) != nullptr;
  expectation(line, found == expected, describe(expected), describe(found));
}

void ScenarioRunner::expectChildren(const ScenarioLine& line) {
  expectCount(line, 4);
  const int expected = integer(line, 3);
  // The cast gives both sides of the comparison the same signed type.
  const int found = static_cast<int>(object(line, 2).transform().childCount());
  expectation(line, found == expected, std::to_string(expected), std::to_string(found));
}

// Finds the object, then its component, then the field by name on the component's type; each step
// needs the one before.
void ScenarioRunner::expectField(const ScenarioLine& line) {
  expectCount(line, 5);
  GameObject& target = object(line, 2);
  const auto [typeName, fieldName] = member(line, 3);
  Component& on = component(line, target, typeName);
  const FieldInfo* field = on.type().field(fieldName);
  // A field name that the type does not know is thrown as Missing, before the expected value is
  // parsed or compared.
  if (!field) throw Missing{typeName + " has no field \"" + fieldName + "\""};
  const Json expected = value(line, 4);
  EngineContext context(*engine_);
  // `equals` decides, using the context to interpret the expected Json; the value from `get` is
  // only for the report.
  expectation(line, field->equals(on, expected, context), formatJson(expected), formatJson(field->get(on)));
}

void ScenarioRunner::expectStore(const ScenarioLine& line) {
  // Read ahead of the count check because the kind sets the count: 4 tokens for `none KEY`, 5 for
  // `int KEY 5` or `float KEY 0.5`.
  const std::string& kind = token(line, 2).text;
  SaveStore& saves = host_->saves();
  if (kind == "none") {
    expectCount(line, 4);
    const SaveStore::StoredKind found = saves.kindOf(token(line, 3).text);
    // The enum's value is the index, so the order here must follow the StoredKind enumerators.
    const char* names[] = {"none", "an integer", "a float"};
    expectation(line, found == SaveStore::StoredKind::None, "none", names[static_cast<int>(found)]);
    return;
  }
  expectCount(line, 5);
  const std::string& key = token(line, 3).text;
  const SaveStore::StoredKind stored = saves.kindOf(key);
  if (kind == "int") {
    const int expected = integer(line, 4);
    // A key of another kind fails without being loaded. If `expect store int K 0` went straight to
    // loadInt, a missing K would pass through the fallback 0.
    if (stored != SaveStore::StoredKind::Int) {
      expectation(line, false, std::to_string(expected), stored == SaveStore::StoredKind::None ? "none" : "a float");
      return;
    }
    const int found = saves.loadInt(key, 0);
    expectation(line, found == expected, std::to_string(expected), std::to_string(found));
  } else if (kind == "float") {
    const float expected = number(line, 4);
    if (stored != SaveStore::StoredKind::Float) {
      expectation(line, false, formatFloat(expected), stored == SaveStore::StoredKind::None ? "none" : "an integer");
      return;
    }
    const float found = saves.loadFloat(key, 0);
    // Stored floats are compared with a tolerance, stored integers exactly.
    expectation(line, approxEqual(found, expected), formatFloat(expected), formatFloat(found));
  } else {
    stop(line, "expected expect store int|float|none");
  }
}

void ScenarioRunner::expectPref(const ScenarioLine& line) {
  const std::string& kind = token(line, 2).text;
  PreferencesStore& prefs = host_->prefs();
  if (kind == "none") {
    expectCount(line, 4);
    const std::string& key = token(line, 3).text;
    const bool has = prefs.hasKey(key);
    // The integer is read only when the key exists, to show in the report what was there instead
    // of nothing.
    expectation(line, !has, "none", has ? std::to_string(prefs.getInt(key, 0)) : "none");
    return;
  }
  if (kind != "int") stop(line, "expected expect pref int|none");
  expectCount(line, 5);
  const std::string& key = token(line, 3).text;
  const int expected = integer(line, 4);
  const bool has = prefs.hasKey(key);
  const int found = prefs.getInt(key, 0);
  // Both conditions are needed: with no key, `found` is the fallback 0 and would meet an expected
  // 0 if `has` were left out.
  expectation(line, has && found == expected, std::to_string(expected), has ? std::to_string(found) : "none");
}

namespace {

// Counts lines whose whole text equals `text`; a longer line that only contains it is not counted.
// A null `level` accepts lines of either level.
std::size_t countLines(const Log& log, const std::string& text, const LogLevel* level) {
  return static_cast<std::size_t>(std::count_if(log.lines().begin(), log.lines().end(), [&](const LogLine& l) {
    return l.text == text && (!level || l.level == *level);
  }));
}

}  // namespace

void ScenarioRunner::expectLog(const ScenarioLine& line) {
  LogLevel level = LogLevel::Info;
  // Stays null when the line names no level, so that info and error lines both count. Otherwise it
  // points at `level`, which must outlive the call to countLines.
  const LogLevel* onlyLevel = nullptr;
  std::size_t textIndex = 2;
  // The token count tells the two forms apart: with 4, token 2 is the level and the text moves to
  // token 3; otherwise exactly 3 are asked for.
  if (line.tokens.size() == 4) {
    const std::string& levelName = token(line, 2).text;
    if (levelName != "info" && levelName != "error") stop(line, "expected expect log [info|error] \"TEXT\"");
    level = levelName == "error" ? LogLevel::Error : LogLevel::Info;
    onlyLevel = &level;
    textIndex = 3;
  } else {
    expectCount(line, 3);
  }
  const std::string& text = token(line, textIndex).text;
  const std::size_t found = countLines(engine_->log(), text, onlyLevel);
  // The found text is worded for failure only, as it says none whatever the count was.
  expectation(line, found > 0, "a log line " + quoted(text), "none among " + std::to_string(engine_->log().lines().size()) + " lines");
}

void ScenarioRunner::expectNoLog(const ScenarioLine& line) {
  expectCount(line, 3);
  const std::string& text = token(line, 2).text;
  // The comparison is with whole lines, so `expect nolog "Failed"` still passes when the log holds
  // `Failed to load`.
  const std::size_t found = countLines(engine_->log(), text, nullptr);
  expectation(line, found == 0, "no log line " + quoted(text), std::to_string(found) + " such lines");
}

void ScenarioRunner::expectLogCount(const ScenarioLine& line) {
  expectCount(line, 4);
  const std::string& text = token(line, 2).text;
  const int expected = integer(line, 3);
  const std::size_t found = countLines(engine_->log(), text, nullptr);
  // The cast matches the unsigned count. An expected -1 turns into the largest std::size_t and so
  // fails against a real count.
  expectation(line, found == static_cast<std::size_t>(expected), std::to_string(expected) + " lines " + quoted(text),
              std::to_string(found));
}

void ScenarioRunner::expectAnim(const ScenarioLine& line) {
  expectCount(line, 4);
  Component& animator = component(line, object(line, 2), "Animator");
  // State comes from the reflected field of that name, while `enabled` is asked of the component
  // itself.
  const std::string state = animator.type().field("state")->get(animator).get<std::string>();
  const std::string& expected = token(line, 3).text;
  const bool enabled = animator.enabled();
  // Being in the expected state is not enough: a disabled animator fails, and the report names
  // both its condition and its state.
  expectation(line, enabled && state == expected, "enabled in state " + quoted(expected),
              std::string(enabled ? "enabled" : "disabled") + " in state " + quoted(state));
}

void ScenarioRunner::expectOneShot(const ScenarioLine& line) {
  expectCount(line, 5);
  // The lookup by type name yields a plain Component; the cast is needed for oneShotCount and
  // holds only as long as that name stands for the AudioSource class.
  auto& source = static_cast<AudioSource&>(component(line, object(line, 2), "AudioSource"));
  EngineContext context(*engine_);
  AudioClip clip;
  // An empty string from `read` means success. The clip is tested as well, since a value may be
  // read without error and still give no clip.
  if (std::string error = Codec<AudioClip>::read(value(line, 3), clip, context); !error.empty() || !clip) {
    stop(line, "expected \"clip:Name\"");
  }
  const int expected = integer(line, 4);
  const int found = source.oneShotCount(clip);
  expectation(line, found == expected, std::to_string(expected) + " one-shot plays", std::to_string(found));
}

void ScenarioRunner::expectPlaying(const ScenarioLine& line) {
  expectCount(line, 4);
  Component& source = component(line, object(line, 2), "AudioSource");
  const Json clip = source.type().field("clip")->get(source);
  const bool playing = source.type().field("isPlaying")->get(source).get<bool>();
  const Json expected = value(line, 3);
  // Requires a playing source and an exactly equal clip. If the clip is right but the source is
  // idle, the report reads `not playing, holding` and the clip.
  expectation(line, playing && clip == expected, "playing " + formatJson(expected),
              std::string(playing ? "playing " : "not playing, holding ") + formatJson(clip));
}

void ScenarioRunner::expectTimescale(const ScenarioLine& line) {
  expectCount(line, 3);
  const float expected = number(line, 2);
  const float found = engine_->time().timeScale();
  // The time scale is a float, so the tolerance absorbs rounding; the integer frame rate in the
  // next handler has to match exactly.
  expectation(line, approxEqual(found, expected), formatFloat(expected), formatFloat(found));
}

void ScenarioRunner::expectFramerate(const ScenarioLine& line) {
  expectCount(line, 3);
  const int expected = integer(line, 2);
  const int found = engine_->time().targetFrameRate();
  expectation(line, found == expected, std::to_string(expected), std::to_string(found));
}

void ScenarioRunner::expectScene(const ScenarioLine& line) {
  expectCount(line, 3);
  const std::string& expected = token(line, 2).text;
  const std::string& found = engine_->activeScene().name();
  expectation(line, found == expected, quoted(expected), quoted(found));
}

void ScenarioRunner::expectUrl(const ScenarioLine& line) {
  expectCount(line, 3);
  const std::string& expected = token(line, 2).text;
  const std::string& found = host_->urls().lastOpened();
  // An empty lastOpened() is shown as `none opened`, so the report does not print a bare pair of
  // quotes.
  expectation(line, found == expected, quoted(expected), found.empty() ? "none opened" : quoted(found));
}

void ScenarioRunner::expectPosition(const ScenarioLine& line) {
  expectCount(line, 4);
  const Json expected = value(line, 3);
  const Json found = Codec<glm::vec3>::write(object(line, 2).transform().position());
  // The vector is turned into Json to use the tolerant jsonMatches, so a small rounding difference
  // in a coordinate does not fail the step.
  expectation(line, jsonMatches(found, expected), formatJson(expected), formatJson(found));
}

}  // namespace esc
