#include "platform/kit/CharacterMotor.h"

#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace esc {

namespace {

constexpr int slideIterations = 4;
constexpr float shortest = 1e-5f;  // moves shorter than this are not cast
// A ground this close is where the capsule already rests: it is not moved for it, so a
// capsule put down exactly on the ground stays exactly there.
constexpr float restTolerance = 2e-3f;

glm::vec3 flat(const glm::vec3& v) { return {v.x, 0, v.z}; }

}  // namespace

CharacterMotor::CharacterMotor(PhysicsWorld& world, const Settings& settings, const GameObject* self,
                               std::uint32_t layerMask)
    : world_(world), settings_(settings), minGroundNormalY_(std::cos(glm::radians(settings.slopeLimit))) {
  const float inset = settings.contactOffset;
  cast_.radius = std::max(settings.radius - inset, 0.01f);
  cast_.height = std::max(settings.height - 2 * inset, 2 * cast_.radius);
  cast_.self = self;
  cast_.layerMask = layerMask;
}

bool CharacterMotor::sweep(const glm::vec3& from, const glm::vec3& motion, SweepHit& hit) {
  return world_.sweepCapsule(cast_, from, motion, hit);
}

glm::vec3 CharacterMotor::depenetrate(const glm::vec3& position) {
  const glm::vec3 push = world_.separateCapsule(cast_, position);
  const float length = glm::length(push);
  if (length < shortest) return position;
  return position + push * ((length + settings_.contactOffset) / length);
}

glm::vec3 CharacterMotor::slide(glm::vec3 position, glm::vec3 motion, bool flattenWalls, Contacts& contacts) {
  for (int i = 0; i < slideIterations; ++i) {
    const float length = glm::length(motion);
    if (length < shortest) break;
    const glm::vec3 direction = motion / length;
    // Cast a little further than the move, so that it never ends closer than the offset.
    SweepHit hit;
    if (!sweep(position, direction * (length + settings_.contactOffset), hit) ||
        hit.distance - settings_.contactOffset / std::max(-glm::dot(direction, hit.normal), 0.05f) >= length) {
      position += motion;
      break;
    }
    glm::vec3 normal = hit.normal;
    // Stop short enough to keep the contact offset along the surface's normal.
    const float facing = std::max(-glm::dot(direction, normal), 0.05f);
    const float travel = std::clamp(hit.distance - settings_.contactOffset / facing, 0.0f, length);
    position += direction * travel;
    motion -= direction * travel;
    if (normal.y < -0.3f) contacts.hitCeiling = true;
    if (!walkable(normal) && normal.y >= -0.3f) {
      contacts.hitWall = true;
      if (flattenWalls && glm::length(flat(normal)) > shortest) normal = glm::normalize(flat(normal));
    }
    motion -= normal * glm::dot(motion, normal);
  }
  return position;
}

glm::vec3 CharacterMotor::moveAlongGround(const glm::vec3& position, const glm::vec3& motion, bool grounded,
                                          Contacts& contacts) {
  glm::vec3 along = flat(motion);
  const float length = glm::length(along);
  if (length < shortest) return position;
  // On a walkable slope the move follows the surface at the same speed, up or down.
  if (grounded && walkable(contacts.groundNormal)) {
    const glm::vec3 n = contacts.groundNormal;
    const glm::vec3 onPlane = along - n * glm::dot(along, n);
    if (glm::length(onPlane) > shortest) along = glm::normalize(onPlane) * length;
  }
  Contacts plain = contacts;
  plain.hitWall = false;
  const glm::vec3 slid = slide(position, along, grounded, plain);
  const float plainProgress = glm::length(flat(slid - position));
  if (!grounded || !plain.hitWall || settings_.stepOffset <= 0 || plainProgress >= length - shortest) {
    contacts = plain;
    return slid;
  }

  // Blocked on the ground: try the same move lifted by the step height. A step is taken only
  // when a stride of at least the capsule's radius would stand on its top, not on its edge.
  SweepHit hit;
  float lift = settings_.stepOffset;
  if (sweep(position, {0, lift, 0}, hit)) lift = std::max(hit.distance - settings_.contactOffset, 0.0f);
  const glm::vec3 raisedStart = position + glm::vec3(0, lift, 0);
  const float drop = lift + settings_.contactOffset + restTolerance;
  const glm::vec3 stride = flat(motion) / length * std::max(length, settings_.radius);
  Contacts probe = contacts;
  const glm::vec3 probed = slide(raisedStart, stride, true, probe);
  if (!sweep(probed, {0, -drop, 0}, hit) || !walkable(hit.normal) ||
      probed.y - (hit.distance - settings_.contactOffset) - position.y <= restTolerance) {
    contacts = plain;
    return slid;
  }
  Contacts stepped = contacts;
  glm::vec3 raised = slide(raisedStart, flat(motion), true, stepped);
  if (!sweep(raised, {0, -drop, 0}, hit) || !standable(hit)) {
    contacts = plain;
    return slid;
  }
  raised.y -= std::max(hit.distance - settings_.contactOffset, 0.0f);
  if (glm::length(flat(raised - position)) <= plainProgress + shortest) {
    contacts = plain;
    return slid;
  }
  stepped.grounded = true;
  stepped.ground = hit.collider;
  stepped.groundNormal = hit.normal;
  stepped.groundPoint = hit.point;
  contacts = stepped;
  return raised;
}

glm::vec3 CharacterMotor::moveVertically(const glm::vec3& position, float rise, Contacts& contacts) {
  if (std::abs(rise) < shortest) return position;
  // Straight up or down; a slope met on the way down turns the rest into a slide along it.
  return slide(position, {0, rise, 0}, false, contacts);
}

glm::vec3 CharacterMotor::findGround(const glm::vec3& position, float reach, Contacts& contacts) {
  contacts.grounded = false;
  contacts.ground = nullptr;
  contacts.groundNormal = {0, 1, 0};
  SweepHit hit;
  if (!sweep(position, {0, -(reach + settings_.contactOffset), 0}, hit) || !standable(hit)) return position;
  contacts.grounded = true;
  contacts.ground = hit.collider;
  contacts.groundNormal = hit.normal;
  contacts.groundPoint = hit.point;
  const float gap = hit.distance - settings_.contactOffset;
  if (std::abs(gap) <= restTolerance) return position;
  return position - glm::vec3(0, gap, 0);
}

bool CharacterMotor::standable(SweepHit& hit) {
  if (walkable(hit.normal)) return true;
  // Resting on an edge, the capsule's round end meets it at a slant; the face the edge belongs
  // to, under the capsule, says whether it can be stood on.
  RaycastHit face;
  const glm::vec3 above = hit.point + glm::vec3(0, 0.05f, 0) + flat(hit.normal) * 0.01f;
  if (!world_.raycast(above, {0, -1, 0}, 0.1f, cast_.layerMask, face) || !walkable(face.normal) ||
      face.collider != hit.collider) {
    return false;
  }
  hit.normal = face.normal;
  return true;
}

}  // namespace esc
