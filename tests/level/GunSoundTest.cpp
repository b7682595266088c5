#include "level/LevelTypes.h"
#include "level/MyGunFireController.h"
#include "platform/PlatformTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace esc {
namespace {

// A scenario sees one shot at a time, and the spread of the pitches needs many: this fires the
// gun of the gun-sound scene over and over and looks at the mixer and at each sound copy.
class GunSoundTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerPlatformTypes();
    registerLevelTypes();
    ASSERT_EQ(engine.sceneFiles().add(std::string(ESCAPADE_TEST_DATA) + "/scenarios/level/gun-sound.json").error(), "");
    ASSERT_TRUE(engine.loadScene("GunSound"));
    ASSERT_EQ(engine.applyPendingLoad().error(), "");
    engine.runFrame(1.0 / 60);
    gun = engine.find("Gun")->getComponent<MyGunFireController>();
    mixer = engine.assets().mixer("Weapons");
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(mixer, nullptr);
  }

  struct Shot {
    float mixerPitch = 0;
    float copyPitch = 0;
  };

  Shot fire() {
    gun->AllowFiring(true);
    gun->FireWeapon();
    Shot shot;
    EXPECT_TRUE(mixer->getFloat("Pitch", shot.mixerPitch));
    const GameObject* copy = engine.activeScene().roots().back();
    EXPECT_EQ(copy->name(), "ShotSound");
    shot.copyPitch = copy->getComponent<AudioSource>()->pitch;
    return shot;
  }

  Engine engine;
  MyGunFireController* gun = nullptr;
  AudioMixer* mixer = nullptr;
};

TEST_F(GunSoundTest, MixerAndCopyPitchesAreDrawnApartWithinTheRangeAndReachBothEnds) {
  engine.random().seed(3);
  float lowest = 2;
  float highest = 0;
  int sameDraws = 0;
  for (int i = 0; i < 400; ++i) {
    const Shot shot = fire();
    for (float pitch : {shot.mixerPitch, shot.copyPitch}) {
      ASSERT_GE(pitch, 0.9f);
      ASSERT_LE(pitch, 1.1f);
      lowest = std::min(lowest, pitch);
      highest = std::max(highest, pitch);
    }
    if (shot.mixerPitch == shot.copyPitch) ++sameDraws;
  }
  EXPECT_EQ(sameDraws, 0);
  EXPECT_LT(lowest, 0.905f);
  EXPECT_GT(highest, 1.095f);
}

}  // namespace
}  // namespace esc
