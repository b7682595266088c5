#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerPairs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <unordered_map>

namespace esc {

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
  if (PhysicsWorld* world = engine.services().find<PhysicsWorld>()) return *world;
  PhysicsWorld& world = engine.services().keep(std::make_unique<PhysicsWorld>());
  engine.addPhaseHandler(FramePhase::FixedStep, [&world] { world.step(Time::fixedDeltaTime); });
  return world;
}

namespace {

btVector3 toBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion toBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
btTransform toBullet(const glm::vec3& position, const glm::quat& rotation) {
  return btTransform(toBullet(rotation), toBullet(position));
}
glm::vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat fromBullet(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
glm::mat3 fromBullet(const btMatrix3x3& m) {
  glm::mat3 out;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) out[column][row] = m[row][column];
  }
  return out;
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box: return std::make_unique<btBoxShape>(toBullet(shape.size * 0.5f));
    case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(shape.radius);
    case ColliderShape::Kind::Capsule: {
      const float between = shape.height - 2 * shape.radius;  // Bullet measures between the caps' centres
      if (shape.axis == 0) return std::make_unique<btCapsuleShapeX>(shape.radius, between);
      if (shape.axis == 2) return std::make_unique<btCapsuleShapeZ>(shape.radius, between);
      return std::make_unique<btCapsuleShape>(shape.radius, between);
    }
  }
  return nullptr;
}

// One shape turns as its own kind does, moved off the centre by the parallel-axis rule; several
// together turn like the box around them; none, like a unit body, as in the usual engine.
btVector3 inertiaOf(const btCompoundShape& compound, float mass) {
  btVector3 inertia(1, 1, 1);
  if (compound.getNumChildShapes() == 1) {
    compound.getChildShape(0)->calculateLocalInertia(mass, inertia);
    const btVector3& offset = compound.getChildTransform(0).getOrigin();
    const btVector3 squared = offset * offset;
    inertia += mass * btVector3(squared.y() + squared.z(), squared.x() + squared.z(), squared.x() + squared.y());
  } else if (compound.getNumChildShapes() > 1) {
    compound.calculateLocalInertia(mass, inertia);
  }
  return inertia;
}

glm::vec3 clampLength(const glm::vec3& v, float maxLength) {
  const float length = glm::length(v);
  return length > maxLength && length > 0 ? v * (std::max(maxLength, 0.0f) / length) : v;
}

// What a Bullet object stands for, in its user index.
enum Tag { partTag = 1, bodyTag = 2 };

bool isTrigger(const btBroadphaseProxy* proxy) {
  return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getInternalType() == btCollisionObject::CO_GHOST_OBJECT;
}

// The step makes contacts for solid pairs only; what touches a trigger is found after it, from
// the trigger's own pairs.
void solidPairsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  if (isTrigger(pair.m_pProxy0) || isTrigger(pair.m_pProxy1)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

struct PhysicsWorld::Impl {
  struct Body;

  // One collider. Solid colliders of a body are children of the body's compound shape; the
  // rest, static colliders and every trigger, stand alone in the world.
  struct Part {
    Collider* collider;
    ObjectId id;
    ColliderShape::Kind kind;
    ColliderShape shape;  // as last placed
    std::unique_ptr<btCollisionShape> bulletShape;
    std::unique_ptr<btCollisionObject> alone;
    bool builtAsTrigger = false;
    Body* owner = nullptr;      // the body it moves with, if any
    Body* wanted = nullptr;     // the body whose compound should hold it
    Body* attached = nullptr;   // the body whose compound holds it
    // What it was placed from, last time: while none of it changes, Bullet holds it as it is.
    std::uint64_t placedAt = 0;    // its transform's placement stamp
    std::uint64_t bodiesSeen = 0;  // the world's count of body changes
    ColliderFields fields;
  };

  struct Body {
    Rigidbody* rigidbody;
    std::unique_ptr<btCompoundShape> compound = std::make_unique<btCompoundShape>();
    std::unique_ptr<btRigidBody> body;
    std::vector<Part*> parts;  // in the compound's child order
    std::vector<ColliderShape> partShapes;
    std::vector<Part*> wantedParts;  // those that should be in the compound now, and their shapes
    std::vector<ColliderShape> wantedShapes;
    bool inWorld = false;
    bool builtKinematic = false;
    glm::vec3 lastPosition{0};  // for a kinematic body's velocity
    glm::quat lastRotation{1, 0, 0, 0};
  };

  Impl() {
    world.setGravity(btVector3(0, 0, 0));  // gravity is integrated here, per body
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&triggerPairCache);
    dispatcher.setNearCallback(solidPairsOnly);
  }
  ~Impl();

  Body* bodyOf(const Rigidbody* rigidbody) const;
  Body* ownerOf(const Collider& collider) const;
  Part* partOf(const btCollisionObject* object, const btCollisionShape* shape, int childIndex) const;
  void sync();
  void syncPart(Part& part);
  void syncBody(Body& body);
  void rebuild(Body& body);
  void takeOut(Body& body);
  void integrate(Body& body, const glm::vec3& gravity, float dt);
  void writeBack(Body& body);
  void findTouching();
  void touchesOf(Part& trigger, btBroadphasePair& pair);
  void findContacts();
  void tellEntries(TriggerPairs& kind, const std::vector<TriggerPairs::Pair>& list);
  void tellExits(TriggerPairs& kind, const std::vector<TriggerPairs::Leaving>& list);
  bool meets(const Part* part, const CapsuleCast& capsule, bool withTriggers) const;
  btCollisionObject& placeProbe(const CapsuleCast& capsule, const glm::vec3& at);

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btGhostPairCallback triggerPairCache;  // keeps each trigger's broadphase pairs on the trigger
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<Body>> bodies;
  std::unordered_map<const Rigidbody*, Body*> bodyIndex;
  std::unordered_map<const GameObject*, Body*> bodyOnObject;  // the first one, for ownerOf
  std::vector<std::unique_ptr<Part>> parts;
  std::uint64_t bodyChanges = 0;  // bodies joined or left: which body a collider moves with may differ
  TriggerPairs pairs;
  TriggerPairs contacts;  // solid colliders touching, for the collision hooks
  // Kept between steps to spare allocations.
  btManifoldArray manifolds;
  std::vector<TriggerPairs::Pair> touching, entered;
  std::vector<TriggerPairs::Leaving> left;
  std::vector<TriggerPairs::Pair> touchingSolids, enteredSolids;
  std::vector<TriggerPairs::Leaving> leftSolids;
  // The capsule that queries cast, kept while its extents stay the same.
  std::unique_ptr<btCapsuleShape> probeShape;
  float probeRadius = -1;
  float probeHeight = -1;
  btCollisionObject probe;
};

PhysicsWorld::Impl::~Impl() {
  // The world's own teardown reads its objects: take them out while they still exist.
  for (auto& body : bodies) {
    if (body->inWorld) world.removeRigidBody(body->body.get());
  }
  for (auto& part : parts) {
    if (part->alone) world.removeCollisionObject(part->alone.get());
  }
  bodies.clear();  // compounds go before the shapes they hold
  parts.clear();
}

PhysicsWorld::Impl::Body* PhysicsWorld::Impl::bodyOf(const Rigidbody* rigidbody) const {
  auto it = bodyIndex.find(rigidbody);
  return it == bodyIndex.end() ? nullptr : it->second;
}

PhysicsWorld::Impl::Body* PhysicsWorld::Impl::ownerOf(const Collider& collider) const {
  for (const Transform* t = &collider.transform(); t; t = t->parent()) {
    if (auto it = bodyOnObject.find(&t->gameObject()); it != bodyOnObject.end()) return it->second;
  }
  return nullptr;
}

PhysicsWorld::Impl::Part* PhysicsWorld::Impl::partOf(const btCollisionObject* object, const btCollisionShape* shape,
                                                      int childIndex) const {
  if (object->getUserIndex() == partTag) return static_cast<Part*>(object->getUserPointer());
  if (object->getUserIndex() != bodyTag) return nullptr;
  const auto* body = static_cast<const Body*>(object->getUserPointer());
  for (Part* part : body->parts) {
    if (part->bulletShape.get() == shape) return part;
  }
  const auto index = static_cast<std::size_t>(childIndex);
  return childIndex >= 0 && index < body->parts.size() ? body->parts[index] : nullptr;
}

// Brings Bullet up to date with the scene: who moves with whom, shapes, placements, masses.
void PhysicsWorld::Impl::sync() {
  for (auto& body : bodies) {
    body->wantedParts.clear();
    body->wantedShapes.clear();
  }
  for (auto& part : parts) {
    syncPart(*part);
    if (Body* body = part->wanted) {
      body->wantedParts.push_back(part.get());
      body->wantedShapes.push_back(part->shape);
    }
  }
  for (auto& body : bodies) syncBody(*body);
}

void PhysicsWorld::Impl::syncPart(Part& part) {
  const Collider& collider = *part.collider;
  const std::uint64_t placedAt = collider.transform().placementStamp();
  const ColliderFields fields = ColliderFields::of(collider, part.kind);
  if (part.bulletShape && placedAt == part.placedAt && bodyChanges == part.bodiesSeen && fields == part.fields) return;
  part.placedAt = placedAt;
  part.bodiesSeen = bodyChanges;
  part.fields = fields;
  part.owner = ownerOf(collider);
  part.wanted = collider.isTrigger ? nullptr : part.owner;
  const ColliderShape shape = ColliderShape::of(collider, part.kind, part.wanted ? &part.wanted->rigidbody->transform() : nullptr);
  if (!part.bulletShape || !shape.sameExtents(part.shape)) {
    // Whatever holds the old shape lets go of it first.
    if (part.attached) takeOut(*part.attached);
    if (part.alone) {
      world.removeCollisionObject(part.alone.get());
      part.alone.reset();
    }
    part.bulletShape = makeShape(shape);
  }
  part.shape = shape;
  const bool standsAlone = part.wanted == nullptr;
  if (part.alone && (!standsAlone || part.builtAsTrigger != collider.isTrigger)) {
    world.removeCollisionObject(part.alone.get());
    part.alone.reset();
  }
  if (standsAlone && !part.alone) {
    if (collider.isTrigger) {
      part.alone = std::make_unique<btPairCachingGhostObject>();
    } else {
      part.alone = std::make_unique<btCollisionObject>();
    }
    part.alone->setCollisionShape(part.bulletShape.get());
    part.alone->setUserPointer(&part);
    part.alone->setUserIndex(partTag);
    part.builtAsTrigger = collider.isTrigger;
    if (collider.isTrigger) {
      // Triggers push nothing; the broadphase keeps their pairs on them, read after each step.
      part.alone->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(part.alone.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
    } else {
      part.alone->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      world.addCollisionObject(part.alone.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
  }
  if (part.alone) part.alone->setWorldTransform(toBullet(shape.position, shape.rotation));
}

void PhysicsWorld::Impl::syncBody(Body& body) {
  Rigidbody& rigidbody = *body.rigidbody;
  // Bullet files a body as moving or not when it enters the world.
  if (rigidbody.isKinematic != body.builtKinematic) takeOut(body);
  bool same = body.wantedParts == body.parts;
  for (std::size_t i = 0; same && i < body.wantedShapes.size(); ++i) same = body.wantedShapes[i].near(body.partShapes[i]);
  if (!same) rebuild(body);

  btRigidBody& b = *body.body;
  if (rigidbody.isKinematic) {
    b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setMassProps(0, btVector3(0, 0, 0));
  } else {
    b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    const float mass = std::max(rigidbody.mass, 1e-7f);
    b.setMassProps(mass, inertiaOf(*body.compound, mass));
  }
  const float turns = rigidbody.freezeRotation ? 0.0f : 1.0f;
  b.setAngularFactor(btVector3(turns, turns, turns));
  const Transform& transform = rigidbody.transform();
  const btTransform placement = toBullet(transform.position(), transform.rotation());
  b.setWorldTransform(placement);
  b.setInterpolationWorldTransform(placement);
  if (!body.inWorld) {
    world.addRigidBody(&b);
    b.setGravity(btVector3(0, 0, 0));
    body.inWorld = true;
    body.builtKinematic = rigidbody.isKinematic;
  }
  b.updateInertiaTensor();
}

void PhysicsWorld::Impl::rebuild(Body& body) {
  takeOut(body);
  body.parts = body.wantedParts;
  body.partShapes = body.wantedShapes;
  for (std::size_t i = 0; i < body.parts.size(); ++i) {
    Part& part = *body.parts[i];
    part.attached = &body;
    body.compound->addChildShape(toBullet(body.partShapes[i].position, body.partShapes[i].rotation), part.bulletShape.get());
  }
}

// Out of the world, holding no shape: the next sync puts it back as it should be.
void PhysicsWorld::Impl::takeOut(Body& body) {
  if (body.inWorld) world.removeRigidBody(body.body.get());
  body.inWorld = false;
  for (Part* part : body.parts) {
    if (part->attached == &body) part->attached = nullptr;
  }
  body.parts.clear();
  body.partShapes.clear();
  body.compound = std::make_unique<btCompoundShape>();
  body.body->setCollisionShape(body.compound.get());
}

// Forces, gravity and drag act on the velocities here; Bullet only resolves contacts and moves.
void PhysicsWorld::Impl::integrate(Body& body, const glm::vec3& gravity, float dt) {
  Rigidbody& rigidbody = *body.rigidbody;
  btRigidBody& b = *body.body;
  rigidbody.stepForce_ = std::exchange(rigidbody.pendingForce_, glm::vec3(0));
  rigidbody.stepTorque_ = std::exchange(rigidbody.pendingTorque_, glm::vec3(0));
  const glm::vec3 acceleration = std::exchange(rigidbody.pendingAcceleration_, glm::vec3(0));
  const glm::vec3 angularAcceleration = std::exchange(rigidbody.pendingAngularAcceleration_, glm::vec3(0));
  const Transform& transform = rigidbody.transform();
  if (rigidbody.isKinematic) {
    // Kinematic bodies ignore forces; they push others at the speed their transform moved.
    // Bullet derives that speed as the step begins, from the interpolation placement to the
    // current one, and overwrites any velocity set on the body: so the last placement goes there.
    b.setInterpolationWorldTransform(toBullet(body.lastPosition, body.lastRotation));
    body.lastPosition = transform.position();
    body.lastRotation = transform.rotation();
    return;
  }
  const float inverseMass = rigidbody.mass > 0 ? 1 / rigidbody.mass : 0;
  glm::vec3 velocity = rigidbody.velocity + (rigidbody.stepForce_ * inverseMass + acceleration +
                                             (rigidbody.useGravity ? gravity : glm::vec3(0))) * dt;
  velocity = Rigidbody::damped(velocity, rigidbody.drag, dt);
  glm::vec3 spin(0);
  if (!rigidbody.freezeRotation) {
    const glm::mat3 inverseInertia = fromBullet(b.getInvInertiaTensorWorld());
    spin = rigidbody.angularVelocity + (inverseInertia * rigidbody.stepTorque_ + angularAcceleration) * dt;
    spin = clampLength(Rigidbody::damped(spin, rigidbody.angularDrag, dt), rigidbody.maxAngularVelocity);
  }
  b.setLinearVelocity(toBullet(velocity));
  b.setAngularVelocity(toBullet(spin));
}

void PhysicsWorld::Impl::writeBack(Body& body) {
  Rigidbody& rigidbody = *body.rigidbody;
  if (rigidbody.isKinematic) return;
  const btRigidBody& b = *body.body;
  Transform& transform = rigidbody.transform();
  rigidbody.stepStart_ = {transform.position(), transform.rotation()};
  rigidbody.stepped_ = true;
  transform.setPosition(fromBullet(b.getWorldTransform().getOrigin()));
  if (!rigidbody.freezeRotation) transform.setRotation(fromBullet(b.getWorldTransform().getRotation()));
  rigidbody.velocity = fromBullet(b.getLinearVelocity());
  rigidbody.angularVelocity =
      rigidbody.freezeRotation ? glm::vec3(0) : clampLength(fromBullet(b.getAngularVelocity()), rigidbody.maxAngularVelocity);
  // A body made kinematic later starts from where it came to rest, not from where it joined.
  body.lastPosition = transform.position();
  body.lastRotation = transform.rotation();
}

// The pairs that touch now, where the bodies have come to rest: the broadphase brings each
// trigger's pairs up to date, and only those pairs are tested shape against shape.
void PhysicsWorld::Impl::findTouching() {
  touching.clear();
  bool anyTrigger = false;
  for (auto& part : parts) {
    if (!part->alone || !part->builtAsTrigger) continue;
    anyTrigger = true;
    // Only the step's bodies have moved since the sync placed it.
    if (part->collider->transform().placementStamp() == part->placedAt) continue;
    const ColliderShape shape = ColliderShape::of(*part->collider, part->kind, nullptr);
    part->alone->setWorldTransform(toBullet(shape.position, shape.rotation));
  }
  if (!anyTrigger) return;
  world.updateAabbs();
  world.computeOverlappingPairs();
  for (auto& part : parts) {
    if (!part->alone || !part->builtAsTrigger) continue;
    btBroadphasePairArray& overlaps =
        static_cast<btPairCachingGhostObject&>(*part->alone).getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < overlaps.size(); ++i) touchesOf(*part, overlaps[i]);
  }
}

// The colliders of one of a trigger's pairs that touch it, the trigger itself aside.
void PhysicsWorld::Impl::touchesOf(Part& trigger, btBroadphasePair& pair) {
  const btCollisionObject* self = trigger.alone.get();
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!dispatcher.needsCollision(a, b)) return;
  const btCollisionObjectWrapper first(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
  const btCollisionObjectWrapper second(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
  if (!pair.m_algorithm) pair.m_algorithm = dispatcher.findAlgorithm(&first, &second, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  if (!pair.m_algorithm) return;
  btManifoldResult result(&first, &second);
  pair.m_algorithm->processCollision(&first, &second, world.getDispatchInfo(), &result);
  manifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int m = 0; m < manifolds.size(); ++m) {
    const btPersistentManifold& manifold = *manifolds[m];
    const bool selfFirst = manifold.getBody0() == self;
    const btCollisionObject* otherObject = selfFirst ? manifold.getBody1() : manifold.getBody0();
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold.getContactPoint(j);
      if (point.getDistance() > manifold.getContactBreakingThreshold()) continue;
      Part* other = partOf(otherObject, nullptr, selfFirst ? point.m_index1 : point.m_index0);
      if (!other) continue;
      const bool moves = trigger.owner || other->owner;
      const bool sameBody = trigger.owner && trigger.owner == other->owner;
      if (other == &trigger || !moves || sameBody) continue;
      const TriggerPairs::Pair found{trigger.id, other->id};
      if (std::find(touching.begin(), touching.end(), found) == touching.end()) touching.push_back(found);
    }
  }
}

// The pairs of solid colliders whose contacts Bullet kept from this step, at least one of them
// moving with a body, that one first.
void PhysicsWorld::Impl::findContacts() {
  touchingSolids.clear();
  // Bullet keeps a contact point a little past the surfaces; only these touch.
  constexpr btScalar touchingDistance = 0.005f;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold.getContactPoint(j);
      if (point.getDistance() > touchingDistance) continue;
      const Part* a = partOf(manifold.getBody0(), nullptr, point.m_index0);
      const Part* b = partOf(manifold.getBody1(), nullptr, point.m_index1);
      if (!a || !b || a == b || a->collider->isTrigger || b->collider->isTrigger) continue;
      if (!a->owner) std::swap(a, b);  // the side that moves is told first
      const TriggerPairs::Pair pair{a->id, b->id};
      if (std::find(touchingSolids.begin(), touchingSolids.end(), pair) == touchingSolids.end()) touchingSolids.push_back(pair);
    }
  }
}

namespace {

// Each kind of pair tells its own hooks: triggers or collisions.
void tellObject(bool collisions, Collider& self, Collider& other, bool enter) {
  GameObject& object = self.gameObject();
  const std::size_t count = object.components().size();
  for (std::size_t i = 0; i < count && object.activeInHierarchy(); ++i) {
    Component& component = *object.components()[i];
    if (collisions) {
      enter ? component.onCollisionEnter(other) : component.onCollisionExit(other);
    } else {
      enter ? component.onTriggerEnter(other) : component.onTriggerExit(other);
    }
  }
}

}  // namespace

void PhysicsWorld::Impl::tellEntries(TriggerPairs& kind, const std::vector<TriggerPairs::Pair>& list) {
  const bool collisions = &kind == &contacts;
  for (const TriggerPairs::Pair& pair : list) {
    // Each side's hooks may take either collider out of the world before the next side.
    if (!kind.tellNextSide(pair)) continue;
    auto* trigger = static_cast<Collider*>(Object::resolve(pair.trigger));
    auto* other = static_cast<Collider*>(Object::resolve(pair.other));
    if (!trigger || !other) continue;
    tellObject(collisions, *trigger, *other, true);
    if (kind.tellNextSide(pair)) tellObject(collisions, *other, *trigger, true);
  }
}

void PhysicsWorld::Impl::tellExits(TriggerPairs& kind, const std::vector<TriggerPairs::Leaving>& list) {
  const bool collisions = &kind == &contacts;
  for (const TriggerPairs::Leaving& leaving : list) {
    auto* trigger = static_cast<Collider*>(Object::resolve(leaving.pair.trigger));
    auto* other = static_cast<Collider*>(Object::resolve(leaving.pair.other));
    if (!trigger || !other) continue;
    if (leaving.sidesTold >= 1) tellObject(collisions, *trigger, *other, false);
    if (leaving.sidesTold >= 2) tellObject(collisions, *other, *trigger, false);
  }
}

bool PhysicsWorld::Impl::meets(const Part* part, const CapsuleCast& capsule, bool withTriggers) const {
  if (!part) return false;
  const Collider& collider = *part->collider;
  if (collider.isTrigger && !withTriggers) return false;
  const int layer = collider.gameObject().layer();
  if (layer < 0 || layer >= 32 || (capsule.layerMask & (1u << layer)) == 0) return false;
  for (const Transform* t = &collider.transform(); t && capsule.self; t = t->parent()) {
    if (&t->gameObject() == capsule.self) return false;
  }
  return true;
}

btCollisionObject& PhysicsWorld::Impl::placeProbe(const CapsuleCast& capsule, const glm::vec3& at) {
  if (!probeShape || capsule.radius != probeRadius || capsule.height != probeHeight) {
    probeRadius = capsule.radius;
    probeHeight = capsule.height;
    probeShape = std::make_unique<btCapsuleShape>(capsule.radius, std::max(capsule.height - 2 * capsule.radius, 0.0f));
    probe.setCollisionShape(probeShape.get());
  }
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(at)));
  return probe;
}

namespace {

// Every contact of the probe with a collider the capsule meets, handed to `onContact` with the
// other's part, the normal pointing from it toward the probe, and the contact's distance
// (negative inside).
template <class Part, class Meets, class OnContact>
struct ProbeContacts : btCollisionWorld::ContactResultCallback {
  ProbeContacts(const btCollisionObject& probe, Meets meets, OnContact onContact)
      : probe_(probe), meets_(meets), onContact_(onContact) {}

  // Triggers sit outside every collision group: the filtering is done per contact instead.
  bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != &probe_; }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int index0,
                           const btCollisionObjectWrapper* b, int, int index1) override {
    const bool probeIsA = a->getCollisionObject() == &probe_;
    const btCollisionObjectWrapper* other = probeIsA ? b : a;
    Part* part = meets_(other->getCollisionObject(), other->getCollisionShape(), probeIsA ? index1 : index0);
    if (!part) return 0;
    // Bullet's normal points from B toward A.
    const btVector3 normal = probeIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    onContact_(*part, fromBullet(normal), point.getDistance());
    return 0;
  }

  const btCollisionObject& probe_;
  Meets meets_;
  OnContact onContact_;
};

template <class Part, class Meets, class OnContact>
ProbeContacts<Part, Meets, OnContact> probeContacts(const btCollisionObject& probe, Meets meets, OnContact onContact) {
  return ProbeContacts<Part, Meets, OnContact>(probe, meets, onContact);
}

}  // namespace

// ---------------------------------------------------------------- the world

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
  Impl& impl = *impl_;
  if (impl.bodies.empty() && impl.parts.empty()) return;
  impl.sync();
  for (auto& body : impl.bodies) impl.integrate(*body, gravity_, dt);
  // One Bullet step of exactly dt, without Bullet's own interpolation.
  impl.world.stepSimulation(dt, 0);
  for (auto& body : impl.bodies) impl.writeBack(*body);

  impl.findContacts();
  impl.findTouching();
  impl.entered.clear();
  impl.left.clear();
  impl.pairs.update(impl.touching, impl.entered, impl.left);
  impl.enteredSolids.clear();
  impl.leftSolids.clear();
  impl.contacts.update(impl.touchingSolids, impl.enteredSolids, impl.leftSolids);
  // Hooks run only now, with Bullet idle; they may add or remove colliders.
  impl.tellExits(impl.pairs, impl.left);
  impl.tellEntries(impl.pairs, impl.entered);
  impl.tellExits(impl.contacts, impl.leftSolids);
  impl.tellEntries(impl.contacts, impl.enteredSolids);
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                           RaycastHit& hit, bool hitTriggers) {
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0)) return false;
  // An endless ray reaches far past any level.
  constexpr float farthest = 1e6f;
  const float reach = std::min(maxDistance, farthest);
  const glm::vec3 unit = direction / length;
  Impl& impl = *impl_;
  impl.sync();
  impl.world.updateAabbs();

  struct Collector : btCollisionWorld::RayResultCallback {
    Impl* impl;
    std::uint32_t mask;
    bool triggers;
    Impl::Part* best = nullptr;
    btVector3 normal;

    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
      const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
      Impl::Part* part = impl->partOf(result.m_collisionObject, nullptr, child);
      if (!part || result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      const Collider& collider = *part->collider;
      const int layer = collider.gameObject().layer();
      const bool onMask = layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
      if (!onMask || (collider.isTrigger && !triggers)) return m_closestHitFraction;
      m_closestHitFraction = result.m_hitFraction;
      m_collisionObject = result.m_collisionObject;
      best = part;
      normal = normalInWorldSpace ? result.m_hitNormalLocal
                                  : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
      return result.m_hitFraction;
    }
  } collector;
  collector.impl = &impl;
  collector.mask = layerMask;
  collector.triggers = hitTriggers;
  // Bullet's ray test of convex shapes already looks past a shape that holds the origin, as the
  // usual engine does.
  impl.world.rayTest(toBullet(origin), toBullet(origin + unit * reach), collector);
  if (!collector.best) return false;
  hit.collider = collector.best->collider;
  hit.distance = collector.m_closestHitFraction * reach;
  hit.point = origin + unit * hit.distance;
  hit.normal = glm::normalize(fromBullet(collector.normal));
  return true;
}

bool PhysicsWorld::sweepCapsule(const CapsuleCast& capsule, const glm::vec3& from, const glm::vec3& motion, SweepHit& hit) {
  const float length = glm::length(motion);
  if (!(length > 0)) return false;
  Impl& impl = *impl_;
  impl.sync();
  impl.world.updateAabbs();
  impl.placeProbe(capsule, from);

  struct Collector : btCollisionWorld::ConvexResultCallback {
    Impl* impl;
    const CapsuleCast* capsule;
    Impl::Part* best = nullptr;
    btVector3 normal;
    btVector3 point;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != &impl->probe; }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
      const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
      Impl::Part* part = impl->partOf(result.m_hitCollisionObject, nullptr, child);
      if (result.m_hitFraction >= m_closestHitFraction || !impl->meets(part, *capsule, false)) return m_closestHitFraction;
      m_closestHitFraction = result.m_hitFraction;
      best = part;
      normal = normalInWorldSpace ? result.m_hitNormalLocal
                                  : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
      point = result.m_hitPointLocal;
      return result.m_hitFraction;
    }
  } collector;
  collector.impl = &impl;
  collector.capsule = &capsule;
  const btTransform start(btQuaternion::getIdentity(), toBullet(from));
  const btTransform end(btQuaternion::getIdentity(), toBullet(from + motion));
  impl.world.convexSweepTest(impl.probeShape.get(), start, end, collector);
  if (!collector.best) return false;
  hit.collider = collector.best->collider;
  hit.distance = collector.m_closestHitFraction * length;
  hit.point = fromBullet(collector.point);
  glm::vec3 normal = fromBullet(collector.normal);
  const float normalLength = glm::length(normal);
  normal = normalLength > 0 ? normal / normalLength : -motion / length;
  hit.normal = glm::dot(normal, motion) > 0 ? -normal : normal;
  return true;
}

glm::vec3 PhysicsWorld::separateCapsule(const CapsuleCast& capsule, const glm::vec3& at) {
  Impl& impl = *impl_;
  impl.sync();
  impl.world.updateAabbs();
  btCollisionObject& probe = impl.placeProbe(capsule, at);
  glm::vec3 push(0);
  auto meets = [&](const btCollisionObject* object, const btCollisionShape* shape, int child) {
    Impl::Part* part = impl.partOf(object, shape, child);
    return impl.meets(part, capsule, false) ? part : nullptr;
  };
  // Each contact adds only what the push so far leaves of its depth, so two points of one face
  // do not push twice.
  auto onContact = [&](Impl::Part&, const glm::vec3& normal, float distance) {
    const float depth = -distance - glm::dot(push, normal);
    if (depth > 0) push += normal * depth;
  };
  auto collector = probeContacts<Impl::Part>(probe, meets, onContact);
  impl.world.contactTest(&probe, collector);
  return push;
}

void PhysicsWorld::overlapCapsule(const CapsuleCast& capsule, const glm::vec3& at, bool withTriggers,
                                  std::vector<Collider*>& out) {
  out.clear();
  Impl& impl = *impl_;
  impl.sync();
  impl.world.updateAabbs();
  btCollisionObject& probe = impl.placeProbe(capsule, at);
  auto meets = [&](const btCollisionObject* object, const btCollisionShape* shape, int child) {
    Impl::Part* part = impl.partOf(object, shape, child);
    return impl.meets(part, capsule, withTriggers) ? part : nullptr;
  };
  auto onContact = [&](Impl::Part& part, const glm::vec3&, float) {
    if (std::find(out.begin(), out.end(), part.collider) == out.end()) out.push_back(part.collider);
  };
  auto collector = probeContacts<Impl::Part>(probe, meets, onContact);
  // Touching counts, as for triggers.
  collector.m_closestDistanceThreshold = 0.01f;
  impl.world.contactTest(&probe, collector);
}

glm::mat3 PhysicsWorld::inverseInertia(const Rigidbody& body) {
  impl_->sync();
  const Impl::Body* found = impl_->bodyOf(&body);
  return found ? fromBullet(found->body->getInvInertiaTensorWorld()) : glm::mat3(1);
}

void PhysicsWorld::add(Rigidbody& rigidbody) {
  Impl& impl = *impl_;
  if (impl.bodyOf(&rigidbody)) return;
  auto body = std::make_unique<Impl::Body>();
  body->rigidbody = &rigidbody;
  const btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, body->compound.get());
  body->body = std::make_unique<btRigidBody>(info);
  body->body->setUserPointer(body.get());
  body->body->setUserIndex(bodyTag);
  // Every body stays awake, and turns without Bullet's gyroscopic term, as in the usual engine.
  body->body->setActivationState(DISABLE_DEACTIVATION);
  body->body->setFlags(0);
  body->lastPosition = rigidbody.transform().position();
  body->lastRotation = rigidbody.transform().rotation();
  impl.bodyIndex[&rigidbody] = body.get();
  ++impl.bodyChanges;
  impl.bodyOnObject.emplace(&rigidbody.gameObject(), body.get());
  impl.bodies.push_back(std::move(body));
}

void PhysicsWorld::remove(Rigidbody& rigidbody) {
  Impl& impl = *impl_;
  Impl::Body* body = impl.bodyOf(&rigidbody);
  if (!body) return;
  impl.takeOut(*body);
  for (auto& part : impl.parts) {
    if (part->owner == body) part->owner = nullptr;
    if (part->wanted == body) part->wanted = nullptr;
  }
  impl.bodyIndex.erase(&rigidbody);
  ++impl.bodyChanges;
  if (auto on = impl.bodyOnObject.find(&rigidbody.gameObject()); on != impl.bodyOnObject.end() && on->second == body) {
    impl.bodyOnObject.erase(on);
    for (auto& other : impl.bodies) {
      if (other.get() != body && &other->rigidbody->gameObject() == &rigidbody.gameObject()) {
        impl.bodyOnObject.emplace(&rigidbody.gameObject(), other.get());
        break;
      }
    }
  }
  std::erase_if(impl.bodies, [&](const auto& b) { return b.get() == body; });
}

void PhysicsWorld::add(Collider& collider) {
  Impl& impl = *impl_;
  const bool known = std::any_of(impl.parts.begin(), impl.parts.end(), [&](const auto& p) { return p->collider == &collider; });
  if (known) return;
  auto part = std::make_unique<Impl::Part>();
  part->collider = &collider;
  part->id = collider.id();
  part->kind = ColliderShape::kindOf(collider);
  impl.parts.push_back(std::move(part));
}

void PhysicsWorld::remove(Collider& collider) {
  Impl& impl = *impl_;
  auto it = std::find_if(impl.parts.begin(), impl.parts.end(), [&](const auto& p) { return p->collider == &collider; });
  if (it == impl.parts.end()) return;
  Impl::Part& part = **it;
  if (part.attached) impl.takeOut(*part.attached);
  if (part.alone) impl.world.removeCollisionObject(part.alone.get());
  std::vector<TriggerPairs::Leaving> left, leftSolids;
  impl.pairs.forget(part.id, left);
  impl.contacts.forget(part.id, leftSolids);
  impl.parts.erase(it);
  impl.tellExits(impl.pairs, left);
  impl.tellExits(impl.contacts, leftSolids);
}

}  // namespace esc
