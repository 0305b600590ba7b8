#pragma once
#include "engine/core/Ref.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Link;

// One way of travelling a link: the link and whether it is travelled from its from-node to its
// to-node (forward) or back.
struct NodeLink {
  eng::Ref<Link> m_Link;
  bool m_Forward = true;

  static void BindFields(eng::Fields<NodeLink>& f);
};

}  // namespace game
