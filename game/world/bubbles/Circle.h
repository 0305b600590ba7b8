#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CircleManager;

// One oxygen circle on the ground: a bubble spot's bubble, a worker's passive bubble or the
// player's own bubble. It holds the centre and radius given by its last Refresh (it does not follow
// its object in between) and tells the circle manager when it changed, so the outline, the discs
// and the revivals are recomputed on the next frame.
class Circle : public eng::Component {
 public:
  static void BindFields(eng::Fields<Circle>& f);

  // Finds the manager, stores the flags, becomes active and dirty and registers: a player circle
  // becomes the manager's player circle, any other joins its list.
  void Init(bool _IsPlayer, bool _IsPassive);
  // Takes the object's current world position and the radius; marks the manager dirty.
  void Refresh(float _Radius);
  // Only active circles take part in the outline and in revivals.
  void SetActive(bool _IsActive);

  bool IsDirty() const { return m_IsDirty; }
  void ResetDirty() { m_IsDirty = false; }
  bool IsPassive() const { return m_IsPassive; }
  bool IsActive() const { return m_IsActive; }
  bool IsPlayer() const { return m_IsPlayer; }
  float GetRadius() const { return m_Radius; }
  const glm::vec3& GetPosition() const { return m_Position; }

  float m_Radius = 0;
  glm::vec3 m_Position{0};
  eng::Ref<CircleManager> m_CircleManager;
  bool m_IsPlayer = false;
  bool m_IsPassive = false;
  bool m_IsActive = false;
  bool m_IsDirty = false;

 protected:
  // A non-player circle leaves the manager's list when it is destroyed.
  void OnTeardown() override;

 private:
  void MarkManagerDirty();
};

}  // namespace game
