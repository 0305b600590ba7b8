#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Currency;
class CurrencyData;
class SaveManager;

// A row of numbered drop places on the ground where units of one kind rest one per place. The
// number of units it holds is kept in the level save, so the zone is refilled the same way on the
// next run. Input zones (filled by the player, emptied by machines) and output zones (filled by
// machines, emptied by the player) derive from it.
class CurrencyZone : public eng::Component {
 public:
  // One drop place: free, or holding a unit that is flying in (moving) or resting there.
  struct DropSpot {
    bool m_IsFree = true;
    bool m_IsMoving = false;
    eng::Ref<eng::Object> m_Target;  // where the unit rests
    eng::Ref<Currency> m_Currency;
    eng::Connection m_Connection;    // the output zone's subscription to the unit
  };

  static constexpr float c_FlightDuration = 1.0f;  // seconds, whatever the distance

  std::vector<eng::Ref<eng::Object>> m_SpotTrs;  // one per drop place, in fill order
  eng::Ref<eng::Object> m_ModelGo;
  std::string m_SaveKey;
  const CurrencyData* m_CurrencyType = nullptr;
  // The zone's own switch (shown and accepting), not the component's.
  bool m_Enabled = true;

  CurrencyZone();
  ~CurrencyZone() override;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_SpotTrs", &CurrencyZone::m_SpotTrs);
    f("m_ModelGo", &CurrencyZone::m_ModelGo);
    f("m_SaveKey", &CurrencyZone::m_SaveKey);
    f("m_CurrencyType", &CurrencyZone::m_CurrencyType);
    f("m_Enabled", &CurrencyZone::m_Enabled);
  }

  // Takes the unit into the first free place and flies it there; the saved count grows unless the
  // unit comes from the save. A full zone cannot take it: the unit is destroyed with a warning
  // (callers test CanAddCurrency first). Returns whether the unit was placed.
  bool AddCurrency(Currency& _Unit, bool _FromLoad = false);
  // Creates n units of the zone's kind and adds them.
  void FillSlot(int _Count);
  // Shows or hides the zone (its model).
  virtual void SetEnabled(bool _Enabled);
  bool IsEnabled() const { return m_Enabled; }

  int GetNbSpot() const { return static_cast<int>(m_DropSpots.size()); }
  int GetCapacity() const;  // free places
  int GetNbSpotTaken() const { return GetNbSpot() - GetCapacity(); }
  bool CanAddCurrency() const { return GetCapacity() > 0; }
  // A consumer took that many units out (after PickCurrencyCount): the saved count drops.
  void TookCurrency(int _Amount);
  // The count in the level save.
  int GetSavedCount() const;
  const std::vector<DropSpot>& GetDropSpots() const { return m_DropSpots; }

 protected:
  // Created before the machines and houses around it, which read and fill it when they are created.
  int ExecutionOrder() const override { return -10; }
  void OnCreate() override;
  // Flights in progress land at once: a zone that is switched off never keeps a place half taken.
  void OnDeactivate() override;

  // A unit came to rest in its place.
  virtual void OnCurrencyPlaced(Currency& _Unit);
  virtual void AffectSpot(Currency& _Unit, DropSpot& _Spot);
  virtual void FreeSpot(Currency& _Unit, DropSpot& _Spot);

  // Creates one unit of the zone's kind as a child of the zone; nullptr when the kind has no unit.
  Currency* CreateUnit();
  void SaveCount(int _Count);

  DropSpot* FindSpot(const Currency& _Unit);

  std::vector<DropSpot> m_DropSpots;
  eng::Ref<SaveManager> m_SaveManager;

 private:
  eng::Routine Flight(std::size_t _Index, eng::Ref<Currency> _Unit);
  void Land(std::size_t _Index);
  std::vector<eng::RoutineHandle> m_Flights;  // parallel to m_DropSpots
};

}  // namespace game
