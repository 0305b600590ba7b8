#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Transformation;

// A world object that comes alive when an oxygen bubble covers it: bubble spots, workers,
// bridges, machines, props. Whether it is covered is decided by the bubble outline, which calls
// Init once per load, Revive when a bubble grows over it and ReviveTemporary while the player's
// own bubble passes over it. Revival is final; only a temporary revival can end. Every change
// plays the object's transformations and raises onRevived(_Revive, _Immediate).
class Revivable : public eng::Component {
 public:
  // (_Revive, _Immediate): _Revive is false only when a temporary revival ends.
  eng::Signal<bool, bool> onRevived;

  bool m_IsTemporaryRevivable = false;
  eng::Ref<eng::Object> m_ReviveTransfosContainer;
  eng::Ref<eng::Object> m_DeadTransfosContainer;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_IsTemporaryRevivable", &Revivable::m_IsTemporaryRevivable);
    f("m_ReviveTransfosContainer", &Revivable::m_ReviveTransfosContainer);
    f("m_DeadTransfosContainer", &Revivable::m_DeadTransfosContainer);
  }

  // Called once per load: revives at once (no animation) when the saved bubbles cover the object.
  virtual void Init(bool _IsRevived);
  // Revives for good; a temporarily revived object keeps the looks it already shows.
  virtual void Revive(bool _Immediate);
  virtual void ReviveTemporary(bool _Revive, bool _Immediate);

  bool IsRevived() const { return m_IsRevived; }
  bool IsTemporaryRevived() const { return m_IsTemporaryRevived; }

  const std::vector<eng::Ref<Transformation>>& GetReviveTransfos() const { return m_ReviveTransfos; }
  const std::vector<eng::Ref<Transformation>>& GetDeadTransfos() const { return m_DeadTransfos; }

 protected:
  // Collects the transformations and registers with the bubble outline.
  void OnCreate() override;

  bool m_IsRevived = false;
  bool m_IsTemporaryRevived = false;
  std::vector<eng::Ref<Transformation>> m_ReviveTransfos;
  std::vector<eng::Ref<Transformation>> m_DeadTransfos;
};

}  // namespace game
