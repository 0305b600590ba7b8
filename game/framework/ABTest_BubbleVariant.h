#pragma once
#include "game/framework/ABTest.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// Keeps its object active exactly when the remote switch for the small-bubble tutorial variant (NEW_TUTO_V31) equals m_Activate.
class ABTest_BubbleVariant : public ABTest {
 public:
  bool m_Activate = false;

  void ApplyABTest() override;

  static void BindFields(eng::Fields<ABTest_BubbleVariant>& f);
};

}  // namespace game
