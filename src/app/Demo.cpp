/*
 * Plays a scripted run through the game's menu, one level and the shop, and prints what the game
 * shows after each action. runDemo starts a local web server and a game host pointed at it, then
 * hands both to a DemoPlayer. The player acts through SceneDriver, by button clicks and named
 * component calls, lets frames or seconds pass, and reads labels, saves and component state back
 * for the timeline. Steps share one host and one running engine, so each starts from the scene,
 * saves and clock the previous one left. A step that returns false ends the run and makes the exit
 * code 1.
 */
#include "app/Demo.h"

#include "app/DemoNarration.h"
#include "app/DemoWebsite.h"
#include "app/GameSetup.h"
#include "app/driver/SceneDriver.h"
#include "level/Door.h"
#include "hud/CompassWaypointUI.h"
#include "hud/MissionPanelManager.h"
#include "hud/WaypointMarkerUI.h"
#include "level/MyPipesManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/Format.h"
#include "platform/core/Statics.h"
#include "platform/kit/FirstPersonCamera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "platform/services/AdsService.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "services/MyIapManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <vector>

namespace esc {

namespace {

// Drives the game as a player would, through buttons and scene events, and narrates. What it
// says happened is read back from the game; what it writes itself is what the player does.
class DemoPlayer : DemoNarration {
public:
  // driver_ can be built from engine_ because the base class, which holds engine_, is constructed
  // before the members.
  DemoPlayer(std::ostream& out, std::ostream& errors, Host& host, const DemoWebsite& website)
      : DemoNarration(out, errors, host.engine()), host_(host), driver_(engine_), website_(website) {}

  bool run();

private:
  // What a lookup found missing, said as such rather than replaced by a guess.
  static std::string missing(const std::string& why) { return "[not found: " + why + "]"; }
  // Turns a lookup into text for the timeline, so a missing object shows up in the printed line
  // and the run goes on. Callers name T explicitly, since a lambda cannot be deduced as a
  // std::function.
  template <class T>
  std::string readOr(const Result<T&>& found, const std::function<std::string(const T&)>& read) {
    return found ? read(*found) : missing(found.error());
  }

  std::string text(const std::string& path) {
    return readOr<TextLabel>(driver_.component<TextLabel>(path), [](const TextLabel& l) { return "\"" + l.text() + "\""; });
  }

  // False both for an object that is inactive, itself or through a parent, and for one that cannot
  // be found. Where that difference matters, as for removed waypoint markers, the code asks
  // driver_.find instead.
  bool shown(const std::string& path) {
    Result<GameObject&> object = driver_.find(path);
    return object && object->activeInHierarchy();
  }

  // The game's own components are called by name, as its buttons and scene events call them.
  bool call(const std::string& path, const std::string& typeName, const std::string& op, const std::vector<Json>& args = {}) {
    // The outer Result tells whether the call could be made; the optional value inside it is not
    // used here.
    Result<std::optional<Json>> called = driver_.call(path, typeName, op, args);
    if (!called) {
      // A failed call is reported at once, so callers may ignore the returned bool. Those that
      // check it are the clicks that open the shop, the leaderboards and the level, because the
      // rest of their step depends on them.
      fail("cannot call " + typeName + "." + op + " on \"" + path + "\": " + called.error());
      return false;
    }
    return true;
  }

  bool click(const std::string& path) { return call(path, "Button", "Click"); }

  // Asks for the stored kind first, so that a key without a value is reported as not saved yet
  // rather than as the default 0 passed to the load calls.
  std::string saved(const std::string& key) {
    SaveStore& saves = host_.saves();
    switch (saves.kindOf(key)) {
      case SaveStore::StoredKind::Int:
        return key + " = " + std::to_string(saves.loadInt(key, 0));
      case SaveStore::StoredKind::Float:
        return key + " = " + formatFloat(saves.loadFloat(key, 0));
      case SaveStore::StoredKind::None:
        break;
    }
    return key + " not saved yet";
  }

  std::string position(const std::string& path) {
    return readOr<GameObject>(driver_.find(path), [](const GameObject& o) {
      const glm::vec3 p = o.transform().position();
      return "(" + formatFloat(p.x) + ", " + formatFloat(p.y) + ", " + formatFloat(p.z) + ")";
    });
  }

  // The texts of the mission panel's rows, in order.
  std::string missionRows() {
    // A missing container gives the "not found" text, while a container without any labelled row
    // gives "none". Rows without a TextLabel are skipped and leave no stray comma.
    Result<GameObject&> rows = driver_.find("HUD/Missions/Tasks");
    if (!rows) return missing(rows.error());
    std::string out;
    for (Transform* row : rows->transform().children()) {
      if (TextLabel* label = row->gameObject().getComponentInChildren<TextLabel>()) {
        out += (out.empty() ? "" : ", ") + std::string("\"") + label->text() + "\"";
      }
    }
    return out.empty() ? "none" : out;
  }

  std::string fadeAlpha() {
    return readOr<CanvasGroup>(driver_.component<CanvasGroup>("HUD/Fade"),
                               [](const CanvasGroup& layer) { return formatFloat(layer.alpha()); });
  }

  // An interstitial on screen is read out and closed, as the player would.
  void closeInterstitial() {
    AdsService& ads = host_.ads();
    // Does nothing unless an interstitial is up, so it can be called after any wait that might
    // have brought one. The check also has to come before adOnScreen() is dereferenced, and the
    // title is read before close() takes the ad away.
    if (ads.showing() != AdsService::Showing::Interstitial) return;
    detail("an interstitial house ad covers the screen: \"" + ads.adOnScreen()->title + "\"; the player closes it");
    ads.close();
  }

  // The more-games list as the player sees it.
  std::string moreGames() {
    // Builds one item per entry, such as "Some Game" (icon 64x64). The size is printed because it
    // shows that a picture really arrived; an entry without an Image or without a sprite reads
    // "icon none", which is how a failed download becomes visible.
    Result<GameObject&> entries = driver_.find("Canvas/MoreGames/Entries");
    if (!entries) return missing(entries.error());
    std::string out;
    for (Transform* entry : entries->transform().children()) {
      const TextLabel* title = entry->gameObject().getComponentInChildren<TextLabel>();
      const Image* icon = entry->gameObject().getComponentInChildren<Image>();
      out += (out.empty() ? "" : ", ") + std::string("\"") + (title ? title->text() : "[no title label]") + "\" (icon " +
             (icon && icon->sprite ? std::to_string(icon->sprite->width) + "x" + std::to_string(icon->sprite->height)
                                   : std::string("none")) + ")";
    }
    return out.empty() ? "no entries" : out;
  }

  bool openMenu();
  bool menuServices();
  bool visitShop();
  bool openLeaderboards();
  bool playLevel();
  bool visitMechanics();
  bool followWaypoint();
  void describeWaypoint();
  bool useHudEffects();
  bool failAndContinue(int attempt);
  bool finishLevel();
  bool goHome();

  Host& host_;
  SceneDriver driver_;
  const DemoWebsite& website_;
};

// Prints the menu as it stands right after opening, before the configuration wait in menuServices,
// so the leaderboard button's state can be compared between the two steps.
bool DemoPlayer::openMenu() {
  if (!openScene("MainMenu")) return false;
  say("The main menu opens (scene \"" + engine_.activeScene().name() + "\").");
  detail("title " + text("Canvas/Title") + ", lives " + text("Canvas/Counters/Lives") + ", coins " +
         text("Canvas/Counters/Coins"));
  detail(std::string("leaderboard button ") + (shown("Canvas/LeaderboardButton") ? "shown" : "hidden") +
         ", frame-rate cap " + std::to_string(engine_.time().targetFrameRate()) + ", time scale " +
         formatFloat(engine_.time().timeScale()));
  detail("saved: " + saved("LIFES") + ", " + saved("MYCOINS"));
  showLog();
  return true;
}

bool DemoPlayer::menuServices() {
  // Time has to pass before anything is read, because the fetch count, the flags and the
  // downloaded icons below are results of requests made while frames run.
  seconds(0.5);
  const RemoteConfigService& config = host_.remoteConfig();
  say("Half a second on, the game has fetched its configuration " + std::to_string(config.fetches()) + " time(s).");
  detail(std::string("configuration: isPassedReview ") + (config.getBool("isPassedReview") ? "true" : "false") +
         ", IsShowMoreGames " + (config.getBool("IsShowMoreGames") ? "true" : "false"));
  detail("The demo's web server leaves out the icon of \"" + website_.gameWithoutIcon() +
         "\" on purpose (its address answers 404), to show what the game does with a failed download.");
  detail(std::string("leaderboard button ") + (shown("Canvas/LeaderboardButton") ? "shown" : "hidden") +
         ", more-games list " + (shown("Canvas/MoreGames") ? "shown" : "hidden") + ": " + moreGames());
  showLog();
  return true;
}

// Expects the main menu scene and a player without lives, which is why run() puts it last, after
// the refused continue and goHome. It tries pack 2 first, then earns coins by videos until pack 1
// is affordable, and buys it.
bool DemoPlayer::visitShop() {
  say("Out of lives, the player opens the shop.");
  if (!click("Canvas/ShopButton")) return false;
  frames(1);
  detail("pack 1 " + text("Canvas/Shop/Pack1/Reward") + " for " + text("Canvas/Shop/Pack1/Price") + ", pack 2 " +
         text("Canvas/Shop/Pack2/Reward") + " for " + text("Canvas/Shop/Pack2/Price") + "; coins " +
         text("Canvas/Shop/Coins") + ", lives " + text("Canvas/Shop/Lives"));
  // Price and coins are read before the click, so the line states what the player saw when
  // pressing.
  say("The player presses pack 2, priced " + text("Canvas/Shop/Pack2/Price") + ", with " + text("Canvas/Shop/Coins") +
      " coins.");
  // Whether the purchase went through is not assumed: the coins, the lives and the number of
  // failure sounds printed below tell.
  click("Canvas/Shop/Pack2");
  frames(1);
  Result<AudioSource&> sound = driver_.component<AudioSource>("Audio/Sound");
  // Counts how often the shop's AudioSource has played one clip as a one-shot. It is the count so
  // far, not the count since the last click.
  auto played = [&](const char* clip) {
    return sound ? std::to_string(sound->oneShotCount(engine_.assets().clip(clip))) : missing(sound.error());
  };
  detail("coins " + text("Canvas/Shop/Coins") + ", lives " + text("Canvas/Shop/Lives") + "; the failure sound has played " +
         played("Failed") + " time(s)");

  Result<MyIapManager&> shop = driver_.component<MyIapManager>("Canvas/Shop");
  // The price list is indexed with 0 below, so an empty list must stop the step here.
  if (!shop || shop->LifesPrices.empty()) {
    fail("the shop sells no lives");
    return false;
  }
  const float price = shop->LifesPrices[0];
  // The saved coin balance decides when to stop, not the number of videos. Passes 0 to 9 make ten
  // attempts; if the tenth pays enough, the loop condition ends the loop before the limit is
  // tested. A pass that finds no video ready also uses up an attempt.
  for (int tries = 0; host_.saves().loadInt("MYCOINS", 0) < price; ++tries) {
    if (tries == 10) {
      fail("the rewarded videos never paid enough for pack 1");
      return false;
    }
    seconds(1.2);  // the next house ad finishes loading
    say("The player watches a rewarded video for coins.");
    click("Canvas/Shop/WatchCoins");
    frames(1);
    const AdsService& ads = host_.ads();
    // Pressing the button does not guarantee a video, so the ad's title is read only once a
    // rewarded one is on screen.
    if (ads.showing() != AdsService::Showing::Rewarded) {
      detail("no video is ready yet");
      continue;
    }
    detail("a rewarded house ad plays: \"" + ads.adOnScreen()->title + "\"");
    seconds(5);
    // The demo ends the video itself after five seconds, passing true for watched to the end. The
    // frame after it comes before the coins are read back.
    host_.ads().finish(true);
    frames(1);
    detail("watched to the end: coins " + text("Canvas/Shop/Coins") + ", the coins sound has played " +
           played("CoinsPurchased") + " time(s)");
  }
  say("With " + text("Canvas/Shop/Coins") + " coins the player buys pack 1, priced " + text("Canvas/Shop/Pack1/Price") + ".");
  click("Canvas/Shop/Pack1");
  frames(1);
  detail("lives " + text("Canvas/Shop/Lives") + ", coins " + text("Canvas/Shop/Coins") + "; saved: " + saved("LIFES") +
         ", " + saved("MYCOINS"));
  click("Canvas/Shop/CloseButton");
  frames(1);
  showLog();
  return true;
}

// Works from the main menu. run() calls it after finishLevel, so the list of submissions is read
// after a level has been completed.
bool DemoPlayer::openLeaderboards() {
  say("The player presses the leaderboard button.");
  if (!click("Canvas/LeaderboardButton")) return false;
  seconds(0.3);
  GameServicesClient& services = host_.gameServices();
  std::string sent;
  for (const ScoreSubmission& submission : services.submissions()) {
    sent += (sent.empty() ? "" : ", ") + submission.board + "=" + std::to_string(submission.score);
  }
  detail("scores submitted so far: " + sent);
  detail(std::string("the leaderboards screen ") + (services.leaderboardsOnScreen() ? "opens:" : "stays shut"));
  for (const std::string& line : services.leaderboardsScreen()) detail("  " + line);
  // Closed again before returning, because the next step in run() presses Start in the same menu.
  services.closeLeaderboards();
  showLog();
  return true;
}

// Starts from the main menu and ends inside the level at stage 2 with the bridge checkpoint set.
// It returns false if Start cannot be pressed or the level does not load; later failed calls are
// reported but do not stop it.
bool DemoPlayer::playLevel() {
  say("The player presses Start.");
  if (!click("Canvas/StartButton")) return false;
  frames(2);
  // The steps that follow look up objects of this scene by path, so going on in another scene
  // would yield nothing but missing objects.
  if (engine_.activeScene().name() != "TheGame") {
    fail("the level did not load");
    showLog();
    return false;
  }
  say("The level opens (scene \"" + engine_.activeScene().name() + "\", build index " +
      std::to_string(engine_.activeScene().buildIndex()) + ").");
  seconds(0.3);
  // An ad may have come up with the level. It is closed before the level's labels are read and
  // play begins.
  closeInterstitial();
  detail("lives " + text("Canvas/Lives") + ", coins " + text("Canvas/Coins") + ", timer " + text("Canvas/Timer") +
         ", stage " + text("Canvas/Stage"));
  if (Result<FirstPersonCamera&> camera = driver_.component<FirstPersonCamera>("Player/Camera")) {
    detail("camera turn speed " + formatFloat(camera->rotationSpeed) + "; saved: " + saved("SensitivitySlider"));
  }
  detail(std::string("HUD: mission panel ") + (shown("HUD/Missions") ? "shown" : "hidden") + ", health bar " +
         (shown("HUD/Health") ? "shown" : "hidden"));
  showLog();

  say("A trigger at the start asks the HUD for the missions panel.");
  call("HUD", "TrelvoHudManager", "ShowMissions");
  seconds(1.5);
  detail(std::string("mission panel ") + (shown("HUD/Missions") ? "shown" : "hidden") + ", mission " +
         readOr<MissionPanelManager>(driver_.component<MissionPanelManager>("HUD/Missions"),
                                     [](const MissionPanelManager& m) { return "\"" + m.LastMissionName + "\""; }) +
         ", rows: " + missionRows());
  call("HUD", "TrelvoHudManager", "CreateHealthBar", {Json{{"health", 100}, {"maxHealth", 100}}});
  seconds(0.5);
  Result<Slider&> bar = driver_.component<Slider>("HUD/Health/Bar");
  detail(std::string("health bar ") + (shown("HUD/Health") ? "shown" : "hidden") + " at " +
         (bar ? formatFloat(bar->value()) : missing(bar.error())) + ", label " + text("HUD/Health/Bar/Text"));
  showLog();

  // Twenty seconds of play pass first, so the timer text printed at the bridge is read well into
  // the level.
  seconds(20);
  say("The player crosses the bridge: the game is told stage 2 and the bridge checkpoint.");
  call("GameManager", "MyGameManager", "SetCurrentStage", {2});
  // failAndContinue later prints the player's position as being back at the checkpoint, so this
  // call has to come before the first fall.
  call("GameManager", "MyGameManager", "SetLastCheckPoint", {"@Checkpoints/Bridge"});
  frames(1);
  detail("stage " + text("Canvas/Stage") + ", timer " + text("Canvas/Timer") + ", saved: " + saved("MaxStage"));
  call("HUD", "TrelvoHudManager", "CreatePrimaryNotification", {"Stage 2", "The bridge"});
  frames(2);
  detail("HUD notification: " + text("HUD/Primary/Top") + " / " + text("HUD/Primary/Bottom"));
  showLog();
  return true;
}

bool DemoPlayer::visitMechanics() {
  say("On the way the player switches the conveyor's forward force on, at 200.");
  // The force gets half a second to act before the crate's speed along z is printed, and is
  // switched off again so that it does not go on pushing during the later steps.
  call("Conveyor/Zone", "MyAddForce", "ActivateForwardForce", {200});
  seconds(0.5);
  if (Result<Rigidbody&> crate = driver_.component<Rigidbody>("Conveyor/Crate")) {
    char speed[128];
    std::snprintf(speed, sizeof speed, "half a second later the crate moves forward at %.1f units per second",
                  static_cast<double>(crate->velocity.z));
    detail(speed);
  } else {
    detail("crate " + missing(crate.error()));
  }
  call("Conveyor/Zone", "MyAddForce", "DisableForces");

  say("The player picks up the school's key and walks to its doors.");
  call("School", "MyTeacherSchoolManager", "HasKey");
  // The walk is replaced by setting the position directly. One frame then runs before the door and
  // the key icon are read.
  if (Result<GameObject&> player = driver_.find("Player")) player->transform().setPosition({0, 5, 82});
  frames(1);
  Result<Door&> door = driver_.component<Door>("School/DoorLeft");
  detail(std::string("key icon ") + (shown("Canvas/KeyIcon") ? "shown" : "hidden") + ", doors " +
         (door && door->isOpen() ? "open" : "shut"));

  say("In the pipe room the player carries a pipe from the pile and sets it down.");
  call("PipeRoom", "MyPipesManager", "TakeOnePipes");
  frames(1);
  Result<MyPipesManager&> pipes = driver_.component<MyPipesManager>("PipeRoom");
  detail(std::string("pipe in hand ") + (shown("Player/Hands/HeldPipe") ? "yes" : "no") + ", drop button " +
         (shown("Canvas/DropPipe") ? "shown" : "hidden") + ", pipes left in the pile " +
         (pipes ? std::to_string(pipes->remainPipes) : missing(pipes.error())));
  click("Canvas/DropPipe");
  frames(1);
  detail(std::string("placed pipe PipeRoom/Placed/Pipe4 ") + (shown("PipeRoom/Placed/Pipe4") ? "shown" : "hidden") +
         ", pipe in hand " + (shown("Player/Hands/HeldPipe") ? "yes" : "no"));
  // Besides leaving the pipe room, this fixes where followWaypoint takes place: it measures its
  // target from the camera under Player.
  if (Result<GameObject&> player = driver_.find("Player")) player->transform().setPosition({0, 5, 96});
  showLog();
  return true;
}

// What a player sees of the waypoint: the screen marker's mode and place, its labels, and the
// compass marker against the strip.
void DemoPlayer::describeWaypoint() {
  Result<Camera&> camera = driver_.component<Camera>("Player/Camera");
  const std::string heading =
      camera ? formatFloat(std::round(camera->transform().eulerAngles().y)) : missing(camera.error());
  Result<WaypointMarkerUI&> marker = driver_.component<WaypointMarkerUI>("HUD/Waypoints/WaypointMarker");
  Result<RectTransform&> compass = driver_.component<RectTransform>("HUD/Compass/Bar/CompassMarker");
  Result<RectTransform&> strip = driver_.component<RectTransform>("HUD/Compass/Bar/Strip1");
  // All three parts are needed for the line below. If several are missing, the first in the order
  // marker, compass marker, strip is named.
  if (!marker || !compass || !strip) {
    detail("heading " + heading + ": " + missing(!marker ? marker.error() : !compass ? compass.error() : strip.error()));
    return;
  }
  const glm::vec3 at = marker->transform().position();
  const bool onScreen = shown("HUD/Waypoints/WaypointMarker/Image");
  std::string arrow;
  // The arrow's angle matters only while the marker's image is hidden, and offScreenParent may be
  // null, in which case the angle is left out.
  if (!onScreen && marker->offScreenParent) {
    arrow = ", arrow turned " + formatFloat(std::round(marker->offScreenParent->eulerAngles().z)) + " degrees";
  }
  detail("heading " + heading + ": marker " + (onScreen ? "on screen" : "at the edge") + " at (" +
         formatFloat(std::round(at.x)) + ", " + formatFloat(std::round(at.y)) + ")" + arrow + ", title " +
         (shown("HUD/Waypoints/WaypointMarker/Title") ? text("HUD/Waypoints/WaypointMarker/Title") : "hidden") +
         ", distance " +
         (shown("HUD/Waypoints/WaypointMarker/Distance") ? text("HUD/Waypoints/WaypointMarker/Distance") : "hidden") +
         "; compass marker at x " + formatFloat(std::round(compass->anchoredPosition.x)) + ", strip at " +
         formatFloat(std::round(strip->anchoredPosition.x)));
}

// The player stands still and turns right with the mouse, a quarter turn, then back.
bool DemoPlayer::followWaypoint() {
  Result<Camera&> camera = driver_.component<Camera>("Player/Camera");
  Result<FirstPersonCamera&> look = driver_.component<FirstPersonCamera>("Player/Camera");
  if (!camera || !look) {
    fail("the level has no player camera");
    return false;
  }
  say("A trigger on the road asks the HUD for the compass and a waypoint \"Windmill\" 20 m ahead of the player.");
  const glm::vec3 eye = camera->transform().position();
  // The height is dropped before normalizing, so the waypoint lies level with the eye at the full
  // distance however the camera is tilted. A forward of (0, -0.6, 0.8) becomes (0, 0, 0.8), then
  // (0, 0, 1), and the target is 20 units along z. The camera must not look straight up or down,
  // as that leaves no direction to normalize.
  glm::vec3 ahead = camera->transform().forward();
  ahead.y = 0;
  const glm::vec3 target = eye + glm::normalize(ahead) * 20.0f;
  call("HUD", "TrelvoHudManager", "ShowCompass", {true});
  call("HUD", "TrelvoHudManager", "CreateWaypoint",
       {Json{{"Title", "Windmill"}, {"onScreenImage", "sprite:WaypointDiamond"}}, Json::array({target.x, target.y, target.z})});
  frames(2);
  describeWaypoint();

  say("The player turns right with the mouse, 30 degrees at a time.");
  const float degreesPerFrame = 2;
  Input& input = engine_.input();
  for (int step = 0; step < 3; ++step) {
    // Dividing by rotationSpeed cancels the camera's own factor, so each frame turns 2 degrees
    // whatever the sensitivity. At a speed of 4 the axis is held at 0.5. Fifteen frames make 30
    // degrees, and three steps make 90.
    input.holdAxis("Mouse X", degreesPerFrame / look->rotationSpeed);
    frames(15);
    // The turn is stopped and one more frame is run before describing, so the markers are read
    // with the camera at rest.
    input.holdAxis("Mouse X", 0);
    frames(1);
    describeWaypoint();
  }
  say("The player turns back to face it.");
  input.holdAxis("Mouse X", -degreesPerFrame / look->rotationSpeed);
  // 45 frames at 2 degrees undo the 90 degrees turned above. Changing the step count, the 15
  // frames or the speed per frame means changing this number too.
  frames(45);
  // Gives the axis back instead of leaving it held at a value, since the later steps share the
  // same input.
  input.releaseAxis("Mouse X");
  frames(1);
  describeWaypoint();

  say("Leaving the trigger asks the HUD to hide the compass and remove the waypoints.");
  call("HUD", "TrelvoHudManager", "ShowCompass", {false});
  call("HUD", "TrelvoHudManager", "RemoveAllWaypoints");
  frames(2);
  detail(std::string("compass ") + (shown("HUD/Compass") ? "shown" : "hidden") + ", waypoint markers left " +
         (driver_.find("HUD/Waypoints/WaypointMarker") ? "some" : "none"));
  showLog();
  return true;
}

bool DemoPlayer::useHudEffects() {
  say("The player takes a gun (crosshair 1), then shoots and hits.");
  call("HUD", "TrelvoHudManager", "CreateCrossHair", {1});
  frames(1);
  // Looks the animator up anew at each use and returns its state as quoted JSON text, or the "not
  // found" text if the crosshair is missing.
  auto crosshairState = [&] {
    Result<Animator&> animator = driver_.component<Animator>("HUD/Crosshair/Holder/CrosshairCross");
    return animator ? Json(animator->state()).dump() : missing(animator.error());
  };
  detail("crosshair " + crosshairState());
  call("HUD", "TrelvoHudManager", "ShootEffectCrossHair");
  frames(1);
  detail("crosshair " + crosshairState());
  call("HUD", "TrelvoHudManager", "HitEfectCrossHair");
  frames(1);
  detail("crosshair " + crosshairState());

  say("A skill pop-up \"Progress\" is made at 0 of 100, and 35 is added to it.");
  call("HUD", "TrelvoHudManager", "CreateSkillBar", {Json{{"Title", "Progress"}, {"progressValue", 0}, {"maxValue", 100}}});
  call("HUD", "TrelvoHudManager", "AddValueSkillProgress", {"Progress", 35});
  Result<Slider&> bar = driver_.component<Slider>("HUD/Skill/Bar");
  const double shownAt = engine_.time().time();
  // Measures elapsed game time instead of adding up the requested waits, as those are played in
  // whole frames. Rounding to hundredths turns 1.4967 into 1.5.
  auto since = [&] { return formatFloat(static_cast<float>(std::round((engine_.time().time() - shownAt) * 100) / 100)); };
  // The waits add up: the readings fall at about 0, 0.6 and 1.5 seconds after the pop-up was made,
  // which shows the bar on its way to the new value. The 2.6 seconds after the loop bring the last
  // look to about 4.1.
  for (double wait : {0.0, 0.6, 0.9}) {
    seconds(wait);
    detail("after " + since() + " s of game time: " + text("HUD/Skill/Title") + " " + text("HUD/Skill/Description") +
           ", bar at " + (bar ? formatFloat(std::round(bar->value() * 10) / 10) : missing(bar.error())));
  }
  seconds(2.6);
  detail("after " + since() + " s of game time the skill panel is " + (shown("HUD/Skill") ? "shown" : "hidden"));

  say("By the jump pad a tooltip shows the space key's icon.");
  call("HUD", "TrelvoHudManager", "ShowInputTooltipText", {"", KeyCode::Space, " Press to Jump"});
  frames(1);
  Result<RectTransform&> shadow = driver_.component<RectTransform>("HUD/Tooltip/Shadow");
  detail("tooltip " + text("HUD/Tooltip/Text") + ", shadow " +
         (shadow ? formatFloat(std::round(shadow->sizeDelta.x)) + " by " + formatFloat(std::round(shadow->sizeDelta.y)) +
                       " pixels"
                 : missing(shadow.error())));
  call("HUD", "TrelvoHudManager", "HideInputTooltip");
  seconds(1.1);
  detail(std::string("a second after leaving the pad the tooltip is ") + (shown("HUD/Tooltip") ? "shown" : "hidden"));
  showLog();
  return true;
}

// One fall and one press of Continue. The number is used in the narration alone. A refused
// continue is an expected outcome, told from an accepted one by the retry menu, so the method
// returns true in both cases.
bool DemoPlayer::failAndContinue(int attempt) {
  seconds(15);
  say("The player falls off the rooftops (fall " + std::to_string(attempt) + ").");
  call("HUD", "TrelvoHudManager", "ShowDamageEffect");
  call("HUD", "TrelvoHudManager", "AddHealth", {-25});
  // Event 0 stands for the fall, and the retry menu is read right after it; finishLevel uses event
  // 1 for reaching the end.
  call("GameManager", "DelayedEvents", "RunEvent", {0});
  frames(1);
  detail(std::string("retry menu ") + (shown("Canvas/RetryMenu") ? "shown" : "hidden") + ", time scale " +
         formatFloat(engine_.time().timeScale()) + ", timer " + text("Canvas/Timer"));
  Result<Animator&> effect = driver_.component<Animator>("HUD/ScreenEffect");
  detail("HUD: damage flash " + (effect ? Json(effect->state()).dump() : missing(effect.error())) +
         ", health label " + text("HUD/Health/Bar/Text"));
  say("The player presses Continue.");
  click("Canvas/RetryMenu/ContinueButton");
  seconds(0.3);
  closeInterstitial();
  detail("lives " + text("Canvas/Lives") + ", saved: " + saved("LIFES"));
  // A menu that is still shown means the continue was refused. The number of failure sounds is
  // printed then, and the player's position and the health bar otherwise.
  if (shown("Canvas/RetryMenu")) {
    Result<AudioSource&> sfx = driver_.component<AudioSource>("Sfx");
    detail("the retry menu is still shown, the failure sound has played " +
           (sfx ? std::to_string(sfx->oneShotCount(engine_.assets().clip("Failed"))) : missing(sfx.error())) + " time(s)");
  } else {
    detail("player back at the checkpoint " + position("Player") + ", retry menu hidden, time scale " +
           formatFloat(engine_.time().timeScale()));
    seconds(1);
    detail("HUD: the health bar reads " + text("HUD/Health/Bar/Text"));
  }
  showLog();
  return true;
}

// Ends in the main menu through goHome, which openLeaderboards and the second playLevel in run()
// both rely on.
bool DemoPlayer::finishLevel() {
  seconds(40);
  say("The player reaches the rooftop: the game is told stage 3, then that the level is finished.");
  call("GameManager", "MyGameManager", "SetCurrentStage", {3});
  call("Timer", "MyTimerManager", "GameFinished");
  call("GameManager", "DelayedEvents", "RunEvent", {1});
  seconds(1.5);
  detail("timer " + text("Canvas/Timer") + ", finish panel " + (shown("Canvas/FinishPanel") ? "shown" : "hidden") +
         ": " + text("Canvas/FinishPanel/BestTime"));
  detail("saved: " + saved("BestTimeScore") + ", " + saved("MaxStage"));
  showLog();
  return goHome();
}

// Shared by the finished level and by the refused third continue, so it must work from a running
// game as well as from a paused one.
bool DemoPlayer::goHome() {
  say("The player goes home: the HUD is asked to fade to black over 0.5 s.");
  // Comes before the fade because the game's clock may still be stopped by the retry menu.
  call("GameManager", "MyGameManager", "UnpauseGame", {1});
  call("HUD", "TrelvoHudManager", "FadeInToBlack", {0.5});
  // Reads the 0.5 second fade twice: halfway at 0.25, and at 0.55 when it should have run out. The
  // scene change follows after that, behind the black layer.
  seconds(0.25);
  detail("fade layer alpha " + fadeAlpha());
  seconds(0.3);
  detail("fade layer alpha " + fadeAlpha());
  call("GameManager", "MyGameManager", "GoHome");
  frames(2);
  say("Back in the main menu (scene \"" + engine_.activeScene().name() + "\").");
  detail("lives " + text("Canvas/Counters/Lives") + ", coins " + text("Canvas/Counters/Coins") + ", time scale " +
         formatFloat(engine_.time().timeScale()));
  // The fade layer is cleared from within the menu scene, so this needs the HUD to have outlived
  // the scene change; the line below prints whether it did.
  call("HUD", "TrelvoHudManager", "FadeOut", {0.5});
  seconds(0.6);
  detail(std::string("HUD ") + (driver_.find("HUD") ? "still loaded" : "gone") + ", fade layer alpha " + fadeAlpha());
  showLog();
  return true;
}

bool DemoPlayer::run() {
  out_ << "Escapade: the typical road through one level, played headless\n"
          "Each step shows real time (the frames played so far) and game time (the game's own clock,\n"
          "which stands still while the game is paused); \"game log:\" lines are the game's own log.\n\n";
  // The || chain runs the steps in this order and stops at the first that returns false. The order
  // matters: the level steps need the scene playLevel opened, and openLeaderboards needs the menu
  // that finishLevel returns to.
  if (!openMenu() || !menuServices() || !playLevel() || !visitMechanics() || !followWaypoint() || !useHudEffects() ||
      !failAndContinue(1) || !finishLevel() || !openLeaderboards()) {
    return false;
  }
  // A second try: two falls spend the two lives left, the third continue is refused.
  out_ << "\n";
  if (!playLevel()) return false;
  for (int fall = 1; fall <= 3; ++fall) {
    if (!failAndContinue(fall)) return false;
  }
  // Out of lives, the player earns coins in the shop and buys more.
  return goHome() && visitShop();
}

}  // namespace

int runDemo(std::ostream& out, std::ostream& errors, const std::optional<std::filesystem::path>& dataFolder) {
  // Static state outlives a single run, so it is reset before a new host is built, in case the
  // same process has already played a game.
  Statics::resetAll();
  Result<std::unique_ptr<DemoWebsite>> started = DemoWebsite::start();
  if (!started) {
    errors << "demo: " << started.error() << "\n";
    return 1;
  }
  // Declared before the host, so it is destroyed after it and the server stays up for as long as
  // the host can send requests.
  std::unique_ptr<DemoWebsite> website = std::move(*started);
  HostSettings settings;
  // Without a folder the default in HostSettings stays in force.
  if (dataFolder) settings.dataFolder = *dataFolder;
  settings.services = ServiceMode::Local;
  std::unique_ptr<Host> host = makeGameHost(settings);
  // The address is known once the server has started, and must be set before run() opens the main
  // menu, where the configuration is fetched.
  host->remoteConfig().setUrl(website->configUrl());
  DemoPlayer player(out, errors, *host, *website);
  const bool completed = player.run();
  out << (completed ? "\nThe road is complete.\n" : "\nThe demo stopped early.\n");
  return completed ? 0 : 1;
}

}  // namespace esc
