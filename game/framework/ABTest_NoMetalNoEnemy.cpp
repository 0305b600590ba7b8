/*
 * Sets the object's activity at creation from one remote lookup: switch false and m_Activate true
 * leave the object inactive.
 */
#include "game/framework/ABTest_NoMetalNoEnemy.h"

#include "engine/data/Fields.h"
#include "game/framework/DVR.h"

namespace game {

ENG_COMPONENT(ABTest_NoMetalNoEnemy);

void ABTest_NoMetalNoEnemy::BindFields(eng::Fields<ABTest_NoMetalNoEnemy>& f) { f("m_Activate", &ABTest_NoMetalNoEnemy::m_Activate); }

void ABTest_NoMetalNoEnemy::ApplyABTest() { GetObject().SetActive(DVR::NO_METAL_NO_ENNEMIS == m_Activate); }

}  // namespace game
