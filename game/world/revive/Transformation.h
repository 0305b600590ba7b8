#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// A small visual change that a structure plays when its state changes (revived, dead again,
// repaired, a resource stage growing or dying). Play(true) shows the end look at once, which is
// how a state restored from the save is shown; Play(false) animates it. The base does nothing.
class Transformation : public eng::Component {
 public:
  // When set, every play shows the end look at once, whatever the caller asks.
  bool m_AlwaysImmediate = false;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_AlwaysImmediate", &Transformation::m_AlwaysImmediate);
  }

  virtual void Play(bool _Immediate) { (void)_Immediate; }
  virtual void Stop() {}

  // Every transformation component on `_Container` itself, in their order on it; empty for none.
  static std::vector<eng::Ref<Transformation>> Collect(const eng::Object* _Container);
  // Plays, or stops, every transformation of a list that still exists.
  static void PlayAll(const std::vector<eng::Ref<Transformation>>& _Transfos, bool _Immediate);
  static void StopAll(const std::vector<eng::Ref<Transformation>>& _Transfos);

 protected:
  // `_Immediate` or m_AlwaysImmediate.
  bool IsImmediate(bool _Immediate) const { return _Immediate || m_AlwaysImmediate; }
};

}  // namespace game
