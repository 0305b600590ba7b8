#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/framework/helpers/MovingMode.h"
#include "game/framework/helpers/NodeLink.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Node;

// A route through nodes in travel order, held inside the component that travels it. On first use
// it gathers the links between consecutive nodes (and the way back for LOOP and PING_PONG);
// distances along it are taken modulo its length.
struct NodePath {
  // (_NodeIndex, _Node, _NewDistance): a node was reached while moving.
  eng::Signal<int, Node*, float> onNodeReached;
  std::vector<eng::Ref<Node>> m_Path;
  MovingMode m_MovingMode = MovingMode::LOOP;
  bool m_HasCache = false;
  std::vector<NodeLink> m_NodeLinks;
  float m_Length = 0;

  NodePath() = default;
  NodePath(const NodePath& other);
  NodePath& operator=(const NodePath& other);

  static void BindFields(eng::Fields<NodePath>& f);

  float GetLength();
  glm::vec3 GetPosByDistance(float _Distance);
  // Distance from the start to where the path leaves `_Node`; the whole length when it never does.
  float GetNodeDistance(const Node& _Node);
  // The position at `_To`; `_Rotation` faces from the position at `_From` to it. Raises
  // onNodeReached for the start and for each node left between the two distances' links.
  glm::vec3 MoveByDistance(float _From, float _To, glm::quat& _Rotation);
  // Forgets the gathered links (after the nodes or links changed).
  void ClearCache();

 private:
  void ComputeCache();
  // The record holding `_Distance` (already wrapped) and the offset along that link in its own
  // direction; -1 when the path has no links.
  int Locate(float _Distance, float& _Offset);
  float Wrap(float _Distance) const;
  glm::vec3 PositionOn(int _Record, float _Offset);
};

}  // namespace game
