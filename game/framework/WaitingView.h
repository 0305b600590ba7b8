#pragma once
#include "game/framework/View.h"

namespace game {

// The overlay the shop shows while a purchase is under way: it covers the screen and takes the
// touches, so nothing else can be tapped meanwhile.
class WaitingView : public View<WaitingView> {
 public:
  static void BindFields(eng::Fields<WaitingView>& f);
};

}  // namespace game
