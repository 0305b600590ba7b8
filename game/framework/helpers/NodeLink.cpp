/*
 * Exposes a link reference and its direction of travel as named fields for data binding.
 */
#include "game/framework/helpers/NodeLink.h"

#include "engine/data/Fields.h"
#include "game/framework/helpers/Link.h"

namespace game {

ENG_STRUCT(NodeLink);

void NodeLink::BindFields(eng::Fields<NodeLink>& f) {
  f("m_Link", &NodeLink::m_Link);
  f("m_Forward", &NodeLink::m_Forward);
}

}  // namespace game
