/*
 * Compares a remote switch with m_Activate at creation; if both are false, the object is active,
 * as when both are true.
 */
#include "game/framework/ABTest_BubbleVariant.h"

#include "engine/data/Fields.h"
#include "game/framework/DVR.h"

namespace game {

ENG_COMPONENT(ABTest_BubbleVariant);

void ABTest_BubbleVariant::BindFields(eng::Fields<ABTest_BubbleVariant>& f) { f("m_Activate", &ABTest_BubbleVariant::m_Activate); }

void ABTest_BubbleVariant::ApplyABTest() { GetObject().SetActive(DVR::NEW_TUTO_V31 == m_Activate); }

}  // namespace game
