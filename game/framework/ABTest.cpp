/*
 * Applies the derived class's test once, during creation.
 */
#include "game/framework/ABTest.h"

namespace game {

void ABTest::OnCreate() { ApplyABTest(); }

}  // namespace game
