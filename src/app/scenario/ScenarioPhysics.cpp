/*
 * Carries out the scenario lines that set gravity and that check forces, torques, velocities and
 * mixer parameters. Each handler first checks the token count, then reads its arguments by fixed
 * position, fetches the live value from a component or the engine, and hands the verdict to
 * expectation with both values as text. The vector checks share expectVector, so they compare and
 * report alike.
 */
#include "app/scenario/JsonText.h"
#include "app/scenario/ScenarioRunner.h"
#include "platform/core/Format.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Codec.h"

namespace esc {

namespace {

std::string describeVector(const glm::vec3& v) { return formatJson(Codec<glm::vec3>::write(v)); }

}  // namespace

Rigidbody& ScenarioRunner::rigidbody(const ScenarioLine& line, std::size_t index) const {
  return static_cast<Rigidbody&>(component(line, object(line, index), std::string(Rigidbody::typeName)));
}

glm::vec3 ScenarioRunner::vector(const ScenarioLine& line, std::size_t index) const {
  const Json v = value(line, index);
  // The shape is checked before the elements are read below, so a value that is no vector stops
  // with the token as written.
  if (Codec<glm::vec3>::match(v) == noMatch) stop(line, "expected [x, y, z], not " + token(line, index).raw);
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

void ScenarioRunner::expectVector(const ScenarioLine& line, const glm::vec3& found) {
  // The vector is at index 3 because the line reads: expect, the name of the check, the object,
  // then [x, y, z].
  const glm::vec3 expected = vector(line, 3);
  expectation(line, valueEquals(found, expected), describeVector(expected), describeVector(found));
}

void ScenarioRunner::physicsCommand(const ScenarioLine& line) {
  expectCount(line, 3);
  if (token(line, 1).text != "gravity") stop(line, "expected physics gravity [x, y, z]");
  engine_->physics().setGravity(vector(line, 2));
}

void ScenarioRunner::expectForce(const ScenarioLine& line) {
  expectCount(line, 4);
  expectVector(line, rigidbody(line, 2).lastStepForce());
}

void ScenarioRunner::expectTorque(const ScenarioLine& line) {
  expectCount(line, 4);
  expectVector(line, rigidbody(line, 2).lastStepTorque());
}

void ScenarioRunner::expectVelocity(const ScenarioLine& line) {
  expectCount(line, 4);
  expectVector(line, rigidbody(line, 2).velocity);
}

void ScenarioRunner::expectMixer(const ScenarioLine& line) {
  expectCount(line, 5);
  const std::string& name = token(line, 2).text;
  const std::string& param = token(line, 3).text;
  const float expected = number(line, 4);
  const AudioMixer* mixer = engine_->assets().mixer(name);
  // The call to getFloat below dereferences mixer, so this code relies on stop not returning.
  if (!mixer) stop(line, "no mixer \"" + name + "\" is declared");
  float found = 0;
  // An unknown parameter stops the line rather than being compared as the 0 that found starts
  // with.
  if (!mixer->getFloat(param, found)) stop(line, "the mixer \"" + name + "\" exposes no \"" + param + "\"");
  expectation(line, approxEqual(found, expected), formatFloat(expected), formatFloat(found));
}

}  // namespace esc
