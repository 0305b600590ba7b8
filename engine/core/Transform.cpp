/*
 * Keeps a local position, rotation and scale and derives the world matrix and rotation lazily from
 * the parent chain. The local setters mark the subtree stale; the next world-space read recomputes
 * what it needs, parents first, and caches it. World-space setters convert their argument into the
 * parent's space and go through the local setters, so staleness is handled in one place.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

namespace eng {

const Transform* Transform::ParentTransform() const {
  Object* parent = m_Owner.Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

void Transform::MarkWorldDirty() const {
  // A dirty transform always has dirty descendants, so the walk can stop at one already dirty.
  if (m_WorldDirty) return;
  m_WorldDirty = true;
  for (auto& child : m_Owner.Children()) child->GetTransform().MarkWorldDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  m_LocalPosition = p;
  // Cleared so that MarkWorldDirty does not return early here and still visits the children when
  // this transform was already stale.
  m_WorldDirty = false;
  MarkWorldDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
  m_LocalRotation = glm::normalize(r);
  m_WorldDirty = false;
  MarkWorldDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  m_LocalScale = s;
  m_WorldDirty = false;
  MarkWorldDirty();
}

glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(m_LocalRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

const glm::mat4& Transform::LocalToWorld() const {
  if (m_WorldDirty) {
    // A point is scaled first, then rotated, then moved: with scale 2, no rotation and position
    // (1, 0, 0), local (1, 0, 0) becomes (3, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                      glm::scale(glm::mat4(1), m_LocalScale);
    const Transform* parent = ParentTransform();
    m_LocalToWorld = parent ? parent->LocalToWorld() * local : local;
    // Composed apart from the matrix, whose axes also carry scale and possibly shear.
    m_WorldRotation = parent ? glm::normalize(parent->Rotation() * m_LocalRotation) : m_LocalRotation;
    m_WorldDirty = false;
  }
  return m_LocalToWorld;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat Transform::Rotation() const {
  // Called for its side effect: it refreshes m_WorldRotation together with the matrix.
  LocalToWorld();
  return m_WorldRotation;
}

glm::vec3 Transform::LossyScale() const {
  const Transform* parent = ParentTransform();
  return parent ? parent->LossyScale() * m_LocalScale : m_LocalScale;
}

void Transform::SetPosition(const glm::vec3& p) {
  const Transform* parent = ParentTransform();
  // With an unrotated parent at (10, 0, 0) and scale 2, world (14, 0, 0) is stored as local (2, 0,
  // 0).
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& r) {
  const Transform* parent = ParentTransform();
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * r : r);
}

glm::vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  SetPosition(p);
  SetRotation(r);
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

void Transform::SetForward(const glm::vec3& forward) { SetRotation(LookRotation(forward, glm::vec3(0, 1, 0))); }

void Transform::SetUp(const glm::vec3& up) {
  if (glm::length(up) < 1e-6f) return;
  glm::quat turn = glm::rotation(Up(), glm::normalize(up));
  // The turn is expressed in world axes, so it multiplies the current rotation from the left.
  SetRotation(turn * Rotation());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const { return glm::vec3(LocalToWorld() * glm::vec4(local, 1)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

}  // namespace eng
