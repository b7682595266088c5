#pragma once

#include "platform/camera/Camera.h"
#include "platform/core/Assets.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace esc {

template <class T>
class Declaration;
class CanvasGroup;
class CompassPanelManager;
class CrossHairManager;
class CrosshairGraphics;
class HealthBarManager;
class InputIconManager;
class InputTooltipManager;
class MissionPanelManager;
class PickupNotificationManager;
class PrimaryNotificationPanel;
class ScreenEffectPanelManager;
class SecondaryNotificationManager;
class SkillPanelManager;
struct SkillProgressProperties;
class WaypointPanelManager;
class WaypointWorldMarker;
struct WaypointMarkerProperties;
struct HeathData;
struct TaskData;
enum class TaskProgressType;

// The default arguments of the facade's operations, written once: the signatures below and the
// operations' declarations both take them from here.
namespace hudDefault {
inline constexpr float fadeSeconds = 0.3f;
inline constexpr int taskIndex = 0;
inline constexpr bool clearMissionData = false;
inline constexpr const char* noTooltip = "";
inline constexpr std::nullptr_t noIcon = nullptr;
inline constexpr float noDelay = 0;
inline constexpr float pickupStaySeconds = 4;
inline constexpr bool loop = false;
inline constexpr float effectDisplaySeconds = 0.2f;
inline constexpr bool showAfterCreating = false;
inline constexpr int replayLastChange = -1;
inline constexpr bool showAfterUpdating = true;
inline constexpr bool showCompass = true;
inline constexpr float noAutoHide = -1;
}  // namespace hudDefault

// The single entry point of the heads-up display: one operation per HUD action, each checking
// its panel, activating it where it puts something on screen, and forwarding to it. Callers
// reach it through instance(); a second HUD root destroys itself.
//
// The operations of each panel's family live in their own source file
// (TrelvoHudMissions.cpp, TrelvoHudNotifications.cpp, TrelvoHudHealth.cpp), each with a
// declareXxxOperations(d) that this class's declare() calls; each operation is one forwardTo
// (PanelForwarding.h) or a call of a fuller overload.
class TrelvoHudManager : public Component {
public:
  static constexpr std::string_view typeName = "TrelvoHudManager";
  static void declare(Declaration<TrelvoHudManager>& d);

  // The live facade, or nullptr before one is created (and after it is destroyed).
  static TrelvoHudManager* instance() { return instance_->get(); }

  // ---- core and fades
  // mainCam while it is there; otherwise the main camera of the scenes loaded now (one that
  // comes later in the scene than the HUD, or the next scene's), unless a caller set none.
  Camera* mainCamera() const;
  void SetMainCamera(Camera* cam);
  void MoveFadeToBottom();
  void MoveFadeToTop();
  void ToggleFade(float FadeDuration = hudDefault::fadeSeconds);
  void ToggleFade(Color color, float time = hudDefault::fadeSeconds);
  void FadeInToBlack(float time = hudDefault::fadeSeconds);
  void FadeInToWhite(float time = hudDefault::fadeSeconds);
  void FadeInToColor(Color fadeColor, float time = hudDefault::fadeSeconds);
  void FadeOut(float time = hudDefault::fadeSeconds);
  static float RemapValue(float from, float fromMin, float fromMax, float toMin, float toMax);
  // True when the reference is missing: never set, or naming a destroyed object.
  static bool CheckIfMissingOrNull(const Object* file);
  static bool CheckIfMissingOrNull(const Sprite& file);

  // ---- missions (TrelvoHudMissions.cpp)
  void CreateMission(std::string missonTitle);
  void CreateMission(std::string missonTitle, std::vector<std::shared_ptr<TaskData>> taskDatas);
  void CreateMission(std::string missonTitle, std::vector<std::string> tasks);
  void AddMissionTask(std::string taskText);
  void AddMissionTask(std::shared_ptr<TaskData> taskData);
  void AddMissionTask(std::vector<std::string> taskText);
  void AddMissionTask(std::vector<std::shared_ptr<TaskData>> taskData);
  void RemoveMissionTask(int Index);
  void ChangeTaskStatus(TaskProgressType NewType, int Index = hudDefault::taskIndex);
  void ShowMissions();
  void HideMission(bool clearMissionData = hudDefault::clearMissionData);

  // ---- notifications (TrelvoHudNotifications.cpp)
  void CreatePrimaryNotification(std::string topTitleText, std::string bottomTitleText);
  void CreatePrimaryNotification(std::string topTitleText, std::string bottomTitleText, float StayTime);
  void CreatePrimaryNotification(std::string topTitleText, std::string bottomTitleText, float StayTime,
                                 float initialDelay);
  void CreatePrimaryNotification(std::string topTitleText, std::string bottomTitleText, float StayTime,
                                 float initialDelay, Color topTextColor, Color bottomTextColor);
  void CreateSecondaryNotification(std::string topText, std::string bottomtext, float AutoHideDelay);
  void CreateSecondaryNotification(std::string topText, std::string bottomtext,
                                   std::string tooltip = hudDefault::noTooltip, Sprite icon = hudDefault::noIcon);
  void CreateSecondaryNotification(std::string topText, std::string bottomtext, std::string tooltip,
                                   float AutoHideDelay, Sprite icon = hudDefault::noIcon);
  void CreateSecondaryNotification(std::string topText, std::string bottomtext, std::string toolTip,
                                   float AutoHidedelay, Sprite icon, Color topTextColor, Color bottomTextColor);
  void HideSecondaryNotification(float delay = hudDefault::noDelay);
  void CreatePickupNotification(std::string text, float delay = hudDefault::noDelay,
                                float stayTime = hudDefault::pickupStaySeconds);
  void CreatePickupNotification(std::string text, Sprite icon, float delay = hudDefault::noDelay,
                                float stayTime = hudDefault::pickupStaySeconds);

  // ---- health bar and screen effects (TrelvoHudHealth.cpp)
  void CreateHealthBar(HeathData heathData);
  void AddHealth(float add);
  void SetHealth(float newHeatlh);
  void SetMaxHealth(float newMaxHealth);
  void SetExtraMaxHealth(float newExtraMaxHealth);
  void AddExtraHealth(float add);
  void SetExtraHealth(float newExtraHeatlh);
  void SetHealthbarColor(Color newColor);
  void SetHealthbarColor(Color upperBarColor, Color lowerBarColor);
  void SetExtraHealthbarColor(Color newColor);
  void HideHealthBar();
  void RemoveHealthBar();
  void ShowHealEffect(bool loop = hudDefault::loop);
  void ShowHealEffect(float startingDelay, bool loop);
  void ShowHealEffect(float startingDelay, float displayTime = hudDefault::effectDisplaySeconds);
  void ShowDamageEffect(bool loop = hudDefault::loop);
  void ShowDamageEffect(float startingDelay, bool loop);
  void ShowDamageEffect(float startingDelay, float displayTime = hudDefault::effectDisplaySeconds);
  void HideDamageHealEffect();

  // ---- skill progress (TrelvoHudSkills.cpp)
  void CreateSkillBar(std::shared_ptr<SkillProgressProperties> newSkillData,
                      bool ShowAfterCreating = hudDefault::showAfterCreating);
  void AddValueSkillProgress(std::string title, int add);
  void ShowSkillProgress(std::string title, int newVal = hudDefault::replayLastChange);
  void UpdateSkillProgressData(std::shared_ptr<SkillProgressProperties> newData,
                               bool ShowAfterUpdating = hudDefault::showAfterUpdating);
  float GetSkillProgressValue(std::string title);
  void RemoveSkillProgress(std::string Title);
  void RemoveAllSkillProgress();

  // ---- crosshair (TrelvoHudCrosshair.cpp)
  void CreateCrossHair(int CrossHairTypeFromAvaliable);
  void CreateCrossHair(Ref<CrosshairGraphics> crossHairTemplate);
  void SetCrossHairColor(Color newColor);
  void SetCrossHairHitColor(Color newColor);
  void SetCrossHairColors(Color newColor, Color newHitColor);
  void ShowCrossHair();
  void ShootEffectCrossHair();
  void HighlightEffectCrossHair();
  void IdleEffectCrossHair();
  void HitEfectCrossHair();

  // ---- waypoints and compass (TrelvoHudWaypoints.cpp)
  WaypointWorldMarker* CreateWaypoint(glm::vec3 position);
  WaypointWorldMarker* CreateWaypoint(std::shared_ptr<WaypointMarkerProperties> properties, glm::vec3 position);
  WaypointWorldMarker* CreateWaypoint(WaypointWorldMarker* marker, glm::vec3 position);
  void RemoveAllWaypoints();
  void ShowCompass(bool show = hudDefault::showCompass);
  // The signed angle in degrees from a1 to a2 about the normal n: positive when a1 × a2 points
  // along n, so about the world's up axis a target to the right is positive.
  static float GetAngle(glm::vec3 a1, glm::vec3 a2, glm::vec3 n);

  // ---- input tooltips and key icons (TrelvoHudTooltips.cpp)
  void ShowInputTooltipText(std::string preText, int key, std::string postText,
                            float AutoHideAfter = hudDefault::noAutoHide);
  // An automatic hide of 0 or less leaves the tooltip up until it is hidden.
  void ShowInputTooltipText(std::string text, float AutoHideAfter = hudDefault::noAutoHide);
  void HideInputTooltip(float delay = hudDefault::noDelay);
  // Empty for a key without an icon, and without a key-icon panel.
  std::string GetInputIconCode(int keycode);

  void awake() override;
  void onDestroy() override;

  // Fields in the facade's declared order.
  Ref<MissionPanelManager> missionPanelManager;
  Ref<SkillPanelManager> skillPanelManager;
  Ref<PrimaryNotificationPanel> primaryNotificationPanel;
  Ref<SecondaryNotificationManager> secondaryNotificationManager;
  Ref<InputTooltipManager> inputTooltipManager;
  Ref<PickupNotificationManager> pickupNotificationManager;
  Ref<HealthBarManager> healthBarManager;
  Ref<CrossHairManager> crossHairManager;
  Ref<WaypointPanelManager> waypointPanelManager;
  Ref<CompassPanelManager> compassPanelManager;
  Ref<ScreenEffectPanelManager> screenEffectPanel;
  Ref<CanvasGroup> fadeToColorPanel;
  Ref<InputIconManager> inputIconManager;
  bool _defaultState_compassPanel = false;
  Ref<Camera> mainCam;
  RoutineHandle showPrimaryNotifRoutine;
  RoutineHandle fadeToColorRoutine;
  bool lastFadeType = false;  // true when the last fade that started ran toward the colour

private:
  static void declareMissionOperations(Declaration<TrelvoHudManager>& d);
  static void declareNotificationOperations(Declaration<TrelvoHudManager>& d);
  static void declareHealthOperations(Declaration<TrelvoHudManager>& d);
  static void declareSkillOperations(Declaration<TrelvoHudManager>& d);
  static void declareCrosshairOperations(Declaration<TrelvoHudManager>& d);
  static void declareWaypointOperations(Declaration<TrelvoHudManager>& d);
  static void declareTooltipOperations(Declaration<TrelvoHudManager>& d);

  Routine FadingToColor(bool fadeIn, float fadeTime);
  void startFade(CanvasGroup& layer, const Color* color, bool fadeIn, float time);
  // The primary notification's sequence runs on the facade (TrelvoHudNotifications.cpp).
  Routine ShowPrimaryNotification(std::string topTitleText, std::string bottomTitleText, float StayTime,
                                  float initialDelay, Color topTextColor, Color bottomTextColor);

  bool cameraChosen_ = false;  // a caller set mainCam; none then stays none

  static inline Static<Ref<TrelvoHudManager>> instance_{Ref<TrelvoHudManager>()};
};

// The live facade's camera; nullptr without a facade.
Camera* hudCamera();

}  // namespace esc
