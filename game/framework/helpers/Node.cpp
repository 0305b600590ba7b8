/*
 * Keeps two parallel lists for a node: the nodes it reaches and the link record that leads to
 * each. Links fill them through RegisterLink, and path code asks GetLink, which finds the target
 * by address and hands back a copy of the record at the same index.
 */
#include "game/framework/helpers/Node.h"

#include "engine/data/Fields.h"
#include "game/framework/helpers/Link.h"

namespace game {

ENG_COMPONENT(Node);

void Node::BindFields(eng::Fields<Node>& f) {
  // The reachable nodes and links are filled by the links themselves when they are created.
  (void)f;
}

int Node::IndexOf(const Node& _Target) const {
  for (std::size_t i = 0; i < m_ReachableNodes.size(); ++i)
    if (m_ReachableNodes[i].Get() == &_Target) return static_cast<int>(i);
  return -1;
}

void Node::RegisterLink(Node& _Target, Link& _Link, bool _Forward) {
  // Returning before either push keeps both lists the same length, so one index serves both.
  if (IndexOf(_Target) >= 0) return;
  m_ReachableNodes.emplace_back(&_Target);
  NodeLink record;
  record.m_Link.Reset(&_Link);
  record.m_Forward = _Forward;
  m_Links.push_back(record);
}

bool Node::IsNodeReachable(const Node& _Target) const { return IndexOf(_Target) >= 0; }

std::optional<NodeLink> Node::GetLink(const Node& _Target) const {
  const int index = IndexOf(_Target);
  if (index < 0 || static_cast<std::size_t>(index) >= m_Links.size()) return std::nullopt;
  if (!m_Links[static_cast<std::size_t>(index)].m_Link) return std::nullopt;  // the link is gone
  return m_Links[static_cast<std::size_t>(index)];
}

}  // namespace game
