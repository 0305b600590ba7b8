#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/data/Fields.h"
#include "game/framework/SingletonMB.h"

namespace eng {
class Object;
}  // namespace eng

namespace game {

// A desk in the scene: where the astronaut stands while its view is open (m_DeskSpot, also the way
// he faces) and the notification that he reached it. One per planet for each kind of desk.
template <class T>
class Desk : public SingletonMB<T> {
 public:
  eng::Signal<> onReached;
  eng::Ref<eng::Object> m_DeskSpot;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_DeskSpot", &Desk::m_DeskSpot);
  }

  // The player opened the desk's view.
  void Reach() { onReached.Emit(); }
  eng::Object* GetDeskSpot() const { return m_DeskSpot.Get(); }
};

// The character desk: where carried resources are sold and the character upgrades are bought.
class Desk_Character : public Desk<Desk_Character> {
 public:
  static void BindFields(eng::Fields<Desk_Character>& f) { Desk::BindFields(f); }
};

}  // namespace game
