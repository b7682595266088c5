#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <glm/vec3.hpp>

namespace esc {

template <class T>
class Declaration;
class PlayerController;

// An enemy of the character controller kit that fights up close; the game shows its health.
// While `target` is within `sightRange` of where the enemy was placed, it walks toward it at
// `moveSpeed` (otherwise it walks back); within `reach` it strikes for `damage` every
// `attackInterval` seconds.
class MeleeAI : public Component {
public:
  static constexpr std::string_view typeName = "MeleeAI";
  static void declare(Declaration<MeleeAI>& d);

  int attacksMade() const { return attacks_; }

  void start() override;
  void update() override;

  float currentHealth = 100;
  Ref<PlayerController> target;
  float reach = 1.6f;
  float damage = 10;
  float attackInterval = 1;
  float sightRange = 0;  // 0: it stays where it is
  float moveSpeed = 2;

private:
  glm::vec3 home_{0};
  double lastAttack_ = -1e9;
  int attacks_ = 0;
};

}  // namespace esc
