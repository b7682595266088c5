/*
 * Checks when an audio source counts as playing, how one-shots are counted, and how its fields and
 * operations work by name. The tests act on the source directly or through the reflection helpers,
 * then read back its playing flag, its counts or the engine's log. Clips and mixers come from the
 * engine's assets, and text such as "clip:Coin" refers to the same assets by name.
 */
#include "platform/audio/AudioSource.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EngineContext.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
  // Calls an operation as a scenario or a scene event would, by name with JSON arguments.
  void call(std::string_view op, std::vector<Json> args) {
    // The overload is chosen from the arguments first and then invoked on the source. A failed
    // ASSERT here leaves only this helper, so the calling test goes on.
    EngineContext context(engine);
    const Result<const OpInfo*> chosen = source.type().chooseOp(op, args);
    ASSERT_TRUE(chosen.ok()) << chosen.error();
    const OpResult result = (*chosen)->invoke(&source, args, context);
    ASSERT_TRUE(result.ok()) << result.error();
  }

  // Returns the error text, which is empty when the value was accepted.
  std::string set(std::string_view field, const Json& value) {
    EngineContext context(engine);
    return source.type().field(field)->set(source, value, context).error();
  }

  // Looks through the log gathered since the engine was made, so it cannot tell which call logged
  // the error.
  bool hasError() {
    for (const LogLine& line : engine.log().lines()) {
      if (line.level == LogLevel::Error) return true;
    }
    return false;
  }

  // Built first, because the object, the source and both clips below are obtained from it.
  Engine engine;
  GameObject& object = engine.createObject("Speaker");
  AudioSource& source = object.addComponent<AudioSource>();
  AudioClip shot = engine.assets().clip("Shot");
  AudioClip coin = engine.assets().clip("Coin");
};

TEST_F(AudioSourceTest, PlaysFromPlayUntilStop) {
  source.setClip(shot);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  // Even a long frame does not end the sound; only Stop does in this test.
  engine.runFrame(60);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
  source.Play();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsItButSettingTheSameOneDoesNot) {
  source.setClip(shot);
  source.Play();
  // Asking the assets for "Shot" again gives a clip equal to the one already set, so playback goes
  // on. Setting Coin is a real change and stops it.
  source.setClip(engine.assets().clip("Shot"));
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(set("clip", "clip:Coin"), "");
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.clip(), coin);
}

TEST_F(AudioSourceTest, DisablingStopsAndADisabledSourcePlaysNothing) {
  source.setClip(shot);
  source.Play();
  source.setEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  source.PlayOneShot(coin);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.oneShotCount(coin), 0);
  EXPECT_TRUE(hasError());

  // The source is enabled again, so now only the inactive object keeps it from playing.
  source.setEnabled(true);
  object.setActive(false);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnlyWhenFirstEnabled) {
  GameObject& quiet = engine.createObject("Quiet");
  // The object is inactive before the source is added, so the clip and playOnAwake are in place
  // when it is first enabled. The second activation must not start it again.
  quiet.setActive(false);
  auto& music = quiet.addComponent<AudioSource>();
  music.setClip(shot);
  music.playOnAwake = true;
  EXPECT_FALSE(music.isPlaying());
  quiet.setActive(true);
  EXPECT_TRUE(music.isPlaying());
  quiet.setActive(false);
  quiet.setActive(true);
  EXPECT_FALSE(music.isPlaying());
}

// The volume does not matter to the count: two shots of one clip at different volumes count as 2.
// A clip never played and a null clip both count 0.
TEST_F(AudioSourceTest, CountsOneShotsPerClipWithoutPlayingTheSource) {
  source.PlayOneShot(shot);
  source.PlayOneShot(shot, 0.5f);
  source.PlayOneShot(coin);
  EXPECT_EQ(source.oneShotCount(shot), 2);
  EXPECT_EQ(source.oneShotCount(coin), 1);
  EXPECT_EQ(source.oneShotCount(engine.assets().clip("Jump")), 0);
  EXPECT_EQ(source.oneShotCount(nullptr), 0);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotWithoutAClipIsAnErrorAndNotCounted) {
  source.PlayOneShot(nullptr);
  EXPECT_TRUE(hasError());
  EXPECT_EQ(source.oneShotCount(nullptr), 0);
}

TEST_F(AudioSourceTest, OperationsByNameChooseTheOverloadByArguments) {
  // Both overloads must reach the same counter, so one call without a volume and one with 0.25
  // make 2.
  call("PlayOneShot", {"clip:Shot"});
  call("PlayOneShot", {"clip:Shot", 0.25});
  EXPECT_EQ(source.oneShotCount(shot), 2);
  EXPECT_EQ(set("clip", "clip:Coin"), "");
  call("Play", {});
  EXPECT_EQ(source.type().field("isPlaying")->get(source), Json(true));
  EXPECT_TRUE(source.type().field("isPlaying")->readOnly);
  call("Stop", {});
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OutputGroupReachesItsMixersParameters) {
  // The mixer, its parameter and the group are declared before the field is set, since a reference
  // to an undeclared group, such as Voices below, is an error.
  AudioMixer& mixer = engine.assets().declareMixer("Master");
  mixer.expose("Pitch", 1);
  engine.assets().declareGroup(mixer, "Shots");
  EXPECT_EQ(set("output", "mixer:Master/Shots"), "");
  ASSERT_NE(source.output, nullptr);
  EXPECT_TRUE(source.output->mixer->setFloat("Pitch", 0.5f));
  // Volume was never exposed on this mixer, so setting it reports false.
  EXPECT_FALSE(source.output->mixer->setFloat("Volume", 0));
  float pitch = 0;
  // Reading through the mixer found by name shows that the group leads to that same mixer and not
  // to a copy.
  ASSERT_TRUE(engine.assets().mixer("Master")->getFloat("Pitch", pitch));
  EXPECT_EQ(pitch, 0.5f);
  EXPECT_NE(set("output", "mixer:Master/Voices"), "");
}

}  // namespace
}  // namespace esc
