#pragma once
#include "engine/core/Component.h"

namespace game {

// A level component that keeps or drops part of a planet by a remote value: it applies its test
// once, when it is created. A level can so carry two variants of an area, one kept when the value
// is true and the other when it is false.
class ABTest : public eng::Component {
 public:
  virtual void ApplyABTest() = 0;

 protected:
  void OnCreate() override;
};

}  // namespace game
