#include "app/scenario/ScenarioRunner.h"

#include "app/GameSetup.h"
#include "app/scenario/JsonText.h"
#include "platform/core/Statics.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/EngineContext.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/SaveStore.h"
#include "platform/web/LoopbackServer.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

namespace esc {

const std::map<std::string, ScenarioRunner::Handler, std::less<>>& ScenarioRunner::commands() {
  static const std::map<std::string, Handler, std::less<>> table = {
      {"scene", &ScenarioRunner::sceneCommand},       {"load", &ScenarioRunner::loadCommand},
      {"store", &ScenarioRunner::storeCommand},       {"pref", &ScenarioRunner::prefCommand},
      {"seed", &ScenarioRunner::seedCommand},         {"timescale", &ScenarioRunner::timescaleCommand},
      {"screen", &ScenarioRunner::screenCommand},     {"dt", &ScenarioRunner::dtCommand},
      {"frames", &ScenarioRunner::framesCommand},     {"wait", &ScenarioRunner::waitCommand},
      {"call", &ScenarioRunner::callCommand},         {"set", &ScenarioRunner::setCommand},
      {"activate", &ScenarioRunner::activateCommand}, {"destroy", &ScenarioRunner::destroyCommand},
      {"key", &ScenarioRunner::keyCommand},           {"axis", &ScenarioRunner::axisCommand},
      {"log", &ScenarioRunner::logCommand},           {"expect", &ScenarioRunner::expectCommand},
      {"physics", &ScenarioRunner::physicsCommand},   {"ads", &ScenarioRunner::adsCommand},
      {"gameservices", &ScenarioRunner::gameServicesCommand},
      {"remoteconfig", &ScenarioRunner::remoteConfigCommand},
      {"http", &ScenarioRunner::httpCommand},         {"file", &ScenarioRunner::fileCommand},
  };
  return table;
}

ScenarioRunner::ScenarioRunner(std::ostream& out, std::optional<std::filesystem::path> dataFolder)
    : out_(out), dataFolder_(std::move(dataFolder)) {}

ScenarioRunner::~ScenarioRunner() = default;

bool ScenarioRunner::run(const std::filesystem::path& file, ScenarioTotals& totals) {
  file_ = file;
  totals_ = &totals;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    totals.error = file.string() + ": cannot read the scenario file";
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::vector<ScenarioLine> lines;
  if (std::string error = parseScenario(buffer.str(), lines); !error.empty()) {
    totals.error = file.string() + ": " + error;
    return false;
  }

  // A fresh process state for every file.
  Statics::resetAll();
  HostSettings settings;
  if (dataFolder_) settings.dataFolder = *dataFolder_;
  host_ = makeGameHost(settings);
  engine_ = &host_->engine();
  frameTime_ = 1.0 / 60;
  lastResult_.reset();
  keysToRelease_.clear();

  bool completed = true;
  try {
    for (const ScenarioLine& line : lines) execute(line);
  } catch (const Stop& stopped) {
    totals.error = stopped.message;
    completed = false;
  }
  engine_ = nullptr;
  host_.reset();
  http_.reset();
  httpAddress_.clear();
  Statics::resetAll();
  return completed;
}

void ScenarioRunner::execute(const ScenarioLine& written) {
  const ScenarioLine line = withAddresses(written);
  const std::string& name = line.tokens[0].text;
  auto it = commands().find(name);
  if (it == commands().end()) stop(line, "unknown command \"" + name + "\"");
  try {
    (this->*(it->second))(line);
  } catch (const Missing& missing) {
    stop(line, missing.message);
  }
}

void ScenarioRunner::runFrames(int count) {
  for (int i = 0; i < count; ++i) {
    engine_->runFrame(frameTime_);
    for (int code : keysToRelease_) engine_->input().setKey(code, false);
    keysToRelease_.clear();
  }
}

void ScenarioRunner::stop(const ScenarioLine& line, const std::string& message) const {
  throw Stop{file_.string() + ":" + std::to_string(line.number) + ": " + message};
}

void ScenarioRunner::expectation(const ScenarioLine& line, bool passed, const std::string& expected,
                                 const std::string& found) {
  if (passed) {
    ++totals_->passed;
    return;
  }
  ++totals_->failed;
  out_ << file_.string() << ":" << line.number << ": " << line.source << "\n"
       << "  expected: " << expected << "\n"
       << "  found:    " << found << "\n";
}

// ---------------------------------------------------------------- tokens

const Token& ScenarioRunner::token(const ScenarioLine& line, std::size_t index) const {
  if (index >= line.tokens.size()) stop(line, "missing argument " + std::to_string(index));
  return line.tokens[index];
}

Json ScenarioRunner::value(const ScenarioLine& line, std::size_t index) const {
  const Token& t = token(line, index);
  try {
    return Json::parse(t.raw);
  } catch (const Json::parse_error&) {
    stop(line, "not a value: " + t.raw);
  }
}

float ScenarioRunner::number(const ScenarioLine& line, std::size_t index) const {
  const Json v = value(line, index);
  if (!v.is_number()) stop(line, "expected a number, not " + token(line, index).raw);
  return v.get<float>();
}

int ScenarioRunner::integer(const ScenarioLine& line, std::size_t index) const {
  const Json v = value(line, index);
  if (!v.is_number_integer()) stop(line, "expected a whole number, not " + token(line, index).raw);
  return v.get<int>();
}

bool ScenarioRunner::flag(const ScenarioLine& line, std::size_t index) const {
  const std::string& text = token(line, index).text;
  if (text != "true" && text != "false") stop(line, "expected true or false, not " + text);
  return text == "true";
}

GameObject& ScenarioRunner::object(const ScenarioLine& line, std::size_t index) const {
  const std::string& path = token(line, index).text;
  GameObject* found = engine_->find(path);
  if (!found) throw Missing{"no object at \"" + path + "\""};
  return *found;
}

Component& ScenarioRunner::component(const ScenarioLine& line, GameObject& on, const std::string& typeName) const {
  const TypeInfo* type = TypeRegistry::global().find(typeName);
  if (!type || !type->isComponent) stop(line, "unknown component type \"" + typeName + "\"");
  Component* found = on.getComponent(*type);
  if (!found) throw Missing{"\"" + on.path() + "\" has no " + typeName};
  return *found;
}

std::pair<std::string, std::string> ScenarioRunner::member(const ScenarioLine& line, std::size_t index) const {
  const std::string& text = token(line, index).text;
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) stop(line, "expected Type.member, not " + text);
  return {text.substr(0, dot), text.substr(dot + 1)};
}

std::size_t ScenarioRunner::expectCount(const ScenarioLine& line, std::size_t count) const {
  if (line.tokens.size() != count) {
    stop(line, "expected " + std::to_string(count - 1) + " arguments, found " + std::to_string(line.tokens.size() - 1));
  }
  return count;
}

// ---------------------------------------------------------------- setup and time

void ScenarioRunner::sceneCommand(const ScenarioLine& line) {
  expectCount(line, 2);
  const std::filesystem::path path = file_.parent_path() / token(line, 1).text;
  SceneFile* registered = nullptr;
  if (std::string error = engine_->sceneFiles().add(path, &registered); !error.empty()) stop(line, error);
  if (std::string error = checkScene(*engine_, *registered); !error.empty()) stop(line, error);
}

void ScenarioRunner::loadCommand(const ScenarioLine& line) {
  expectCount(line, 2);
  const std::string& name = token(line, 1).text;
  if (!engine_->sceneFiles().find(name)) stop(line, "no scene \"" + name + "\" is registered");
  engine_->loadScene(name);
  if (std::string error = engine_->applyPendingLoad(); !error.empty()) stop(line, error);
  runFrames(1);
}

void ScenarioRunner::storeCommand(const ScenarioLine& line) {
  expectCount(line, 4);
  const std::string& kind = token(line, 1).text;
  const std::string& key = token(line, 2).text;
  if (kind == "int") {
    host_->saves().saveInt(key, integer(line, 3));
  } else if (kind == "float") {
    host_->saves().saveFloat(key, number(line, 3));
  } else {
    stop(line, "expected store int or store float");
  }
}

void ScenarioRunner::prefCommand(const ScenarioLine& line) {
  expectCount(line, 4);
  if (token(line, 1).text != "int") stop(line, "expected pref int KEY N");
  host_->prefs().setInt(token(line, 2).text, integer(line, 3));
}

void ScenarioRunner::seedCommand(const ScenarioLine& line) {
  expectCount(line, 2);
  engine_->random().seed(static_cast<std::uint32_t>(integer(line, 1)));
}

void ScenarioRunner::timescaleCommand(const ScenarioLine& line) {
  expectCount(line, 2);
  engine_->time().setTimeScale(number(line, 1));
}

void ScenarioRunner::screenCommand(const ScenarioLine& line) {
  expectCount(line, 3);
  const int width = integer(line, 1);
  const int height = integer(line, 2);
  if (width <= 0 || height <= 0) stop(line, "the screen needs a positive width and height");
  engine_->screen() = {width, height};
}

void ScenarioRunner::dtCommand(const ScenarioLine& line) {
  expectCount(line, 2);
  const float seconds = number(line, 1);
  if (!(seconds > 0)) stop(line, "a frame lasts more than 0 seconds");
  frameTime_ = seconds;
}

void ScenarioRunner::framesCommand(const ScenarioLine& line) {
  expectCount(line, 2);
  const int count = integer(line, 1);
  if (count < 0) stop(line, "a negative number of frames");
  runFrames(count);
}

void ScenarioRunner::waitCommand(const ScenarioLine& line) {
  expectCount(line, 2);
  const double seconds = number(line, 1);
  if (seconds < 0) stop(line, "a negative wait");
  // As many whole frames as it takes to reach the time, allowing for rounding in the division.
  const int count = static_cast<int>(std::ceil(seconds / frameTime_ - 1e-6));
  runFrames(count);
}

// ---------------------------------------------------------------- acting

void ScenarioRunner::callCommand(const ScenarioLine& line) {
  token(line, 1);
  // "call PATH Type.Op ..." when the second word names a type's member; else "call Type.Op ...".
  auto isMember = [&](std::size_t index) {
    if (index >= line.tokens.size() || line.tokens[index].quoted) return false;
    const std::string& text = line.tokens[index].text;
    const std::size_t dot = text.find('.');
    return dot != std::string::npos && TypeRegistry::global().find(text.substr(0, dot)) != nullptr;
  };
  const bool onObject = isMember(2);
  if (!onObject && !isMember(1)) stop(line, "expected call PATH Type.Operation or call Type.Operation");
  const std::size_t memberIndex = onObject ? 2 : 1;
  const auto [typeName, opName] = member(line, memberIndex);
  const TypeInfo& type = *TypeRegistry::global().find(typeName);
  Component* target = onObject ? &component(line, object(line, 1), typeName) : nullptr;

  std::vector<Json> args;
  for (std::size_t i = memberIndex + 1; i < line.tokens.size(); ++i) args.push_back(value(line, i));
  std::string error;
  const OpInfo* op = type.chooseOp(opName, args, error);
  if (!op) stop(line, error);
  if (!onObject && !op->isStatic) stop(line, typeName + "." + opName + " is not static: name the object it is called on");
  EngineContext context(*engine_);
  const OpResult result = op->invoke(target, args, context);
  if (!result.ok) stop(line, typeName + "." + opName + ": " + result.error);
  lastResult_ = result.hasValue ? std::optional<Json>(result.value) : std::nullopt;
  if (result.hasValue) out_ << file_.string() << ":" << line.number << ": " << typeName << "." << opName << " returned "
                            << formatJson(result.value) << "\n";
}

void ScenarioRunner::setCommand(const ScenarioLine& line) {
  expectCount(line, 4);
  GameObject& target = object(line, 1);
  const auto [typeName, fieldName] = member(line, 2);
  Component& on = component(line, target, typeName);
  const FieldInfo* field = on.type().field(fieldName);
  if (!field) stop(line, typeName + " has no field \"" + fieldName + "\"");
  if (!field->set) stop(line, typeName + "." + fieldName + " is read only");
  EngineContext context(*engine_);
  if (std::string error = field->set(on, value(line, 3), context); !error.empty()) stop(line, typeName + "." + fieldName + ": " + error);
}

void ScenarioRunner::activateCommand(const ScenarioLine& line) {
  expectCount(line, 3);
  object(line, 1).setActive(flag(line, 2));
}

void ScenarioRunner::destroyCommand(const ScenarioLine& line) {
  expectCount(line, 2);
  engine_->destroy(object(line, 1));
}

void ScenarioRunner::keyCommand(const ScenarioLine& line) {
  expectCount(line, 3);
  const std::string& action = token(line, 1).text;
  const int code = keyCodeFromName(token(line, 2).text);
  if (code < 0) stop(line, "unknown key \"" + token(line, 2).text + "\"");
  if (action == "down") {
    engine_->input().setKey(code, true);
  } else if (action == "up") {
    engine_->input().setKey(code, false);
  } else if (action == "tap") {
    engine_->input().setKey(code, true);
    keysToRelease_.push_back(code);
  } else {
    stop(line, "expected key down, key up or key tap");
  }
}

void ScenarioRunner::axisCommand(const ScenarioLine& line) {
  expectCount(line, 3);
  if (!engine_->input().holdAxis(token(line, 1).text, number(line, 2))) stop(line, "unknown axis \"" + token(line, 1).text + "\"");
}

void ScenarioRunner::logCommand(const ScenarioLine& line) {
  expectCount(line, 2);
  if (token(line, 1).text != "clear") stop(line, "expected log clear");
  engine_->log().clear();
}

void ScenarioRunner::expectCommand(const ScenarioLine& line) {
  const std::string& what = token(line, 1).text;
  auto it = expectations().find(what);
  if (it == expectations().end()) stop(line, "unknown expectation \"" + what + "\"");
  try {
    (this->*(it->second))(line);
  } catch (const Missing& missing) {
    // Every expectation that can miss names its PATH third: what it expects follows.
    std::string expected;
    for (std::size_t i = 3; i < line.tokens.size(); ++i) expected += (i > 3 ? " " : "") + line.tokens[i].raw;
    expectation(line, false, expected, missing.message);
  }
}

}  // namespace esc
