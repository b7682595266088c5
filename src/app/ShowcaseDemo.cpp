/*
 * Drives the HUD showcase headless and prints what its panels show. The walk opens the scene
 * through a menu button clicked by the scene driver, then moves, turns and clicks purely by
 * feeding the engine's input and running frames. After each action it reads the panels into keyed
 * lines and prints the difference from the lines of the previous reading, which the walk keeps
 * between calls. The menu step has to succeed first, because it finds the player and confirms the
 * HUD that the later steps dereference unchecked.
 */
#include "app/ShowcaseDemo.h"

#include "app/DemoNarration.h"
#include "app/GameSetup.h"
#include "app/driver/SceneDriver.h"
#include "hud/CompassPanelManager.h"
#include "hud/CrossHairManager.h"
#include "hud/CrosshairGraphics.h"
#include "hud/ExampleButtonInterface.h"
#include "hud/ExamplePlayerController.h"
#include "hud/ExampleTrigger.h"
#include "hud/HealthBarManager.h"
#include "hud/InputTooltipManager.h"
#include "hud/MissionPanelManager.h"
#include "hud/MissionTask.h"
#include "hud/PickupNotificationManager.h"
#include "hud/PickupNotificationText.h"
#include "hud/PrimaryNotificationPanel.h"
#include "hud/ScreenEffectPanelManager.h"
#include "hud/SecondaryNotificationManager.h"
#include "hud/SkillPanelManager.h"
#include "hud/SkillProgressProperties.h"
#include "hud/TaskData.h"
#include "hud/TrelvoHudManager.h"
#include "hud/WaypointMarkerUI.h"
#include "hud/WaypointPanelManager.h"
#include "hud/WaypointWorldMarker.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/Format.h"
#include "platform/core/Statics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Codec.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace esc {

namespace {

constexpr float degreesPerRadian = 57.29578f;
// Clicks given to a skill bar button, so that its progress is seen to build up; other buttons get
// one.
constexpr int skillPresses = 3;

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

std::string labelText(const Ref<TextLabel>& label) { return label ? inQuotes(label->text()) : "(no label)"; }

// Accepts null, so callers can pass a panel reference straight from the HUD. A panel that is
// active itself but sits under an inactive parent counts as hidden.
bool shown(const Component* panel) { return panel && panel->gameObject().activeInHierarchy(); }

std::string enumName(TaskProgressType type) { return Codec<TaskProgressType>::write(type).get<std::string>(); }

// Walks the example player through the showcase as a player would, by the input axes and the
// mouse, and narrates what the HUD shows, read from the HUD's own panels.
class ShowcaseWalk : DemoNarration {
public:
  // The base is initialised before the members, so engine_ is ready when the driver takes it. The
  // host must outlive the walk.
  ShowcaseWalk(std::ostream& out, std::ostream& errors, Host& host)
      : DemoNarration(out, errors, host.engine()), driver_(engine_) {}

  bool run();

private:
  bool openFromMenu();
  // Valid only after openFromMenu has found the player.
  glm::vec3 playerPosition() const { return player_->transform().position(); }
  // Holds an axis until the player has passed `target` along x or z, then lets go.
  void walkUntil(const char* axis, float direction, int component, float target);
  void turnTo(const glm::vec3& point);
  void click();
  void visit(ExampleTrigger& volume);
  void pressButtons(const ExampleTrigger& volume);
  // What each HUD panel on screen shows, one line per panel, keyed by the panel.
  std::vector<std::pair<std::string, std::string>> readHud() const;
  // The lines that changed since the last time, and the panels that went.
  void describeHud();

  SceneDriver driver_;
  // Null until openFromMenu succeeds.
  ExamplePlayerController* player_ = nullptr;
  // The lines of the last describeHud call, as panel key and text; the next call compares against
  // them.
  std::vector<std::pair<std::string, std::string>> hudShown_;
};

bool ShowcaseWalk::openFromMenu() {
  if (!openScene("MainMenu")) return false;
  say("The main menu opens; the player presses the HUD showcase button.");
  // The outer result says whether the click could be made at all; the optional inside is the
  // operation's own return value, which is not needed here.
  if (Result<std::optional<Json>> clicked = driver_.call("Canvas/ShowcaseButton", "Button", "Click", {}); !clicked) {
    fail(clicked.error());
    return false;
  }
  // Gives the scene change time to happen before the player is looked up in the new scene.
  frames(2);
  player_ = engine_.findObjectOfType<ExamplePlayerController>();
  // Later steps use the player and the HUD instance without testing them, so both are established
  // here.
  if (engine_.activeScene().name() != "HudShowcase" || !player_ || !TrelvoHudManager::instance()) {
    fail("the showcase did not open with its player and HUD");
    return false;
  }
  say("The showcase opens (scene \"HudShowcase\", build index " + std::to_string(engine_.activeScene().buildIndex()) +
      "), the pointer " + (engine_.input().pointerLocked() ? "locked" : "free") + ".");
  describeHud();
  showLog();
  return true;
}

// Component 0 is x and 2 is z. Multiplying by the direction makes one test serve both ways:
// walking at -1 from 10 to 6 gives (10 - 6) * -1 = -4, so the walk goes on, and at 5.9 it gives
// 0.1, so it stops.
void ShowcaseWalk::walkUntil(const char* axis, float direction, int component, float target) {
  Input& input = engine_.input();
  input.holdAxis(axis, direction);
  // 1800 frames bound the walk when the target is never reached; the caller is not told which way
  // the loop ended.
  constexpr int longestWalk = 60 * 30;
  for (int frame = 0; frame < longestWalk && (playerPosition()[component] - target) * direction < 0; ++frame) {
    frames(1);
    // The stall test waits for the first frames to pass, since a body starting from rest would
    // otherwise look blocked at once. Without a body the walk relies on the position and the frame
    // limit.
    const Rigidbody* body = player_->rb.get();
    // Against a desk the player stops short of the target: far enough in.
    if (frame > 10 && body && std::abs(body->velocity[component]) < 0.01f) break;
  }
  // The axis stays held until it is set back, and the extra frame lets the game see it released
  // before anything else is fed in.
  input.holdAxis(axis, 0);
  frames(1);
}

// The yaw that faces the point, put in as one frame of pointer motion, as a hand on the mouse.
void ShowcaseWalk::turnTo(const glm::vec3& point) {
  const Camera* eye = player_->cam.get();
  if (!eye) return;
  const glm::vec3 to = point - eye->transform().position();
  // With x first and z second, yaw 0 looks along +z and 90 along +x: an offset of (1, 0, 1) gives
  // 45 degrees. Height plays no part, so the pitch is left as it is.
  const float yaw = std::atan2(to.x, to.z) * degreesPerRadian;
  Input& input = engine_.input();
  // Dividing by the sensitivity turns degrees into axis units: a difference of 90 at sensitivity 2
  // is fed as 45.
  input.holdAxis("Mouse X", (yaw - player_->y) / player_->sensitivity);
  frames(1);
  // Left in place, the motion would be applied again on the next frame.
  input.holdAxis("Mouse X", 0);
}

void ShowcaseWalk::click() {
  // Press and release are both fed before a frame runs, so the button is already up again during
  // the two frames that follow.
  engine_.input().setKey(KeyCode::Mouse0, true);
  engine_.input().setKey(KeyCode::Mouse0, false);
  frames(2);
}

void ShowcaseWalk::visit(ExampleTrigger& volume) {
  const glm::vec3 centre = volume.transform().position();
  const std::string name = volume.gameObject().name();
  const std::string type = Codec<TriggerType>::write(volume.type).get<std::string>();
  const float x = playerPosition().x;
  say("The player walks along the row to the " + name + " volume (" + type + ").");
  // Sideways first, then forward into the volume. If the player already stands at the centre's x,
  // the direction is -1 but the loop ends before its first step.
  walkUntil("Horizontal", centre.x > x ? 1.0f : -1.0f, 0, centre.x);
  walkUntil("Vertical", 1, 2, centre.z);
  say("Inside the " + name + " volume:");
  // Lets the panels triggered by entering settle before they are read.
  seconds(1);
  describeHud();
  showLog();
  // Done while the player still stands inside, before the walk back out.
  pressButtons(volume);
  say("The player walks back out of the " + name + " volume.");
  // Back to z = 0, the lane from which the next volume is approached.
  walkUntil("Vertical", -1, 2, 0);
  // walkUntil measures world x and z, which the Horizontal and Vertical axes match when the player
  // faces +z.
  turnTo(playerPosition() + glm::vec3(0, 0, 1));
  // Panels that close on leaving get time to go, so that describeHud can report them as gone.
  seconds(1.5);
  describeHud();
  showLog();
}

void ShowcaseWalk::pressButtons(const ExampleTrigger& volume) {
  // A volume without buttons gives an empty list, and the player merely faces forward again.
  std::vector<ExampleButtonInterface*> buttons =
      volume.gameObject().getComponentsInChildren<ExampleButtonInterface>();
  for (ExampleButtonInterface* button : buttons) {
    const int presses = button->type().name == "ExampleButtonSkillBar" ? skillPresses : 1;
    say("The player looks at the button " + inQuotes(button->gameObject().name()) + " and clicks" +
        (presses > 1 ? " " + std::to_string(presses) + " times." : "."));
    turnTo(button->transform().position());
    for (int i = 0; i < presses; ++i) click();
    // Read before the wait below, so this is the state right after the last click and not the one
    // the button settles into.
    const Animator* anim = button->anim.get();
    detail("the button plays " + (anim ? inQuotes(anim->state()) : std::string("nothing")));
    seconds(1.2);
    describeHud();
    showLog();
  }
  // Faces +z again, since visit walks backwards out of the volume next.
  turnTo(playerPosition() + glm::vec3(0, 0, 1));
}

// Every HUD panel on screen, as the player would read it.
std::vector<std::pair<std::string, std::string>> ShowcaseWalk::readHud() const {
  // Dereferenced unchecked: openFromMenu has already made sure that the HUD exists.
  const TrelvoHudManager& hud = *TrelvoHudManager::instance();
  std::vector<std::pair<std::string, std::string>> lines;
  if (MissionPanelManager* panel = hud.missionPanelManager.get(); shown(panel)) {
    std::string rows;
    for (const MissionTask* row : panel->gameObject().getComponentsInChildren<MissionTask>()) {
      // Rows with no task are skipped; if none remain, the line says so instead of ending in
      // nothing.
      if (!row->taskData) continue;
      rows += (rows.empty() ? "" : ", ") + inQuotes(row->taskData->taskText) + " " + enumName(row->taskData->progressType);
    }
    lines.emplace_back("mission", "mission " + inQuotes(panel->LastMissionName) + ": " + (rows.empty() ? "(no rows)" : rows));
  }
  if (SkillPanelManager* panel = hud.skillPanelManager.get(); shown(panel)) {
    // Rounded so that small movements of the bar do not count as a change: 33.2 and 33.4 both read
    // as 33.
    lines.emplace_back("skill", "skill " + labelText(panel->titleText) + " " + labelText(panel->descText) + ", bar at " +
                    (panel->ProgressBar ? formatFloat(std::round(panel->ProgressBar->value())) : "?"));
  }
  // Not tested with shown: the records are listed even while the skill panel is hidden, so they do
  // not turn up as gone when it closes.
  if (const SkillPanelManager* panel = hud.skillPanelManager.get()) {
    for (const auto& [title, record] : panel->SkillProgressDatas) {
      lines.emplace_back("skill record " + title, "skill record " + inQuotes(title) + " at " + formatFloat(record->progressValue) + " of " +
                      formatFloat(record->maxValue));
    }
  }
  if (PrimaryNotificationPanel* panel = hud.primaryNotificationPanel.get(); shown(panel)) {
    lines.emplace_back("primary notification", "primary notification " + labelText(panel->topTitleText) + " / " + labelText(panel->bottomTitleText));
  }
  if (SecondaryNotificationManager* panel = hud.secondaryNotificationManager.get(); shown(panel)) {
    lines.emplace_back("secondary notification", "secondary notification " + labelText(panel->topTitleText) + " / " +
                    labelText(panel->bottomTitleText) + ", tooltip " + labelText(panel->tooltipText));
  }
  if (PickupNotificationManager* panel = hud.pickupNotificationManager.get(); shown(panel)) {
    for (const PickupNotificationText* line : panel->gameObject().getComponentsInChildren<PickupNotificationText>()) {
      // Keyed by object id, so two pickups with the same text remain separate lines.
      lines.emplace_back("pickup line " + std::to_string(line->id().index), "pickup line " + labelText(line->pickuptext));
    }
  }
  if (InputTooltipManager* panel = hud.inputTooltipManager.get(); shown(panel)) {
    lines.emplace_back("input tooltip", "input tooltip " + labelText(panel->tooltipText));
  }
  if (CrossHairManager* panel = hud.crossHairManager.get(); shown(panel) && panel->crosshairGraphics) {
    const Animator* anim = panel->crossHairAnim.get();
    lines.emplace_back("crosshair", "crosshair " + inQuotes(panel->crosshairGraphics->gameObject().name()) + " playing " +
                    (anim ? inQuotes(anim->state()) : std::string("nothing")));
  }
  if (ScreenEffectPanelManager* panel = hud.screenEffectPanel.get(); shown(panel)) {
    const Animator* anim = panel->gameObject().getComponent<Animator>();
    // The panel can be on screen with nothing playing, so Idle yields no line, and an effect that
    // returns to Idle is reported as gone.
    if (anim && anim->state() != "Idle") lines.emplace_back("screen effect", "screen effect " + inQuotes(anim->state()));
  }
  if (HealthBarManager* panel = hud.healthBarManager.get(); shown(panel) && panel->healthBar) {
    std::string bar = "health bar " + formatFloat(panel->healthBar->value()) + " of " +
                      formatFloat(panel->healthBar->maxValue());
    // Appended to the same line, so the extra bar's coming or going reads as a change of the
    // health bar.
    if (const Slider* extra = panel->extraHealthBar.get(); extra && extra->gameObject().activeInHierarchy()) {
      bar += ", extra " + formatFloat(extra->value()) + " of " + formatFloat(extra->maxValue());
    }
    lines.emplace_back("health bar", bar);
  }
  if (CompassPanelManager* panel = hud.compassPanelManager.get(); shown(panel)) lines.emplace_back("compass", "compass shown");
  if (WaypointPanelManager* panel = hud.waypointPanelManager.get(); shown(panel)) {
    for (const WaypointMarkerUI* marker : panel->gameObject().getComponentsInChildren<WaypointMarkerUI>()) {
      lines.emplace_back("waypoint marker " + std::to_string(marker->id().index), "waypoint marker " + labelText(marker->titleText) + " " + labelText(marker->distanceText));
    }
  }
  // Judged by opacity, since a fully transparent layer shows the player nothing. Black stands in
  // when the layer has no image.
  if (const CanvasGroup* fade = hud.fadeToColorPanel.get(); fade && fade->alpha() > 0) {
    const Image* layer = fade->gameObject().getComponent<Image>();
    const Color color = layer ? layer->color : Color::black();
    lines.emplace_back("screen fade", "screen fade to (" + formatFloat(color.r) + ", " + formatFloat(color.g) + ", " +
                                          formatFloat(color.b) + ") at " + formatFloat(fade->alpha()));
  }
  return lines;
}

// A line is printed when its key and text together are new, but a panel is gone only when its key
// is. A bar going from 33 to 67 therefore prints its new line and no "gone" line.
void ShowcaseWalk::describeHud() {
  std::vector<std::pair<std::string, std::string>> now = readHud();
  for (const auto& line : now) {
    if (std::find(hudShown_.begin(), hudShown_.end(), line) == hudShown_.end()) detail(line.second);
  }
  for (const auto& shown : hudShown_) {
    const bool stays = std::any_of(now.begin(), now.end(), [&](const auto& line) { return line.first == shown.first; });
    if (!stays) detail("gone: " + shown.second);
  }
  // Said once: the next call finds the stored lines empty too.
  if (now.empty() && !hudShown_.empty()) detail("the HUD shows nothing");
  // Comes last, because both loops above need the previous reading.
  hudShown_ = std::move(now);
}

bool ShowcaseWalk::run() {
  out_ << "Escapade: the HUD showcase, walked headless\n\n";
  if (!openFromMenu()) return false;
  const GameObject* volumes = engine_.find("Volumes");
  if (!volumes) {
    fail("the showcase has no volumes");
    return false;
  }
  std::vector<ExampleTrigger*> row = volumes->getComponentsInChildren<ExampleTrigger>();
  // Left to right along the row; a volume inside another is walked through its outer one.
  std::stable_sort(row.begin(), row.end(), [](const ExampleTrigger* a, const ExampleTrigger* b) {
    // Volumes with equal x compare as equivalent, and the stable sort leaves them in the order the
    // search found them.
    return a->transform().position().x < b->transform().position().x;
  });
  // The pointers were gathered up front, so each volume has to survive the visits before it.
  for (ExampleTrigger* volume : row) visit(*volume);

  say("The player presses Tab, then Caps Lock: the fade goes to dark grey and back.");
  // Tapped before any time passes; the half second afterwards lets the fade progress before it is
  // read.
  engine_.input().setKey(KeyCode::Tab, true);
  engine_.input().setKey(KeyCode::Tab, false);
  seconds(0.5);
  describeHud();
  engine_.input().setKey(KeyCode::CapsLock, true);
  engine_.input().setKey(KeyCode::CapsLock, false);
  seconds(0.5);
  describeHud();
  showLog();
  return true;
}

}  // namespace

int runShowcaseDemo(std::ostream& out, std::ostream& errors, const std::optional<std::filesystem::path>& dataFolder) {
  // Cleared before the host is built, so that static state from an earlier run in this process
  // does not reach the new one.
  Statics::resetAll();
  HostSettings settings;
  if (dataFolder) settings.dataFolder = *dataFolder;
  settings.services = ServiceMode::Local;
  // Declared before the walk and so destroyed after it, as the walk refers to the host's engine.
  std::unique_ptr<Host> host = makeGameHost(settings);
  ShowcaseWalk walk(out, errors, *host);
  const bool completed = walk.run();
  out << (completed ? "\nThe showcase is complete.\n" : "\nThe showcase stopped early.\n");
  // A walk that stops early gives exit code 1, so a calling script can tell.
  return completed ? 0 : 1;
}

}  // namespace esc
