#pragma once
#include "game/framework/ABTest.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// Keeps its object active exactly when the remote switch for the planet without metal and enemies (NO_METAL_NO_ENNEMIS) equals m_Activate.
class ABTest_NoMetalNoEnemy : public ABTest {
 public:
  bool m_Activate = false;

  void ApplyABTest() override;

  static void BindFields(eng::Fields<ABTest_NoMetalNoEnemy>& f);
};

}  // namespace game
