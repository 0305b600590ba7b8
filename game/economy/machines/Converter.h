#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/world/revive/Revivable_Repairable.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Currency;
class CurrencyZone_Dropable;
class CurrencyZone_Pickable;

// A repairable machine that turns units into another kind: once repaired, whenever every input
// zone holds its count of resting units and the output zone has a free place, it takes them,
// draws them in, works for its production time and puts one unit into the output zone. The
// input zones' saved counts drop only when the unit is made, so a cycle cut short by quitting
// loses nothing. A turntable on top shows what it makes.
class Converter : public Revivable_Repairable {
 public:
  struct Need {
    eng::Ref<CurrencyZone_Dropable> m_CurrencyZone;
    int m_Count = 1;  // units taken from that zone per cycle
    static void BindFields(eng::Fields<Need>& f);
  };

  static constexpr float c_IntakeDuration = 0.5f;

  std::vector<Need> m_Needs;
  eng::Ref<CurrencyZone_Pickable> m_TargetZone;
  eng::Ref<eng::Object> m_CurrencyContainer;
  float m_GenDuration = 10;
  float m_ContainerRotSpeed = 90;

  static void BindFields(eng::Fields<Converter>& f);

  void RefreshState() override;
  void Validate() override;
  void OnBonusActivated(std::string_view _BonusKey, float _ProductionSpeedFactor, bool _Enabled);

  bool IsGenerating() const { return m_IsGenerating; }
  float GetProductionTime() const { return m_RGenDuration; }
  // Every input holds its count and the output has room.
  bool CanStartCycle() const;

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTick() override;

 private:
  void SetZonesEnabled(bool _Enabled);
  void CreateDisplayUnit();
  void StartCycle();
  eng::Routine Production(std::vector<eng::Ref<Currency>> _Units);
  void Produce();

  bool m_IsGenerating = false;
  float m_RGenDuration = 10;
  eng::RoutineHandle m_Production;
};

}  // namespace game
