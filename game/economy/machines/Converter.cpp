/*
 * Runs the machine's cycle in two halves. OnTick waits until the machine is repaired, idle and
 * supplied, then StartCycle takes the input units out of their zones and hands them to the
 * Production routine, which draws them in, destroys them, waits and calls Produce. m_IsGenerating
 * joins the halves: StartCycle sets it and Produce clears it, so cycles never overlap.
 * RefreshState and Validate keep the zones switched on or off to match the repaired state. A timed
 * bonus changes m_RGenDuration and leaves the configured m_GenDuration as its base.
 */
#include "game/economy/machines/Converter.h"

#include "game/bonus/BonusManager.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/machines/GenerateCurrencyBase.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/zones/CurrencyZone_Dropable.h"
#include "game/economy/zones/CurrencyZone_Pickable.h"
#include "game/framework/ShopPrompt.h"
#include "game/framework/helpers/TimedProgress.h"
#include "game/world/level/Level.h"

namespace game {

// Named before the component binds its fields, which would otherwise register it by its bare name.
[[maybe_unused]] static const ::eng::TypeInfo& kRegisteredType_ConverterNeed =
    ::eng::TypeRegistry::Get().RegisterStruct<Converter::Need>("Converter.Need");
ENG_COMPONENT(Converter);

void Converter::Need::BindFields(eng::Fields<Need>& f) {
  f("m_CurrencyZone", &Need::m_CurrencyZone);
  f("m_Count", &Need::m_Count).Range(1, 1000);
}

void Converter::BindFields(eng::Fields<Converter>& f) {
  Revivable_Repairable::BindFields(f);
  f("m_Needs", &Converter::m_Needs);
  f("m_TargetZone", &Converter::m_TargetZone);
  f("m_CurrencyContainer", &Converter::m_CurrencyContainer);
  f("m_GenDuration", &Converter::m_GenDuration).Range(0, 3600);
  f("m_ContainerRotSpeed", &Converter::m_ContainerRotSpeed);
}

// m_RGenDuration takes the bound value here, because its own default of 10 would otherwise stand
// until a bonus event arrives. The zones start switched off and open once RefreshState or Validate
// finds the machine repaired.
void Converter::OnCreate() {
  Revivable_Repairable::OnCreate();
  m_RGenDuration = m_GenDuration;
  CreateDisplayUnit();
  SetZonesEnabled(false);
}

void Converter::OnBegin() {
  Revivable_Repairable::OnBegin();
  BonusManager::ListenProductionTimed(*this, [this](const std::string& _Key, float _Factor, bool _Enabled) {
    OnBonusActivated(_Key, _Factor, _Enabled);
  });
}

// The sample unit hangs under m_CurrencyContainer, so it turns along with it in OnTick. Without a
// container, an output kind or a template for that kind, the machine goes without a sample.
void Converter::CreateDisplayUnit() {
  const CurrencyZone_Pickable* target = m_TargetZone.Get();
  eng::Object* container = m_CurrencyContainer.Get();
  const CurrencyData* kind = target ? target->m_CurrencyType : nullptr;
  if (!container || !kind || !kind->m_Template) return;
  eng::Object* object = GetWorld().Instantiate(*kind->m_Template, container);
  if (Currency* unit = object ? object->GetComponent<Currency>() : nullptr) unit->SetPassive();
}

void Converter::SetZonesEnabled(bool _Enabled) {
  if (CurrencyZone_Pickable* target = m_TargetZone.Get()) target->SetEnabled(_Enabled);
  for (const Need& need : m_Needs)
    if (CurrencyZone_Dropable* zone = need.m_CurrencyZone.Get()) zone->SetEnabled(_Enabled);
}

void Converter::RefreshState() {
  Revivable_Repairable::RefreshState();
  SetZonesEnabled(IsRepaired());
}

void Converter::Validate() {
  Revivable_Repairable::Validate();
  SetZonesEnabled(IsRepaired());
  ShopPrompt::SetPendingStarterPackPopUp("UnlockedConverter");
}

// The factor multiplies m_GenDuration and not the current value, so repeated events don't add up:
// 10 s with a factor of 0.5 gives 5 s however often it arrives, and switching the bonus off gives
// 10 s again.
void Converter::OnBonusActivated(std::string_view _BonusKey, float _ProductionSpeedFactor, bool _Enabled) {
  if (_BonusKey != GenerateCurrencyBase::c_ProductionBonusKey) return;
  m_RGenDuration = _Enabled ? m_GenDuration * _ProductionSpeedFactor : m_GenDuration;
}

bool Converter::CanStartCycle() const {
  const CurrencyZone_Pickable* target = m_TargetZone.Get();
  // An empty need list counts as not ready; the loop below would otherwise pass and the machine
  // would produce out of nothing.
  if (!target || !target->CanAddCurrency() || m_Needs.empty()) return false;
  for (const Need& need : m_Needs) {
    const CurrencyZone_Dropable* zone = need.m_CurrencyZone.Get();
    if (!zone || !zone->m_CurrencyType || !zone->HasCurrencyCount(*zone->m_CurrencyType, need.m_Count)) return false;
  }
  return true;
}

void Converter::OnTick() {
  if (eng::Object* container = m_CurrencyContainer.Get()) {
    eng::Transform& t = container->GetTransform();
    const float degrees = m_ContainerRotSpeed * GetTime().Delta();
    // Multiplying from the left turns the container about its parent's vertical axis, whatever its
    // own tilt. At 90 degrees per second, a frame of 0.1 s adds 9 degrees. This comes before the
    // state checks, so the turntable also moves on a broken machine.
    t.SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * t.LocalRotation());
  }
  if (!IsRepaired() || m_IsGenerating || !CanStartCycle()) return;
  StartCycle();
}

// Needs a true CanStartCycle in the same tick, as OnTick ensures: the zone pointers and their
// currency types are used here on the strength of that check.
void Converter::StartCycle() {
  std::vector<eng::Ref<Currency>> units;
  for (const Need& need : m_Needs) {
    CurrencyZone_Dropable* zone = need.m_CurrencyZone.Get();
    for (Currency* unit : zone->PickCurrencyCount(*zone->m_CurrencyType, need.m_Count)) units.emplace_back(unit);
  }
  m_IsGenerating = true;
  m_Production = StartRoutine(Production(std::move(units)));
}

// _Units is taken by value because the routine lives on for many frames after StartCycle has
// returned. Its references are tested again at each use, since a unit may be gone by a later
// frame.
eng::Routine Converter::Production(std::vector<eng::Ref<Currency>> _Units) {
  std::vector<glm::vec3> from;
  // A unit that is already gone still gets an entry, so that from[i] and _Units[i] keep belonging
  // together.
  for (const eng::Ref<Currency>& unit : _Units) from.push_back(unit ? unit->GetTransform().Position() : glm::vec3(0));
  const glm::vec3 to = GetTransform().Position();
  for (float t = 0; t < 1; t = TimedProgress::Advance(t, GetTime().Delta(), c_IntakeDuration)) {
    for (std::size_t i = 0; i < _Units.size(); ++i)
      if (Currency* unit = _Units[i].Get()) unit->GetTransform().SetPosition(glm::mix(from[i], to, TimedProgress::Clamp01(t)));
    co_await eng::NextFrame{};
  }
  for (const eng::Ref<Currency>& unit : _Units)
    if (Currency* u = unit.Get()) u->Destroy();
  // The duration is read when the wait begins, so a bonus that changes during the intake still
  // counts for this cycle.
  co_await eng::WaitSeconds{m_RGenDuration};
  Produce();
}

void Converter::Produce() {
  CurrencyZone_Pickable* target = m_TargetZone.Get();
  const CurrencyData* kind = target ? target->m_CurrencyType : nullptr;
  if (target && kind && kind->m_Template) {
    // The new unit belongs to the level, or to the machine's own parent when there is no level,
    // and so doesn't hang under the machine.
    eng::Object* parent = Level::Instance() ? &Level::Instance()->GetObject() : GetObject().Parent();
    eng::Object* object = GetWorld().Instantiate(*kind->m_Template, GetTransform().Position(), glm::quat(1, 0, 0, 0), parent);
    if (Currency* unit = object ? object->GetComponent<Currency>() : nullptr) target->AddCurrency(*unit);
  }
  for (const Need& need : m_Needs)
    if (CurrencyZone_Dropable* zone = need.m_CurrencyZone.Get()) zone->TookCurrency(need.m_Count);
  // Cleared even when no unit could be made, or OnTick would never start another cycle.
  m_IsGenerating = false;
}

}  // namespace game
