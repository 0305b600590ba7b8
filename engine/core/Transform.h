#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace eng {

class Object;

// Placement of an object relative to its parent: local position, rotation and scale, with the
// world values derived from the parent chain (cached until something above changes). Axes: X right,
// Y up, Z forward.
class Transform {
 public:
  explicit Transform(Object& owner) : m_Owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  const glm::vec3& LocalPosition() const { return m_LocalPosition; }
  const glm::quat& LocalRotation() const { return m_LocalRotation; }
  const glm::vec3& LocalScale() const { return m_LocalScale; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  // The world scale as far as a scale can describe it (exact without rotated non-uniform parents).
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& r);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);

  glm::vec3 Forward() const;
  glm::vec3 Up() const;
  glm::vec3 Right() const;
  void SetForward(const glm::vec3& forward);  // keeps the world up as far as possible
  void SetUp(const glm::vec3& up);            // turns the shortest way from the current up

  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;  // rotation only
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  Object& Owner() const { return m_Owner; }

  // Called by Object when the parent chain changes; marks this and every child's cache stale.
  void MarkWorldDirty() const;

 private:
  const Transform* ParentTransform() const;

  Object& m_Owner;
  glm::vec3 m_LocalPosition{0};
  glm::quat m_LocalRotation{1, 0, 0, 0};
  glm::vec3 m_LocalScale{1};
  mutable glm::mat4 m_LocalToWorld{1};
  mutable glm::quat m_WorldRotation{1, 0, 0, 0};
  mutable bool m_WorldDirty = true;
};

}  // namespace eng
