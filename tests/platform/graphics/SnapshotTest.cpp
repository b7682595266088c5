/*
 * Builds small scenes in an Engine, has buildSnapshot copy them into a RenderSnapshot and checks
 * the copied values: mesh placement, lights, the camera's view, sounds, and bodies between fixed
 * steps. Inactive objects and disabled components must leave no entry, and meshes come in
 * hierarchy order, so the tests can address them by index. The last test takes the whole path
 * instead: addPresentation hooks a presenter into the engine, and runFrame then hands it a
 * snapshot.
 */
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Presenter.h"
#include "platform/graphics/SnapshotBuilder.h"
#include "platform/kit/PostEffect.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

// Compares the components one by one, so a failure names the axis that is off.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// glm stores matrices by column, and the fourth column of a world matrix is its translation.
glm::vec3 origin(const glm::mat4& world) { return glm::vec3(world[3]); }

class SnapshotTest : public ::testing::Test {
protected:
  // Returns the renderer so that a caller can go on to change it, for example to disable it.
  MeshRenderer& mesh(GameObject& object, MeshShape shape, Color color, bool emissive = false) {
    auto& renderer = object.addComponent<MeshRenderer>();
    renderer.mesh = shape;
    renderer.color = color;
    renderer.emissive = emissive;
    return renderer;
  }

  Engine engine;
  // Some tests build into this one repeatedly and expect the newest state, not what an earlier
  // build left.
  RenderSnapshot snapshot;
};

TEST_F(SnapshotTest, MeshesInHierarchyOrderWithTheirWorldPlacement) {
  GameObject& base = engine.createObject("Base");
  base.transform().setLocalPosition({10, 0, 0});
  base.transform().setLocalEulerAngles({0, 90, 0});
  base.transform().setLocalScale({2, 2, 2});
  mesh(base, MeshShape::cube, Color::red());
  GameObject& arm = engine.createObject("Arm", &base.transform());
  arm.transform().setLocalPosition({0, 0, 1});
  mesh(arm, MeshShape::sphere, Color::green(), true);
  GameObject& hidden = engine.createObject("Hidden", &base.transform());
  mesh(hidden, MeshShape::plane, Color::blue());
  hidden.setActive(false);
  GameObject& underHidden = engine.createObject("UnderHidden", &hidden.transform());
  mesh(underHidden, MeshShape::plane, Color::blue());
  GameObject& off = engine.createObject("Off");
  mesh(off, MeshShape::capsule, Color::white()).setEnabled(false);
  GameObject& last = engine.createObject("Last");
  mesh(last, MeshShape::cylinder, Color::yellow());

  buildSnapshot(engine, snapshot);

  // Six meshes were made. The inactive object, its child (active itself, but under an inactive
  // parent) and the disabled renderer drop out, which leaves three.
  ASSERT_EQ(snapshot.meshes.size(), 3u);
  const MeshSnapshot& first = snapshot.meshes[0];
  EXPECT_EQ(first.shape, MeshShape::cube);
  EXPECT_EQ(first.color, Color::red());
  EXPECT_FALSE(first.emissive);
  expectNear(origin(first.world), {10, 0, 0});
  // The arm sits one unit along the base's forward axis, which the turn points along +x and
  // the scale doubles.
  const MeshSnapshot& second = snapshot.meshes[1];
  EXPECT_EQ(second.shape, MeshShape::sphere);
  EXPECT_TRUE(second.emissive);
  // Along x this is 10 + 2 * 1 = 12.
  expectNear(origin(second.world), {12, 0, 0});
  expectNear(origin(second.world), arm.transform().position());
  EXPECT_EQ(snapshot.meshes[2].shape, MeshShape::cylinder);
}

TEST_F(SnapshotTest, LightsShineAlongTheirForwardAxis) {
  GameObject& sun = engine.createObject("Sun");
  sun.transform().setEulerAngles({90, 0, 0});  // pitched down: shining straight down
  auto& light = sun.addComponent<Light>();
  light.color = {1, 0.9f, 0.8f, 1};
  light.intensity = 1.5f;
  light.shadows = false;

  buildSnapshot(engine, snapshot);

  ASSERT_EQ(snapshot.lights.size(), 1u);
  // Forward is +z before any turn, and a pitch of 90 degrees brings it to -y.
  expectNear(snapshot.lights[0].direction, {0, -1, 0});
  EXPECT_EQ(snapshot.lights[0].color, light.color);
  EXPECT_FLOAT_EQ(snapshot.lights[0].intensity, 1.5f);
  EXPECT_FALSE(snapshot.lights[0].shadows);
}

// The renderer's matrices must put a point on the pixel the HUD's projection names.
TEST_F(SnapshotTest, ViewAndProjectionAgreeWithTheCamerasScreenPoints) {
  // Both sides of the comparison depend on this size: the projection through its shape, 800 / 500
  // = 1.6, and the screen points through its pixels.
  engine.screen() = {800, 500};
  GameObject& eye = engine.createObject("Eye");
  eye.setTag("MainCamera");
  eye.transform().setPosition({1, 2, -3});
  eye.transform().setEulerAngles({20, 30, 0});
  auto& camera = eye.addComponent<Camera>();
  camera.fieldOfView = 50;
  camera.backgroundColor = Color::blue();
  camera.fogDensity = 0.01f;

  buildSnapshot(engine, snapshot);

  ASSERT_TRUE(snapshot.view.present);
  EXPECT_EQ(snapshot.width, 800);
  EXPECT_EQ(snapshot.view.background, Color::blue());
  EXPECT_FLOAT_EQ(snapshot.view.fogDensity, 0.01f);
  EXPECT_FALSE(snapshot.view.bloom);
  for (glm::vec3 world : {glm::vec3(4, 1, 5), glm::vec3(-2, 3, 8), glm::vec3(1, 2, 10)}) {
    const glm::vec4 clip = snapshot.view.projection * snapshot.view.view * glm::vec4(world, 1);
    // Dividing by w brings visible points into -1 to 1. The checks below map that to pixels: an x
    // of 0 becomes (0 + 1) / 2 * 800 = 400, the middle of the screen.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec3 expected = camera.worldToScreenPoint(world);
    EXPECT_NEAR((ndc.x + 1) / 2 * 800, expected.x, 0.01f);
    EXPECT_NEAR((ndc.y + 1) / 2 * 500, expected.y, 0.01f);
    // With a perspective projection w is the depth in front of the camera, which
    // worldToScreenPoint gives as its z.
    EXPECT_NEAR(clip.w, expected.z, 1e-4f);
  }
}

TEST_F(SnapshotTest, BloomFollowsTheCamerasPostEffect) {
  GameObject& eye = engine.createObject("Eye");
  eye.setTag("MainCamera");
  eye.addComponent<Camera>();
  auto& effect = eye.addComponent<PostEffect>();
  struct Case {
    bool enabled, bloom, drawn;
  };
  // Bloom is drawn only if the effect is enabled and its own flag is set. The first case turns it
  // on, so the later ones also show that a rebuild turns it off again.
  for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    effect.setEnabled(c.enabled);
    effect.bloom = c.bloom;
    buildSnapshot(engine, snapshot);
    EXPECT_EQ(snapshot.view.bloom, c.drawn) << "enabled " << c.enabled << " bloom " << c.bloom;
  }
}

TEST_F(SnapshotTest, WithoutAMainCameraOnlyTheBackgroundIsDrawn) {
  engine.createObject("Eye").addComponent<Camera>();  // not tagged
  buildSnapshot(engine, snapshot);
  EXPECT_FALSE(snapshot.view.present);
}

// The sound device follows sources by counts: it starts what is new since it last looked.
TEST_F(SnapshotTest, SoundsCarryTheirPlaysOneShotsAndTheMixersPitch) {
  AudioMixer& mixer = engine.assets().declareMixer("Weapons");
  // The source sets no pitch of its own here, so the 1.5 expected below reaches it from the mixer,
  // by way of the group it plays into.
  mixer.expose("Pitch", 1.5f);
  engine.assets().declareGroup(mixer, "Shots");
  GameObject& gun = engine.createObject("Gun");
  auto& source = gun.addComponent<AudioSource>();
  source.output = engine.assets().group("Weapons/Shots");
  source.volume = 0.5f;
  source.loop = true;
  source.setClip(engine.assets().clip("Hum"));
  source.Play();
  source.PlayOneShot(engine.assets().clip("Bang"));
  source.PlayOneShot(engine.assets().clip("Click"), 0.25f);
  GameObject& quiet = engine.createObject("Quiet");
  // A disabled source gives no entry, hence the single sound below.
  quiet.addComponent<AudioSource>().setEnabled(false);

  buildSnapshot(engine, snapshot);

  ASSERT_EQ(snapshot.sounds.size(), 1u);
  const SoundSnapshot& sound = snapshot.sounds[0];
  EXPECT_EQ(sound.source, source.id());
  EXPECT_EQ(sound.clip->name, "Hum");
  EXPECT_TRUE(sound.playing);
  EXPECT_TRUE(sound.loop);
  EXPECT_FLOAT_EQ(sound.volume, 0.5f);
  EXPECT_FLOAT_EQ(sound.pitch, 1.5f);
  // Play and PlayOneShot are counted apart: one play of the clip, two one-shots over it.
  EXPECT_EQ(sound.plays, 1u);
  EXPECT_EQ(sound.oneShots, 2u);
  EXPECT_EQ(sound.recentOneShots[0]->name, "Bang");
  EXPECT_EQ(sound.recentOneShots[1]->name, "Click");
  EXPECT_FLOAT_EQ(sound.recentOneShotVolumes[1], 0.25f);

  // More one-shots than are kept: the newest stay, each at its number's place.
  for (int i = 0; i < 10; ++i) source.PlayOneShot(engine.assets().clip("Shot" + std::to_string(i)));
  buildSnapshot(engine, snapshot);
  // The count goes on past what is kept: 2 from before and 10 more.
  EXPECT_EQ(snapshot.sounds[0].oneShots, 12u);
  // One-shot n, counted from zero, lies at n % keptOneShots. Bang is 0, Click 1 and Shot0 2, so
  // Shot9 is 11 and Shot2 is 4. Finding both means that at least the last eight are kept.
  EXPECT_EQ(snapshot.sounds[0].recentOneShots[11 % SoundSnapshot::keptOneShots]->name, "Shot9");
  EXPECT_EQ(snapshot.sounds[0].recentOneShots[4 % SoundSnapshot::keptOneShots]->name, "Shot2");
}

// A frame that ends halfway into the next fixed step draws a falling body halfway between its
// poses at the last two steps, and what it carries with it; a kinematic one where it is.
TEST_F(SnapshotTest, BodiesAreDrawnBetweenTheirLastTwoFixedSteps) {
  GameObject& ball = engine.createObject("Ball");
  ball.transform().setPosition({0, 10, 0});
  auto& body = ball.addComponent<Rigidbody>();
  mesh(ball, MeshShape::sphere, Color::white());
  // The mark has no body of its own, so it can only be drawn in the right place if the parent's
  // in-between pose is carried down to it.
  GameObject& mark = engine.createObject("Mark", &ball.transform());
  mark.transform().setLocalPosition({1, 0, 0});
  mesh(mark, MeshShape::cube, Color::red());
  GameObject& lift = engine.createObject("Lift");
  lift.transform().setPosition({5, 0, 0});
  lift.addComponent<Rigidbody>().isKinematic = true;
  mesh(lift, MeshShape::cube, Color::blue());

  engine.runFrame(0.03);  // one step of 0.02, and half of the next
  ASSERT_TRUE(body.hasStepped());
  EXPECT_NEAR(engine.time().fixedStepFraction(), 0.5f, 1e-4f);
  buildSnapshot(engine, snapshot);

  // stepStart() is the pose before the last step and the transform holds the one after it, so the
  // picture trails the simulation by half a step here.
  const glm::vec3 halfway = glm::mix(body.stepStart().position, ball.transform().position(), 0.5f);
  // If the ball had not moved, both poses would be the same and the checks below would prove
  // nothing.
  ASSERT_LT(ball.transform().position().y, 10.0f);
  // One short step from rest moves the ball very little, so the tolerance is far tighter than the
  // default.
  expectNear(origin(snapshot.meshes[0].world), halfway, 1e-6f);
  expectNear(origin(snapshot.meshes[1].world), halfway + glm::vec3(1, 0, 0), 1e-6f);
  expectNear(origin(snapshot.meshes[2].world), {5, 0, 0}, 1e-6f);
}

struct RecordingPresenter final : Presenter {
  void present(const RenderSnapshot& snapshot) override {
    ++frames;
    // Keeps the number rather than a reference, so the checks do not depend on how long the
    // snapshot lives.
    meshes = snapshot.meshes.size();
  }
  int frames = 0;
  std::size_t meshes = 0;
};

// Presentation comes after the frame's destructions, so an object destroyed this frame is
// already gone from the picture.
TEST(PresentationPhase, TheFramesSnapshotGoesToThePresenterAfterDestruction) {
  // Declared before the engine so that it is destroyed after it: the engine is given a reference
  // to this presenter.
  RecordingPresenter presenter;
  Engine engine;
  addPresentation(engine, presenter);
  GameObject& kept = engine.createObject("Kept");
  kept.addComponent<MeshRenderer>();
  GameObject& doomed = engine.createObject("Doomed");
  doomed.addComponent<MeshRenderer>();

  engine.runFrame(1.0 / 60);
  EXPECT_EQ(presenter.frames, 1);
  EXPECT_EQ(presenter.meshes, 2u);

  engine.destroy(doomed);
  engine.runFrame(1.0 / 60);
  EXPECT_EQ(presenter.frames, 2);
  EXPECT_EQ(presenter.meshes, 1u);
}

}  // namespace
}  // namespace esc
