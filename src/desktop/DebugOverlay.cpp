/*
 * Draws an ImGui window over the game, with a tree of the loaded scenes and the fields of the
 * selected object. handle() gets the SDL events, switches the window on and off and tells whether
 * the overlay takes an event. draw() builds a whole ImGui frame: drawTree() sets the selection,
 * and drawObject() passes each component's fields to drawField(), which writes edits through
 * SceneDriver. The error of the last edit is kept between frames and shown above the components.
 */
#include "desktop/DebugOverlay.h"

#include "app/driver/SceneDriver.h"
#include "platform/core/Format.h"
#include "platform/reflect/Codec.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>

namespace esc {

namespace {

// A reference as a scene file writes it; anything else as its JSON.
std::string shownText(const Json& value) {
  if (isEncodedObject(value)) {
    GameObject* object = objectOf(decodeObject(value));
    return object ? "@" + object->path() : "null";
  }
  // Without the quotes that dump() would add, so the text can be edited and stored as it stands.
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

// Numbers, flags and short number arrays get widgets of their own; the rest is JSON text.
bool isNumberList(const Json& value) {
  // Four is the size of the array that drawField() copies the numbers into. [1, 2, 3] gets three
  // drag boxes; an empty or mixed list is edited as text.
  if (!value.is_array() || value.empty() || value.size() > 4) return false;
  for (const Json& e : value) {
    if (!e.is_number()) return false;
  }
  return true;
}

}  // namespace

DebugOverlay::DebugOverlay(SDL_Window* window, SDL_GLContext context) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // the layout is not saved beside the game
  ImGui::StyleColorsDark();
  // The back ends need the ImGui context made above, and the OpenGL context must be current. The
  // window and the OpenGL context stay the caller's; the destructor does not free them.
  ImGui_ImplSDL2_InitForOpenGL(window, context);
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

DebugOverlay::~DebugOverlay() {
  // The reverse of the constructor's order: the back ends keep their data in the ImGui context, so
  // they must go before it.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DebugOverlay::handle(const SDL_Event& event) {
  // Comes before the test of shown_, or a hidden overlay could not be opened. Key repeats are left
  // out, since holding F1 would make the window flicker.
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
    shown_ = !shown_;
    return true;
  }
  if (!shown_) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  // ImGui has seen the event either way; the result tells only whether it wants it. The flags date
  // from its last NewFrame(), so a click beside the overlay is normally left to the game.
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    default: return false;
  }
}

void DebugOverlay::draw(Engine& engine, double frameSeconds) {
  if (!shown_) return;
  // Zero means that no frame was measured yet, so the first time is taken whole. After that a new
  // time counts for a tenth: 0.016 followed by 0.026 gives 0.017.
  smoothedFrame_ = smoothedFrame_ == 0 ? frameSeconds : smoothedFrame_ * 0.9 + frameSeconds * 0.1;
  // The back ends go first because they supply the window size, time and input that
  // ImGui::NewFrame() works with.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();

  // At most 420 by 560, and never larger than the window leaves room for.
  const ImVec2 room = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  // A window 400 wide leaves 384, 8 free on each side. The condition applies the size only the
  // first time, so the user's own resizing lasts for the run.
  ImGui::SetNextWindowSize(ImVec2(std::min(420.0f, room.x - 16), std::min(560.0f, room.y - 16)), ImGuiCond_FirstUseEver);
  ImGui::Begin("DebugOverlay (F1)");
  ImGui::Text("frame %.2f ms (%.0f per second)", smoothedFrame_ * 1000, smoothedFrame_ > 0 ? 1 / smoothedFrame_ : 0.0);
  ImGui::Separator();
  if (ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.45f), true)) {
    for (const Scene* scene : engine.loadedScenes()) {
      if (!scene) continue;
      // The scene's address serves as the identifier, so two scenes of the same name open and
      // close separately.
      if (ImGui::TreeNodeEx(scene, ImGuiTreeNodeFlags_DefaultOpen, "%s", scene->name().empty() ? "(kept across loads)" : scene->name().c_str())) {
        for (GameObject* root : scene->roots()) drawTree(*root);
        ImGui::TreePop();
      }
    }
  }
  // Needed even when BeginChild() returned false, unlike TreePop(), which belongs only to an open
  // node.
  ImGui::EndChild();
  // Comes after the tree, so a click there shows its object in the same frame.
  if (GameObject* object = selected_.get()) {
    drawObject(engine, *object);
  } else {
    ImGui::TextDisabled("choose an object above");
  }
  ImGui::End();

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugOverlay::drawTree(GameObject& object) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  // A click on the arrow only opens or closes the node; a click on the rest of the row selects the
  // object.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &object;
  // A closed node pushed nothing, so it must not reach TreePop(), and its children are not
  // visited.
  if (!open) return;
  for (Transform* child : object.transform().children()) drawTree(child->gameObject());
  ImGui::TreePop();
}

void DebugOverlay::drawObject(Engine& engine, GameObject& object) {
  ImGui::Text("%s", object.path().c_str());
  bool active = object.activeSelf();
  if (ImGui::Checkbox("active", &active)) object.setActive(active);
  if (!lastError_.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", lastError_.c_str());
  ImGui::BeginChild("components");
  for (const auto& component : object.components()) {
    const TypeInfo& type = component->type();
    // Two components of one type have equal headers and field names; the address keeps their
    // widgets apart.
    ImGui::PushID(component.get());
    if (ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      for (const FieldInfo& field : type.fields) drawField(engine, *component, field);
    }
    ImGui::PopID();
  }
  ImGui::EndChild();
}

// Every change goes through the field's declaration, as `set` in a scenario does, so a setter
// clamps and a reference resolves exactly as when the scene file is read.
void DebugOverlay::drawField(Engine& engine, Component& component, const FieldInfo& field) {
  // Read anew each frame, so the widgets follow the running game.
  const Json value = field.get(component);
  const char* name = field.name.c_str();
  ImGui::PushID(name);
  std::optional<Json> changed;
  if (field.readOnly || !field.set) {
    ImGui::LabelText(name, "%s", shownText(value).c_str());
  } else if (value.is_boolean()) {
    bool flag = value.get<bool>();
    if (ImGui::Checkbox(name, &flag)) changed = flag;
  } else if (value.is_number_integer()) {
    // Integers are handled before the is_number() branch, which is true for them as well and would
    // turn them into floats.
    int number = value.get<int>();
    if (ImGui::DragInt(name, &number)) changed = number;
  } else if (value.is_number()) {
    float number = value.get<float>();
    if (ImGui::DragFloat(name, &number, 0.01f)) changed = number;
  } else if (isNumberList(value)) {
    std::array<float, 4> numbers{};
    for (std::size_t i = 0; i < value.size(); ++i) numbers[i] = value[i].get<float>();
    if (ImGui::DragScalarN(name, ImGuiDataType_Float, numbers.data(), static_cast<int>(value.size()), 0.01f)) {
      Json list = Json::array();
      // Only as many numbers as were read go back, so a list of three stays a list of three.
      for (std::size_t i = 0; i < value.size(); ++i) list.push_back(numbers[i]);
      changed = list;
    }
  } else {
    // Text and JSON are typed in whole and set on Enter, so half-typed text is never applied.
    const std::string key = std::to_string(component.id().index) + "/" + field.name;
    // The field being edited shows the draft kept under its key; the others show their current
    // value.
    std::string text = editing_ == key ? editText_ : shownText(value);
    if (ImGui::InputText(name, &text, ImGuiInputTextFlags_EnterReturnsTrue)) {
      if (value.is_string()) {
        changed = text;
      } else {
        // With exceptions off, bad JSON comes back as discarded and is passed on as a string. So
        // [1, 2] becomes a list, while @Player, which is not JSON, goes to the field as text.
        // String fields skip this, and 12 typed there stays text.
        Json parsed = Json::parse(text, nullptr, false);
        changed = parsed.is_discarded() ? Json(text) : parsed;
      }
      editing_.clear();
    } else if (ImGui::IsItemActive()) {
      editing_ = key;
      editText_ = text;
    } else if (editing_ == key) {
      // The field lost focus without Enter, so the draft is dropped and the current value shows
      // again.
      editing_.clear();
    }
  }
  if (changed) {
    const Status written = SceneDriver(engine).write(component, component.type().name, field, *changed);
    // A successful edit clears the earlier error. drawObject() prints the text before it draws the
    // fields, so a new one appears in the next frame.
    lastError_ = written ? std::string() : written.error();
  }
  ImGui::PopID();
}

}  // namespace esc
