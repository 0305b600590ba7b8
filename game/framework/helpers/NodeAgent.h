#pragma once
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/framework/helpers/NodePath.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

// Moves its object along a node path at a constant speed, turning smoothly to face where it goes.
class NodeAgent : public eng::Component {
 public:
  NodePath m_NodePath;
  float m_Speed = 1;          // world units per second
  float m_RotLerpFactor = 5;  // blend per second towards the wanted facing
  bool m_IsPaused = false;
  float m_Distance = 0;
  bool m_HasRotation = false;
  glm::quat m_Rotation{1, 0, 0, 0};

  static void BindFields(eng::Fields<NodeAgent>& f);

  void SetPaused(bool _Paused) { m_IsPaused = _Paused; }

 protected:
  void OnBegin() override;
  void OnTick() override;

 private:
  void OnNodeReached(int _NodeIndex, Node* _Node, float _NewDistance);
  eng::ScopedConnection m_NodeReached;
};

}  // namespace game
