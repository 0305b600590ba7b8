/*
 * Ties a link to its two nodes and supplies the end positions that the concrete links compute
 * with. Positions are read live, whereas the length is kept until m_HasCache is cleared.
 */
#include "game/framework/helpers/Link.h"

#include "engine/core/Log.h"
#include "game/framework/helpers/Node.h"

namespace game {

float Link::GetLength() {
  if (!m_HasCache) ComputeCache();
  return m_Length;
}

void Link::Register() {
  if (m_Registered) return;
  Node* from = m_FromNode.Get();
  Node* to = m_ToNode.Get();
  if (!from || !to) {
    eng::Log::Error("Link " + GetObject().Path() + ": it needs both a from-node and a to-node");
    return;
  }
  // Set only once both nodes are found, so a failed call can be repeated later.
  m_Registered = true;
  from->RegisterLink(*to, *this, true);
  to->RegisterLink(*from, *this, false);
}

glm::vec3 Link::FromPosition() const {
  if (auto* from = m_FromNode.Get()) return from->GetTransform().Position();
  return GetTransform().Position();
}

glm::vec3 Link::ToPosition() const {
  if (auto* to = m_ToNode.Get()) return to->GetTransform().Position();
  return FromPosition();
}

}  // namespace game
