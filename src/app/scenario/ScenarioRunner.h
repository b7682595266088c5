#pragma once

#include "app/scenario/ScenarioLine.h"
#include "platform/reflect/Json.h"
#include "platform/host/Host.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace esc {

class LoopbackServer;
class Rigidbody;

struct ScenarioTotals {
  int passed = 0;
  int failed = 0;
  std::string error;  // set when a file could not be read, parsed or loaded: the run stops
};

// Runs scenario files headless: each from a fresh state of the whole process, line by line,
// printing every failed expectation to `out`.
class ScenarioRunner {
public:
  ScenarioRunner(std::ostream& out, std::optional<std::filesystem::path> dataFolder);
  ~ScenarioRunner();

  // Adds this file's counts to `totals`; sets totals.error and returns false when it had to stop.
  bool run(const std::filesystem::path& file, ScenarioTotals& totals);

private:
  struct Stop {
    std::string message;
  };
  // An object, component or field that a line names is not there: an expectation fails on it,
  // any other command stops.
  struct Missing {
    std::string message;
  };
  using Handler = void (ScenarioRunner::*)(const ScenarioLine&);

  void execute(const ScenarioLine& line);
  void runFrames(int count);
  [[noreturn]] void stop(const ScenarioLine& line, const std::string& message) const;
  void expectation(const ScenarioLine& line, bool passed, const std::string& expected, const std::string& found);

  // Helpers that read a line's tokens; each stops the run with a clear message when a token is off.
  const Token& token(const ScenarioLine& line, std::size_t index) const;
  Json value(const ScenarioLine& line, std::size_t index) const;
  float number(const ScenarioLine& line, std::size_t index) const;
  int integer(const ScenarioLine& line, std::size_t index) const;
  bool flag(const ScenarioLine& line, std::size_t index) const;
  GameObject& object(const ScenarioLine& line, std::size_t index) const;
  Component& component(const ScenarioLine& line, GameObject& object, const std::string& typeName) const;
  // "Type.member" split in two.
  std::pair<std::string, std::string> member(const ScenarioLine& line, std::size_t index) const;
  std::size_t expectCount(const ScenarioLine& line, std::size_t count) const;

  // Setup, time and acting.
  void sceneCommand(const ScenarioLine& line);
  void loadCommand(const ScenarioLine& line);
  void storeCommand(const ScenarioLine& line);
  void prefCommand(const ScenarioLine& line);
  void seedCommand(const ScenarioLine& line);
  void timescaleCommand(const ScenarioLine& line);
  void screenCommand(const ScenarioLine& line);
  void dtCommand(const ScenarioLine& line);
  void framesCommand(const ScenarioLine& line);
  void waitCommand(const ScenarioLine& line);
  void callCommand(const ScenarioLine& line);
  void setCommand(const ScenarioLine& line);
  void activateCommand(const ScenarioLine& line);
  void destroyCommand(const ScenarioLine& line);
  void keyCommand(const ScenarioLine& line);
  void axisCommand(const ScenarioLine& line);
  void logCommand(const ScenarioLine& line);
  void expectCommand(const ScenarioLine& line);

  // Expectations (in ScenarioExpectations.cpp).
  void expectResult(const ScenarioLine& line);
  void expectText(const ScenarioLine& line);
  void expectActive(const ScenarioLine& line);
  void expectShown(const ScenarioLine& line);
  void expectExists(const ScenarioLine& line);
  void expectChildren(const ScenarioLine& line);
  void expectField(const ScenarioLine& line);
  void expectStore(const ScenarioLine& line);
  void expectPref(const ScenarioLine& line);
  void expectLog(const ScenarioLine& line);
  void expectNoLog(const ScenarioLine& line);
  void expectLogCount(const ScenarioLine& line);
  void expectAnim(const ScenarioLine& line);
  void expectOneShot(const ScenarioLine& line);
  void expectPlaying(const ScenarioLine& line);
  void expectTimescale(const ScenarioLine& line);
  void expectFramerate(const ScenarioLine& line);
  void expectScene(const ScenarioLine& line);
  void expectUrl(const ScenarioLine& line);
  void expectPosition(const ScenarioLine& line);

  // Physics (in ScenarioPhysics.cpp).
  void physicsCommand(const ScenarioLine& line);
  void expectForce(const ScenarioLine& line);
  void expectTorque(const ScenarioLine& line);
  void expectVelocity(const ScenarioLine& line);
  void expectMixer(const ScenarioLine& line);
  Rigidbody& rigidbody(const ScenarioLine& line, std::size_t index) const;
  glm::vec3 vector(const ScenarioLine& line, std::size_t index) const;
  // Compares the vector at token 3 with what was found.
  void expectVector(const ScenarioLine& line, const glm::vec3& found);

  // Services (in ScenarioServices.cpp).
  void adsCommand(const ScenarioLine& line);
  void gameServicesCommand(const ScenarioLine& line);
  void remoteConfigCommand(const ScenarioLine& line);
  void httpCommand(const ScenarioLine& line);
  void fileCommand(const ScenarioLine& line);
  void expectAds(const ScenarioLine& line);
  void expectSubmissions(const ScenarioLine& line);
  void expectLeaderboards(const ScenarioLine& line);
  void expectFetches(const ScenarioLine& line);
  void expectFetchScore(const ScenarioLine& line);
  void expectFile(const ScenarioLine& line);
  void expectSprite(const ScenarioLine& line);
  // The line with ${HTTP} replaced by the loopback server's address, once one serves.
  ScenarioLine withAddresses(const ScenarioLine& line) const;

  static const std::map<std::string, Handler, std::less<>>& commands();
  static const std::map<std::string, Handler, std::less<>>& expectations();

  std::ostream& out_;
  std::optional<std::filesystem::path> dataFolder_;
  std::filesystem::path file_;
  std::unique_ptr<Host> host_;
  Engine* engine_ = nullptr;
  double frameTime_ = 1.0 / 60;
  std::optional<Json> lastResult_;
  std::vector<int> keysToRelease_;
  ScenarioTotals* totals_ = nullptr;
  std::unique_ptr<LoopbackServer> http_;
  std::string httpAddress_;  // what ${HTTP} stands for; empty before `http serve`
};

}  // namespace esc
