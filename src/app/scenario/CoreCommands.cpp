#include "app/GameSetup.h"
#include "app/scenario/JsonText.h"
#include "app/scenario/ScenarioCommand.h"
#include "app/scenario/ScenarioStep.h"
#include "platform/core/Format.h"
#include "platform/core/Suggest.h"
#include "platform/json/JsonPrint.h"
#include "platform/input/Input.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Transform.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/UiLayout.h"

#include <cmath>
#include <limits>
#include <map>
#include <ostream>

namespace esc {

namespace {

// ---------------------------------------------------------------- setup and time

void registerScene(ScenarioStep& s) {
  s.tokens(2);
  const std::filesystem::path path = s.run.file().parent_path() / s.word(1);
  std::vector<std::string> replaced;
  Result<SceneFile*> registered = s.engine().sceneFiles().add(path, &replaced);
  if (!registered) s.stop(registered.error());
  for (const std::string& warning : replaced) s.warn(warning);
  if (Status checked = checkScene(s.engine(), **registered); !checked) s.stop(checked.error());
  for (const std::string& warning : unknownClipNames(**registered, s.engine().assets())) s.warn(warning);
}

void loadScene(ScenarioStep& s) {
  s.tokens(2);
  const std::string& name = s.word(1);
  if (!s.engine().sceneFiles().find(name)) {
    const std::vector<std::string_view> known = s.engine().sceneFiles().names();
    std::string listed;
    for (std::string_view scene : known) listed += (listed.empty() ? "" : ", ") + quotedForMessage(scene);
    s.stop("no scene " + quotedForMessage(name) + " is registered" + didYouMean(name, known) +
           "; the registered scenes are " + (listed.empty() ? "none" : listed) +
           " (register a scene file with scene FILE first)");
  }
  s.engine().loadScene(name);
  if (Status loaded = s.engine().applyPendingLoad(); !loaded) s.stop(loaded.error());
  s.run.runFrames(1);
}

void writeStore(ScenarioStep& s) {
  s.tokens(4);
  const std::string& kind = s.word(1);
  const std::string& key = s.word(2);
  if (kind == "int") {
    s.host().saves().saveInt(key, s.integer(3));
  } else if (kind == "float") {
    s.host().saves().saveFloat(key, s.number(3));
  } else {
    s.stop("expected store int or store float");
  }
}

void writePref(ScenarioStep& s) {
  s.tokens(4);
  if (s.word(1) != "int") s.stop("expected pref int KEY N");
  s.host().prefs().setInt(s.word(2), s.integer(3));
}

void seedRandom(ScenarioStep& s) {
  s.tokens(2);
  s.engine().random().seed(static_cast<std::uint32_t>(s.whole(1, 0, std::numeric_limits<std::uint32_t>::max())));
}

void setTimeScale(ScenarioStep& s) {
  s.tokens(2);
  s.engine().time().setTimeScale(s.number(1));
}

void setScreen(ScenarioStep& s) {
  s.tokens(3);
  const int width = s.integer(1);
  const int height = s.integer(2);
  if (width <= 0 || height <= 0) s.stop("the screen needs a positive width and height");
  s.engine().screen().width = width;
  s.engine().screen().height = height;
}

// The screen's safe area, as insets in pixels from its left, bottom, right and top edges.
void setSafeArea(ScenarioStep& s) {
  s.tokens(5);
  SafeInsets insets{s.number(1), s.number(2), s.number(3), s.number(4)};
  if (!(insets.left >= 0 && insets.bottom >= 0 && insets.right >= 0 && insets.top >= 0)) {
    s.stop("safe-area insets are 0 or more pixels");
  }
  s.engine().screen().safeInsets = insets;
}

void setFrameTime(ScenarioStep& s) {
  s.tokens(2);
  const float seconds = s.number(1);
  if (!(seconds > 0)) s.stop("a frame lasts more than 0 seconds");
  s.run.frameTime = seconds;
}

void runFrames(ScenarioStep& s) {
  s.tokens(2);
  s.run.runFrames(static_cast<int>(s.whole(1, 0, std::numeric_limits<int>::max())));
}

void waitSeconds(ScenarioStep& s) {
  s.tokens(2);
  const double seconds = s.number(1);
  if (seconds < 0) s.stop("a negative wait");
  // As many whole frames as it takes to reach the time, allowing for rounding in the division.
  const double count = std::ceil(seconds / s.run.frameTime - 1e-6);
  if (count > std::numeric_limits<int>::max()) {
    s.stop("wait " + formatFloat(static_cast<float>(seconds)) + " at dt " + formatFloat(static_cast<float>(s.run.frameTime)) +
           " is " + formatFloat(static_cast<float>(count)) + " frames, more than the 2147483647 one command may run");
  }
  s.run.runFrames(static_cast<int>(count));
}

// ---------------------------------------------------------------- acting

void callOperation(ScenarioStep& s) {
  s.token(1);
  // The type before the dot of an unquoted "Type.Op" word, or "" for any other token.
  auto typeBeforeDot = [&](std::size_t index) -> std::string {
    if (index >= s.line.tokens.size() || s.line.tokens[index].quoted) return "";
    const std::string& text = s.line.tokens[index].text;
    const std::size_t dot = text.find('.');
    return dot == std::string::npos ? "" : text.substr(0, dot);
  };
  auto isMember = [&](std::size_t index) {
    const std::string typeName = typeBeforeDot(index);
    return !typeName.empty() && s.driver().type(typeName).ok();
  };
  // "call PATH Type.Op ..." when the second word names a type's member; else "call Type.Op ...".
  const bool onObject = isMember(2);
  if (!onObject && !isMember(1)) {
    // A word with a dot is the member: its type is what is wrong.
    for (std::size_t index : {std::size_t{2}, std::size_t{1}}) {
      if (const std::string typeName = typeBeforeDot(index); !typeName.empty()) s.check(s.driver().type(typeName));
    }
    s.stop("expected call PATH Type.Operation [VALUE ...] or call Type.Operation [VALUE ...]");
  }
  const std::size_t memberIndex = onObject ? 2 : 1;
  const auto [typeName, opName] = s.member(memberIndex);
  const TypeInfo& type = s.check(s.driver().type(typeName));
  Component* target = onObject ? &s.component(s.object(1), typeName) : nullptr;

  std::vector<Json> args;
  for (std::size_t i = memberIndex + 1; i < s.line.tokens.size(); ++i) args.push_back(s.value(i));
  s.run.lastResult = s.check(s.driver().call(type, target, opName, args));
  if (s.run.lastResult) {
    s.run.out() << s.run.file().string() << ":" << s.line.number << ": " << typeName << "." << opName << " returned "
                << formatJson(*s.run.lastResult) << "\n";
  }
}

void setField(ScenarioStep& s) {
  s.tokens(4);
  GameObject& target = s.object(1);
  const auto [typeName, fieldName] = s.member(2);
  Component& on = s.component(target, typeName);
  const FieldInfo& field = s.found(s.driver().field(on, typeName, fieldName));
  s.check(s.driver().writable(typeName, field));
  s.check(s.driver().write(on, typeName, field, s.value(3)));
}

void setActive(ScenarioStep& s) {
  s.tokens(3);
  s.object(1).setActive(s.flag(2));
}

void destroyObject(ScenarioStep& s) {
  s.tokens(2);
  s.engine().destroy(s.object(1));
}

void pressKey(ScenarioStep& s) {
  s.tokens(3);
  const std::string& action = s.word(1);
  const int code = keyCodeFromName(s.word(2));
  if (code < 0) s.stop("unknown key \"" + s.word(2) + "\"");
  if (action == "down") {
    s.engine().input().setKey(code, true);
  } else if (action == "up") {
    s.engine().input().setKey(code, false);
  } else if (action == "tap") {
    s.engine().input().setKey(code, true);
    s.run.keysToRelease.push_back(code);
  } else {
    s.stop("expected key down, key up or key tap");
  }
}

// The pointer (mouse or a finger) at X Y screen pixels from the bottom-left corner, y up:
// moved there, then pressed, released, or tapped (down for one frame) with Mouse0.
void movePointer(ScenarioStep& s) {
  s.tokens(4);
  const std::string& action = s.word(1);
  if (action != "move" && action != "down" && action != "up" && action != "tap") {
    s.stop("expected pointer move, pointer down, pointer up or pointer tap, then X Y");
  }
  Input& input = s.engine().input();
  const glm::vec2 at(s.number(2), s.number(3));
  input.moveMouse(at, at - input.mousePosition());
  if (action == "down" || action == "tap") input.setKey(KeyCode::Mouse0, true);
  if (action == "up") input.setKey(KeyCode::Mouse0, false);
  if (action == "tap") s.run.keysToRelease.push_back(KeyCode::Mouse0);
}

// A finger, named by any whole number, at X Y screen pixels from the bottom-left corner, y up,
// or on the centre of a UI object: it lands (down), moves, lifts (up), or lands and lifts before
// the next frame (tap, seen as landing in one frame and lifting in the next).
void touchScreen(ScenarioStep& s) {
  s.tokens(5);
  const std::string& action = s.word(1);
  if (action != "move" && action != "down" && action != "up" && action != "tap") {
    s.stop("expected touch down, touch move, touch up or touch tap, then the finger and X Y (or on PATH)");
  }
  const int finger = s.integer(2);
  glm::vec2 at;
  if (s.word(3) == "on") {
    const std::optional<UiRect> rect = screenRect(s.object(4), s.engine().screen());
    if (!rect) s.stop("\"" + s.word(4) + "\" lies in no canvas");
    at = rect->center();
  } else {
    at = {s.number(3), s.number(4)};
  }
  Input& input = s.engine().input();
  if (action == "down" || action == "tap") input.feedTouch(finger, TouchPhase::Began, at);
  if (action == "move") input.feedTouch(finger, TouchPhase::Moved, at);
  if (action == "up" || action == "tap") input.feedTouch(finger, TouchPhase::Ended, at);
}

void holdAxis(ScenarioStep& s) {
  s.tokens(3);
  if (!s.engine().input().holdAxis(s.word(1), s.number(2))) s.stop("unknown axis \"" + s.word(1) + "\"");
}

// `dump PATH`: the object and everything below it, each with its components and their fields'
// values, so that a scenario's writer sees what a path reaches and what to expect of it.
// An object after the first of its name among its siblings shows the index a path names it by.
void dumpObject(std::ostream& out, const GameObject& object, const std::string& step, int depth) {
  constexpr std::size_t kValueChars = 200;
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  out << indent << step << " (" << (object.activeSelf() ? "active" : "inactive")
      << (object.activeSelf() && !object.activeInHierarchy() ? ", hidden by a parent" : "") << ", tag "
      << quotedForMessage(object.tag()) << ", layer " << quotedForMessage(Layers::layerToName(object.layer())) << ")\n";
  for (const auto& component : object.components()) {
    out << indent << "  " << component->type().name << "\n";
    for (const FieldInfo& field : component->type().fields) {
      out << indent << "    " << field.name << (field.set ? "" : " (read only)") << ": "
          << shortenedForMessage(formatJson(field.get(*component)), kValueChars) << "\n";
    }
  }
  std::map<std::string_view, int> seen;
  for (const Transform* child : object.transform().children()) {
    const std::string& name = child->gameObject().name();
    const int index = seen[name]++;
    dumpObject(out, child->gameObject(), index == 0 ? name : name + "[" + std::to_string(index) + "]", depth + 1);
  }
}

void dump(ScenarioStep& s) {
  s.tokens(2);
  const GameObject& object = s.object(1);
  s.run.out() << s.run.file().string() << ":" << s.line.number << ": dump of " << quotedForMessage(object.path()) << "\n";
  dumpObject(s.run.out(), object, object.name(), 1);
}

void clearLog(ScenarioStep& s) {
  s.tokens(2);
  if (s.word(1) != "clear") s.stop("expected log clear");
  s.engine().log().clear();
}

constexpr ScenarioCommand commands[] = {
    {"scene", registerScene},
    {"load", loadScene},
    {"store", writeStore},
    {"pref", writePref},
    {"seed", seedRandom},
    {"timescale", setTimeScale},
    {"screen", setScreen},
    {"safearea", setSafeArea},
    {"dt", setFrameTime},
    {"frames", runFrames},
    {"wait", waitSeconds},
    {"call", callOperation},
    {"set", setField},
    {"activate", setActive},
    {"destroy", destroyObject},
    {"key", pressKey},
    {"pointer", movePointer},
    {"touch", touchScreen},
    {"axis", holdAxis},
    {"log", clearLog},
    {"dump", dump},
};

}  // namespace

ScenarioFamily coreFamily() { return {commands, {}}; }

}  // namespace esc
