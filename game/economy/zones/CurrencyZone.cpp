/*
 * Holds units in fixed places and keeps their number in the save. OnCreate builds the places and
 * refills them from the saved count; AddCurrency reserves a place, raises the count for a new unit
 * and normally sends it off through Flight, and Land finishes each arrival. A unit on its way
 * therefore already holds its place and is counted. Releasing is split in two: FreeSpot empties
 * the place, TookCurrency lowers the count, and neither calls the other.
 */
#include "game/economy/zones/CurrencyZone.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Template.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/save/SaveManager.h"

namespace game {

CurrencyZone::CurrencyZone() = default;
CurrencyZone::~CurrencyZone() = default;

void CurrencyZone::OnCreate() {
  m_SaveManager.Reset(SaveManager::Instance());
  m_DropSpots.clear();
  // m_DropSpots and m_Flights share the index of m_SpotTrs; AddCurrency, Flight and OnDeactivate
  // rely on that.
  m_DropSpots.resize(m_SpotTrs.size());
  m_Flights.assign(m_SpotTrs.size(), {});
  for (std::size_t i = 0; i < m_SpotTrs.size(); ++i) {
    m_DropSpots[i].m_Target = m_SpotTrs[i];
    if (!m_SpotTrs[i])
      eng::Log::Error("CurrencyZone " + GetObject().Path() + ": m_SpotTrs/" + std::to_string(i) +
                      " names no object; units placed there rest at the zone's origin");
  }
  if (eng::Object* model = m_ModelGo.Get()) model->SetActive(m_Enabled);

  // The saved count is outside input: a level that lost places, or a damaged file, must neither
  // leave units outside the places nor create an unbounded number of them.
  const int saved = GetSavedCount();
  // Saved 9 with 6 places gives 6; saved -1 gives 0.
  const int count = std::clamp(saved, 0, GetNbSpot());
  if (count != saved) {
    eng::Log::Warning("CurrencyZone " + GetObject().Path() + ": saved unit count " + std::to_string(saved) +
                      " does not fit its " + std::to_string(GetNbSpot()) + " places; kept " + std::to_string(count));
    // Written back, because later changes add to or subtract from the stored number.
    SaveCount(count);
  }
  for (int i = 0; i < count; ++i) {
    Currency* unit = CreateUnit();
    if (!unit) break;
    AddCurrency(*unit, true);
  }
}

// Without a save manager the zone starts empty, and SaveCount does nothing.
int CurrencyZone::GetSavedCount() const {
  SaveManager* save = m_SaveManager.Get();
  return save ? save->GetObjectCurrencyQuantity(m_SaveKey, GetObject(), true) : 0;
}

void CurrencyZone::SaveCount(int _Count) {
  if (SaveManager* save = m_SaveManager.Get())
    save->SaveObjectCurrencyQuantity(m_SaveKey, GetObject(), true, std::max(0, _Count));
}

Currency* CurrencyZone::CreateUnit() {
  if (!m_CurrencyType || !m_CurrencyType->m_Template) {
    eng::Log::Error("CurrencyZone " + GetObject().Path() + ": m_CurrencyType has no unit template");
    return nullptr;
  }
  eng::Object* object =
      GetWorld().Instantiate(*m_CurrencyType->m_Template, GetTransform().Position(), glm::quat(1, 0, 0, 0), &GetObject());
  if (!object) return nullptr;
  Currency* unit = object->GetComponent<Currency>();
  if (!unit) {
    eng::Log::Error("CurrencyZone " + GetObject().Path() + ": the unit template of " + m_CurrencyType->Id() +
                    " carries no Currency");
    GetWorld().Destroy(*object);
    return nullptr;
  }
  if (!unit->m_CurrencyData) unit->m_CurrencyData = m_CurrencyType;
  return unit;
}

bool CurrencyZone::AddCurrency(Currency& _Unit, bool _FromLoad) {
  auto free = std::find_if(m_DropSpots.begin(), m_DropSpots.end(), [](const DropSpot& s) { return s.m_IsFree; });
  if (free == m_DropSpots.end()) {
    // Whoever sent it has already let it go: better gone than lying unsaved outside the places.
    eng::Log::Warning("CurrencyZone " + GetObject().Path() + ": no free place for a unit; it is removed");
    _Unit.Destroy();
    return false;
  }
  _Unit.GetObject().SetParent(&GetObject(), true);
  _Unit.EnableBase(false);
  _Unit.SetInteractable(false);
  const auto index = static_cast<std::size_t>(free - m_DropSpots.begin());
  AffectSpot(_Unit, *free);
  // OnDeactivate finishes the flights under way when the zone goes inactive, so none is started in
  // that state either.
  if (_FromLoad || !GetObject().ActiveInHierarchy()) {
    // Restored units are shown in their places at once.
    Land(index);
  } else {
    m_DropSpots[index].m_IsMoving = true;
    m_Flights[index] = StartRoutine(Flight(index, eng::Ref<Currency>(_Unit)));
  }
  // Restored units are in the count already; adding 1 for each would double it at every load, 3
  // units being saved as 6.
  if (!_FromLoad) SaveCount(GetSavedCount() + 1);
  return true;
}

void CurrencyZone::FillSlot(int _Count) {
  // CanAddCurrency is asked before each unit is made, so a _Count larger than the room ends the
  // loop rather than creating units for AddCurrency to destroy.
  for (int i = 0; i < _Count && CanAddCurrency(); ++i) {
    Currency* unit = CreateUnit();
    if (!unit) return;
    AddCurrency(*unit);
  }
}

eng::Routine CurrencyZone::Flight(std::size_t _Index, eng::Ref<Currency> _Unit) {
  const glm::vec3 start = _Unit ? _Unit->GetTransform().Position() : GetTransform().Position();
  float t = 0;
  while (t < 1) {
    t += GetTime().Delta() / c_FlightDuration;
    // Read anew each frame, so the unit follows a place that moves. With no target it heads for
    // the zone's origin.
    const eng::Object* target = m_DropSpots[_Index].m_Target.Get();
    const glm::vec3 end = target ? target->GetTransform().Position() : GetTransform().Position();
    if (Currency* unit = _Unit.Get()) unit->GetTransform().SetPosition(start + (end - start) * std::clamp(t, 0.0f, 1.0f));
    co_await eng::NextFrame{};
  }
  Land(_Index);
}

void CurrencyZone::Land(std::size_t _Index) {
  DropSpot& spot = m_DropSpots[_Index];
  spot.m_IsMoving = false;
  Currency* unit = spot.m_Currency.Get();
  if (!unit) {
    // The unit vanished on its way: the place and the count no longer hold it.
    spot.m_IsFree = true;
    spot.m_Currency.Reset();
    SaveCount(GetSavedCount() - 1);
    return;
  }
  const eng::Object* target = spot.m_Target.Get();
  // Sets the exact end point, which restored units and flights cut short have not reached by
  // themselves.
  unit->GetTransform().SetPosition(target ? target->GetTransform().Position() : GetTransform().Position());
  OnCurrencyPlaced(*unit);
}

void CurrencyZone::OnDeactivate() {
  for (std::size_t i = 0; i < m_DropSpots.size(); ++i) {
    if (!m_DropSpots[i].m_IsMoving) continue;
    // Stopped first, so the flight cannot go on moving a unit that Land has already put in place.
    StopRoutine(m_Flights[i]);
    Land(i);
  }
}

void CurrencyZone::SetEnabled(bool _Enabled) {
  m_Enabled = _Enabled;
  if (eng::Object* model = m_ModelGo.Get()) model->SetActive(_Enabled);
}

int CurrencyZone::GetCapacity() const {
  // Counts the free places, not all of them: 6 places with 1 unit resting and 1 in flight give 4.
  return static_cast<int>(std::count_if(m_DropSpots.begin(), m_DropSpots.end(), [](const DropSpot& s) { return s.m_IsFree; }));
}

void CurrencyZone::TookCurrency(int _Amount) {
  // Zero and negative amounts are ignored, so this cannot raise the count; SaveCount stops it at
  // 0.
  if (_Amount > 0) SaveCount(GetSavedCount() - _Amount);
}

CurrencyZone::DropSpot* CurrencyZone::FindSpot(const Currency& _Unit) {
  for (DropSpot& spot : m_DropSpots)
    if (!spot.m_IsFree && spot.m_Currency.Get() == &_Unit) return &spot;
  return nullptr;
}

// Land calls this once the unit rests in its place; nothing is done here.
void CurrencyZone::OnCurrencyPlaced(Currency& _Unit) { (void)_Unit; }

void CurrencyZone::AffectSpot(Currency& _Unit, DropSpot& _Spot) {
  _Spot.m_IsFree = false;
  _Spot.m_Currency.Reset(&_Unit);
}

void CurrencyZone::FreeSpot(Currency& _Unit, DropSpot& _Spot) {
  (void)_Unit;
  // m_Target is left as it is, so the place can be filled again.
  _Spot.m_Connection.Disconnect();
  _Spot.m_IsFree = true;
  _Spot.m_IsMoving = false;
  _Spot.m_Currency.Reset();
}

}  // namespace game
