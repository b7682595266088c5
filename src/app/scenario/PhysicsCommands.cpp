/*
 * Sets gravity through the `physics` command and checks a body's force, torque and velocity or a
 * mixer's parameter. The three body checks read token 2 as the Rigidbody's object and share
 * expectVector, which reads the expected vector from token 3 and reports the comparison.
 */
#include "app/scenario/JsonText.h"
#include "app/scenario/ScenarioCommand.h"
#include "app/scenario/ScenarioStep.h"
#include "platform/core/Format.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Codec.h"

namespace esc {

namespace {

std::string describeVector(const glm::vec3& v) { return formatJson(Codec<glm::vec3>::write(v)); }

// Compares the vector at token 3 with what was found.
void expectVector(ScenarioStep& s, const glm::vec3& found) {
  const glm::vec3 expected = s.vector(3);
  s.expect(valueEquals(found, expected), describeVector(expected), describeVector(found));
}

void setGravity(ScenarioStep& s) {
  s.tokens(3);
  // Token 1 is a subcommand, so the vector sits at token 2, one place earlier than in the
  // expectations.
  if (s.word(1) != "gravity") s.stop("expected physics gravity [x, y, z]");
  PhysicsWorld::of(s.engine()).setGravity(s.vector(2));
}

void expectForce(ScenarioStep& s) {
  s.tokens(4);
  expectVector(s, s.component<Rigidbody>(2).lastStepForce());
}

void expectTorque(ScenarioStep& s) {
  s.tokens(4);
  expectVector(s, s.component<Rigidbody>(2).lastStepTorque());
}

void expectVelocity(ScenarioStep& s) {
  s.tokens(4);
  expectVector(s, s.component<Rigidbody>(2).velocity);
}

void expectMixer(ScenarioStep& s) {
  s.tokens(5);
  const std::string& name = s.word(2);
  const std::string& param = s.word(3);
  const float expected = s.number(4);
  // An undeclared mixer or unexposed parameter stops the step, so a misspelt name never shows up
  // as a wrong value.
  const AudioMixer* mixer = s.engine().assets().mixer(name);
  if (!mixer) s.stop("no mixer \"" + name + "\" is declared");
  float found = 0;
  if (!mixer->getFloat(param, found)) s.stop("the mixer \"" + name + "\" exposes no \"" + param + "\"");
  s.expect(approxEqual(found, expected), formatFloat(expected), formatFloat(found));
}

constexpr ScenarioCommand commands[] = {
    {"physics", setGravity},
};

constexpr ScenarioCommand expectations[] = {
    {"force", expectForce},
    {"torque", expectTorque},
    {"velocity", expectVelocity},
    {"mixer", expectMixer},
};

}  // namespace

// Both spans view static tables, so they outlive the returned family.
ScenarioFamily physicsFamily() { return {commands, expectations}; }

}  // namespace esc
