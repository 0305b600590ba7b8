#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

class ScreenMarkersManager;

// Gives its object a screen-edge marker: from its first active frame it holds a marker slot and
// keeps the marker on its world position, until OnRemove (or its destruction) gives the slot up.
class Target : public eng::Component {
 public:
  static void BindFields(eng::Fields<Target>&) {}

  void OnRemove();
  int GetIndex() const { return m_Index; }

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTick() override;
  void OnTeardown() override;

 private:
  int m_Index = -1;
  eng::Ref<ScreenMarkersManager> m_MarkersManager;
};

}  // namespace game
