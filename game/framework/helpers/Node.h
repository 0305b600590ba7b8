#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/helpers/NodeLink.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Link;

// A stop of the path facility. Links register themselves on the nodes they join, so each node
// knows which nodes it reaches and by which link.
class Node : public eng::Component {
 public:
  std::vector<eng::Ref<Node>> m_ReachableNodes;
  std::vector<NodeLink> m_Links;  // same order as m_ReachableNodes

  static void BindFields(eng::Fields<Node>& f);

  // Records that `_Target` is reached through `_Link`; a target already known keeps its first link.
  void RegisterLink(Node& _Target, Link& _Link, bool _Forward);
  bool IsNodeReachable(const Node& _Target) const;
  // The way to `_Target`, or none when no link joins them.
  std::optional<NodeLink> GetLink(const Node& _Target) const;

 private:
  int IndexOf(const Node& _Target) const;
};

}  // namespace game
