#pragma once
#include "engine/core/Ref.h"
#include "game/economy/currency/Currency.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Level;

// A metal unit. Lying in the fog, it clears a disc of fog around itself: it creates its
// fog-clearing zone under the level when created and removes it when destroyed.
class Currency_Metal : public Currency {
 public:
  const eng::Template* m_FogClearZoneTemplate = nullptr;  // may be absent: then no zone
  float m_FogClearZoneRadius = 4;
  float m_FogClearZoneThickness = 1;

  eng::Ref<Level> m_Level;
  eng::Ref<eng::Object> m_FogClearZone;

  static void BindFields(eng::Fields<Currency_Metal>& f);

 protected:
  void OnCreate() override;
  void OnTeardown() override;
};

}  // namespace game
