/*
 * Accepts paid units, keeps the free-place label in step and hands resting units to consumers. A
 * payer asks CanGiveCurrency, then GiveCurrency tests the unit again and passes it to the base
 * zone's AddCurrency. Once the unit rests, GetCurrencyAmount counts it and PickCurrencyCount can
 * detach it. AffectSpot and FreeSpot let the base change the place first and then call RefreshUI,
 * because the label's number is computed from the places.
 */
#include "game/economy/zones/CurrencyZone_Dropable.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/WorldCurrencyUI.h"

namespace game {

ENG_COMPONENT(CurrencyZone_Dropable);

CurrencyZone_Dropable::CurrencyZone_Dropable() = default;
CurrencyZone_Dropable::~CurrencyZone_Dropable() = default;

void CurrencyZone_Dropable::BindFields(eng::Fields<CurrencyZone_Dropable>& f) {
  CurrencyZone::BindFields(f);
  f("m_CurrencyUITemplate", &CurrencyZone_Dropable::m_CurrencyUITemplate)
      .RootNeeds<WorldCurrencyUI>("WorldCurrencyUI component");
  f("m_UILocalPos", &CurrencyZone_Dropable::m_UILocalPos);
  f("m_UIOffsets", &CurrencyZone_Dropable::m_UIOffsets);
}

void CurrencyZone_Dropable::OnCreate() {
  // The label does not exist yet while the base sets itself up, so a RefreshUI reached from there
  // returns at once; the call at the end of this method sets the first number.
  CurrencyZone::OnCreate();
  if (!m_CurrencyUITemplate) return;
  eng::Object* object = GetWorld().Instantiate(*m_CurrencyUITemplate, &GetObject());
  if (!object) return;
  object->GetTransform().SetLocalPosition(glm::vec3(0));
  WorldCurrencyUI* label = object->GetComponent<WorldCurrencyUI>();
  if (!label) {
    eng::Log::Error("CurrencyZone_Dropable " + GetObject().Path() + ": m_CurrencyUITemplate " +
                    m_CurrencyUITemplate->Id() + " carries no WorldCurrencyUI");
    // The instance is useless without its label component, so it is removed; m_CurrencyUI stays
    // empty and the zone works without a label.
    GetWorld().Destroy(*object);
    return;
  }
  m_CurrencyUI.Reset(label);
  label->Init(m_UILocalPos, m_UIOffsets);
  label->RegisterCurrency(m_CurrencyType);
  RefreshUI();
}

WorldCurrencyUI* CurrencyZone_Dropable::GetCurrencyUI() const { return m_CurrencyUI.Get(); }

void CurrencyZone_Dropable::RefreshUI() {
  WorldCurrencyUI* label = m_CurrencyUI.Get();
  if (!label) return;
  // With no kind there is no id to show, but visibility is still updated. With 6 places and 2
  // taken, the label gets 4.
  if (m_CurrencyType) label->SetCurrency(m_CurrencyType->Id(), GetCapacity());
  label->GetObject().SetActive(m_Enabled);
}

void CurrencyZone_Dropable::SetEnabled(bool _Enabled) {
  CurrencyZone::SetEnabled(_Enabled);
  RefreshUI();
}

bool CurrencyZone_Dropable::CanGiveCurrency() const { return m_Enabled && CanAddCurrency(); }

bool CurrencyZone_Dropable::CanGiveCurrency(const CurrencyData& _Kind) const {
  // Kinds are compared by address: an equal copy of the zone's CurrencyData would be refused.
  return CanGiveCurrency() && &_Kind == m_CurrencyType;
}

bool CurrencyZone_Dropable::CanGiveCurrency(const CurrencyData& _Kind, int _Amount) const {
  (void)_Amount;
  return CanGiveCurrency(_Kind);
}

int CurrencyZone_Dropable::GetCurrencyNeededAmount(const CurrencyData& _Kind) const {
  if (&_Kind != m_CurrencyType) return 0;
  int count = 0;
  // A place with a unit on its way is not needed any more: 6 places with 2 resting and 1 flying
  // give 3.
  for (const DropSpot& spot : m_DropSpots)
    if (spot.m_IsFree && !spot.m_IsMoving) ++count;
  return count;
}

void CurrencyZone_Dropable::GiveCurrency(Currency& _Unit, int _Amount) {
  (void)_Amount;
  if (!_Unit.m_CurrencyData || !CanGiveCurrency(*_Unit.m_CurrencyData)) {
    // Not taken: nothing is credited, so a payer that measures what it gave loses nothing.
    eng::Log::Warning("CurrencyZone_Dropable " + GetObject().Path() + ": refused a unit it does not take");
    // The payer must not use the unit after this call: it is either destroyed here or handed to
    // AddCurrency.
    _Unit.Destroy();
    return;
  }
  AddCurrency(_Unit);
}

void CurrencyZone_Dropable::OnCurrencyPlaced(Currency& _Unit) {
  // Units paid into an input zone cannot be picked up again.
  _Unit.EnableBase(false);
  _Unit.SetInteractable(false);
}

void CurrencyZone_Dropable::AffectSpot(Currency& _Unit, DropSpot& _Spot) {
  CurrencyZone::AffectSpot(_Unit, _Spot);
  RefreshUI();
}

void CurrencyZone_Dropable::FreeSpot(Currency& _Unit, DropSpot& _Spot) {
  CurrencyZone::FreeSpot(_Unit, _Spot);
  RefreshUI();
}

int CurrencyZone_Dropable::GetCurrencyAmount(const CurrencyData& _Kind) const {
  int count = 0;
  for (const DropSpot& spot : m_DropSpots) {
    const Currency* unit = spot.m_Currency.Get();
    if (!spot.m_IsFree && !spot.m_IsMoving && unit && unit->m_CurrencyData == &_Kind) ++count;
  }
  return count;
}

bool CurrencyZone_Dropable::HasCurrencyCount(const CurrencyData& _Kind, int _Count) const {
  return GetCurrencyAmount(_Kind) >= _Count;
}

std::vector<Currency*> CurrencyZone_Dropable::PickCurrencyCount(const CurrencyData& _Kind, int _Count) {
  std::vector<Currency*> picked;
  for (DropSpot& spot : m_DropSpots) {
    // A count of zero or less gives an empty result, and too few resting units give a shorter one,
    // so check HasCurrencyCount first when the exact number matters. With places resting, flying,
    // resting, resting of the right kind and a count of 2, the first and third are taken.
    if (static_cast<int>(picked.size()) >= _Count) break;
    Currency* unit = spot.m_Currency.Get();
    if (spot.m_IsFree || spot.m_IsMoving || !unit || unit->m_CurrencyData != &_Kind) continue;
    FreeSpot(*unit, spot);
    picked.push_back(unit);
  }
  return picked;
}

}  // namespace game
