#pragma once
#include "engine/core/Component.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// Removes its object a set time after it was created (one-shot effects, flying leftovers).
class SelfDestroy : public eng::Component {
 public:
  float m_Delay = 1;

  static void BindFields(eng::Fields<SelfDestroy>& f);

 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  double m_Time = 0;
};

}  // namespace game
