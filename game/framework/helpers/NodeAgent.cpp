#include "game/framework/helpers/NodeAgent.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "game/framework/helpers/Node.h"

namespace game {

ENG_COMPONENT(NodeAgent);

void NodeAgent::BindFields(eng::Fields<NodeAgent>& f) {
  f("m_NodePath", &NodeAgent::m_NodePath);
  f("m_Speed", &NodeAgent::m_Speed);
  f("m_RotLerpFactor", &NodeAgent::m_RotLerpFactor).Range(0, 1000);
  f("m_IsPaused", &NodeAgent::m_IsPaused);
}

void NodeAgent::OnBegin() {
  m_Distance = 0;
  m_HasRotation = false;
  m_NodeReached = m_NodePath.onNodeReached.Connect(
      *this, [this](int _Index, Node* _Node, float _Distance) { OnNodeReached(_Index, _Node, _Distance); });
}

void NodeAgent::OnTick() {
  if (m_IsPaused) return;
  const float dt = GetTime().Delta();
  const float newDistance = m_Distance + m_Speed * dt;
  glm::quat wanted = m_HasRotation ? m_Rotation : GetTransform().Rotation();
  const glm::vec3 position = m_NodePath.MoveByDistance(m_Distance, newDistance, wanted);
  GetTransform().SetPosition(position);
  m_Rotation = wanted;
  if (!m_HasRotation) {
    m_HasRotation = true;
    GetTransform().SetRotation(m_Rotation);
  } else {
    GetTransform().SetRotation(glm::slerp(GetTransform().Rotation(), m_Rotation, eng::Clamp01(dt * m_RotLerpFactor)));
  }
  // Kept within one length of the path: the position is the same and the distance keeps its precision.
  const float length = m_NodePath.GetLength();
  m_Distance = length > 0 && newDistance >= length ? std::fmod(newDistance, length) : newDistance;
}

void NodeAgent::OnNodeReached(int _NodeIndex, Node* _Node, float _NewDistance) {
  (void)_NodeIndex;
  // The frame's own update overwrites both right after; kept for listeners that read them meanwhile.
  m_Distance = _NewDistance;
  if (_Node) GetTransform().SetPosition(_Node->GetTransform().Position());
}

}  // namespace game
