#include "game/economy/needs/NeedCurrency.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/WorldCurrencyUI.h"
#include "game/framework/DVR.h"
#include "game/save/SaveManager.h"

namespace game {

using Need = NeedCurrency::Need;
ENG_STRUCT(Need);
ENG_COMPONENT(NeedCurrency);

void NeedCurrency::Need::BindFields(eng::Fields<Need>& f) {
  f("m_Data", &Need::m_Data);
  f("m_Count", &Need::m_Count).Range(0, 1'000'000'000);
}

int NeedCurrency::Need::RequiredCount(int _Count, double _Multiplier, bool _IsInBag) {
  if (!_IsInBag) return _Count;
  // A negative or absurd multiplier cannot make a need free or overflow: the product is kept
  // within the int range before rounding, and the result never drops below 5.
  const double scaled = std::clamp(static_cast<double>(_Count) * _Multiplier / 5.0, 0.0,
                                   static_cast<double>(std::numeric_limits<int>::max() / 5));
  return std::max(5, 5 * eng::RoundHalfEvenInt(scaled));
}

void NeedCurrency::Need::Init(double _Multiplier) {
  m_RCount = RequiredCount(m_Count, _Multiplier, m_Data && m_Data->m_IsInBag);
  m_GivenCount = 0;
}

NeedCurrency::NeedCurrency() = default;
NeedCurrency::~NeedCurrency() = default;

void NeedCurrency::BindFields(eng::Fields<NeedCurrency>& f) {
  f("m_CurrencyUITemplate", &NeedCurrency::m_CurrencyUITemplate).RootNeeds<WorldCurrencyUI>("WorldCurrencyUI component");
  f("m_Needs", &NeedCurrency::m_Needs);
  f("m_SaveWithParent", &NeedCurrency::m_SaveWithParent);
  f("m_UILocalPos", &NeedCurrency::m_UILocalPos);
  f("m_UIOffsets", &NeedCurrency::m_UIOffsets);
}

std::string NeedCurrency::NeedSaveKey(std::size_t _Index) { return std::string(c_SaveKey) + "_" + std::to_string(_Index); }

bool NeedCurrency::IsSkipped(const Need& _Need) const {
  return m_NoMetal && _Need.m_Data && _Need.m_Data->m_SaveKey == c_MetalSaveKey;
}

void NeedCurrency::OnCreate() {
  m_SaveManager.Reset(SaveManager::Instance());
  SetUpNeeds();
  if (!m_IsValidated) CreateLabel();
}

void NeedCurrency::SetUpNeeds() {
  m_NoMetal = DVR::NO_METAL_NO_ENNEMIS;
  const double multiplier = GetDVRMultiplier();
  SaveManager* save = m_SaveManager.Get();
  m_IsValidated = true;
  for (std::size_t i = 0; i < m_Needs.size(); ++i) {
    Need& need = m_Needs[i];
    if (!need.m_Data) {
      eng::Log::Error("NeedCurrency " + GetObject().Path() + ": m_Needs/" + std::to_string(i) +
                      " has no m_Data; it is ignored");
      continue;
    }
    if (IsSkipped(need)) continue;
    need.Init(multiplier);
    if (save) {
      // A saved amount is outside input: a damaged or old file can neither make the need negative
      // nor push it past what is required.
      const int saved = save->GetObjectState(NeedSaveKey(i), GetObject(), m_SaveWithParent);
      need.SetGivenCount(std::clamp(saved, 0, need.GetTotalCount()));
    }
    if (!need.IsValidated()) m_IsValidated = false;
  }
}

void NeedCurrency::CreateLabel() {
  if (!m_CurrencyUITemplate) return;
  eng::Object* object = GetWorld().Instantiate(*m_CurrencyUITemplate, &GetObject());
  if (!object) return;
  object->GetTransform().SetLocalPosition(glm::vec3(0));
  WorldCurrencyUI* label = object->GetComponent<WorldCurrencyUI>();
  if (!label) {
    eng::Log::Error("NeedCurrency " + GetObject().Path() + ": m_CurrencyUITemplate " + m_CurrencyUITemplate->Id() +
                    " carries no WorldCurrencyUI");
    GetWorld().Destroy(*object);
    return;
  }
  m_CurrencyUI.Reset(label);
  label->Init(m_UILocalPos, m_UIOffsets);
  for (const Need& need : m_Needs) {
    if (!need.m_Data || IsSkipped(need)) continue;
    label->RegisterCurrency(need.m_Data);
  }
  RefreshUI();
  ShowLabel();
}

void NeedCurrency::ShowLabel() {
  // Nothing is left to show once everything is paid and has landed, even if an owner enables the
  // need again; until the last unit lands the label goes on counting down.
  const bool landing = std::any_of(m_InFlight.begin(), m_InFlight.end(), [](int n) { return n > 0; });
  if (WorldCurrencyUI* label = m_CurrencyUI.Get()) label->GetObject().SetActive((m_IsEnabled && !m_IsValidated) || landing);
}

void NeedCurrency::SetEnabled(bool _Enabled) {
  m_IsEnabled = _Enabled;
  ShowLabel();
}

const NeedCurrency::Need* NeedCurrency::FindOpenNeed(const CurrencyData& _Kind) const {
  for (const Need& need : m_Needs)
    if (need.m_Data == &_Kind && !IsSkipped(need) && !need.IsValidated()) return &need;
  return nullptr;
}

NeedCurrency::Need* NeedCurrency::FindOpenNeed(const CurrencyData& _Kind) {
  return const_cast<Need*>(static_cast<const NeedCurrency*>(this)->FindOpenNeed(_Kind));
}

bool NeedCurrency::CanGiveCurrency() const {
  if (!m_IsEnabled) return false;
  return std::any_of(m_Needs.begin(), m_Needs.end(),
                     [this](const Need& n) { return n.m_Data && !IsSkipped(n) && !n.IsValidated(); });
}

bool NeedCurrency::CanGiveCurrency(const CurrencyData& _Kind) const {
  return m_IsEnabled && GetCurrencyNeededAmount(_Kind) > 0;
}

bool NeedCurrency::CanGiveCurrency(const CurrencyData& _Kind, int _Amount) const {
  return CanGiveCurrency(_Kind) && GetCurrencyNeededAmount(_Kind) >= _Amount;
}

int NeedCurrency::GetCurrencyNeededAmount(const CurrencyData& _Kind) const {
  const Need* need = FindOpenNeed(_Kind);
  return need ? need->GetRemCount() : 0;
}

void NeedCurrency::GiveCurrency(Currency& _Unit, int _Amount) {
  const CurrencyData* kind = _Unit.m_CurrencyData;
  // One unit credits one need, and only when it still asks at least that much: a unit that fits
  // nowhere credits nothing (the payer measures its chunks, so this only happens when two payers
  // share a need), but it still flies in and disappears.
  std::size_t credited = kNoNeed;
  if (kind && m_IsEnabled && _Amount > 0) {
    if (Need* need = FindOpenNeed(*kind); need && need->GetRemCount() >= _Amount) {
      need->SetGivenCount(need->GetGivenCount() + _Amount);
      credited = static_cast<std::size_t>(need - m_Needs.data());
      if (SaveManager* save = m_SaveManager.Get())
        save->SetObjectState(NeedSaveKey(credited), GetObject(), m_SaveWithParent, need->GetGivenCount());
      m_InFlight.resize(m_Needs.size());
      m_InFlight[credited] += _Amount;
    }
  }
  // The structure may be gone by the time the unit lands: the landing then only removes the unit.
  eng::Ref<NeedCurrency> self(this);
  _Unit.MoveTo(GetTransform().Position(), [self, credited, _Amount](Currency& _Landed) {
    if (NeedCurrency* need = self.Get()) need->OnUnitLanded(_Landed, credited, _Amount);
    else _Landed.Destroy();
  });
  CheckValidated();
}

void NeedCurrency::OnUnitLanded(Currency& _Unit, std::size_t _Need, int _Amount) {
  if (_Need < m_InFlight.size()) m_InFlight[_Need] -= _Amount;
  RefreshUI();
  ShowLabel();
  _Unit.Destroy();
  onChanged.Emit();
}

void NeedCurrency::CheckValidated() {
  if (m_IsValidated) return;
  for (const Need& need : m_Needs)
    if (need.m_Data && !IsSkipped(need) && !need.IsValidated()) return;
  m_IsValidated = true;
  SetEnabled(false);
  onValidated.Emit();
}

bool NeedCurrency::HasCurrencyCount(const CurrencyData& _Kind, int _Count) const {
  return std::any_of(m_Needs.begin(), m_Needs.end(), [&](const Need& n) {
    return n.m_Data == &_Kind && !IsSkipped(n) && n.GetGivenCount() >= _Count;
  });
}

float NeedCurrency::GetProgression() const {
  if (m_IsValidated) return 1.0f;
  std::int64_t given = 0, total = 0;
  for (const Need& need : m_Needs) {
    if (!need.m_Data || IsSkipped(need)) continue;
    given += need.GetGivenCount();
    total += need.GetTotalCount();
  }
  // Nothing required yet means the needs were never set up (the object has not been active).
  return total > 0 ? static_cast<float>(static_cast<double>(given) / static_cast<double>(total)) : 0.0f;
}

void NeedCurrency::RefreshUI() {
  WorldCurrencyUI* label = m_CurrencyUI.Get();
  if (!label) return;
  for (std::size_t i = 0; i < m_Needs.size(); ++i) {
    const Need& need = m_Needs[i];
    if (!need.m_Data || IsSkipped(need)) continue;
    const std::string& name = need.m_Data->Id();
    // The label counts what has landed, so it goes down with each unit as it arrives; a line paid
    // in full keeps its last number, hidden.
    const int owed = need.GetRemCount() + (i < m_InFlight.size() ? m_InFlight[i] : 0);
    if (owed > 0) label->SetCurrency(name, owed);
    label->EnableCurrency(name, owed > 0);
  }
}

const eng::Object& NeedCurrency::MultiplierObject() const {
  const eng::Object& self = GetObject();
  return m_SaveWithParent && self.Parent() ? *self.Parent() : self;
}

double NeedCurrency::GetDVRMultiplier() const {
  SaveManager* save = m_SaveManager.Get();
  const int planet = save ? save->GetLevel() : 1;
  return MultiplierFor(MultiplierObject().Name(), planet);
}

namespace {

struct NamedMultiplier {
  std::string_view name;
  const RemoteValue<double>* value;
};

// The planet-1 structures that have a multiplier of their own, spelled as the level names them.
const std::array<NamedMultiplier, 23>& PlanetOneMultipliers() {
  static const std::array<NamedMultiplier, 23> table{{
      {"CenterBubble", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_CENTERBUBBLE},
      {"EastCloseBubble", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_EASTCLOSEBUBBLE},
      {"WestCloseBubble", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_WESTCLOSEBUBBLE},
      {"NorthClosebubble", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_NORTHCLOSEBUBBLE},
      {"SouthCloseBubble", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHCLOSEBUBBLE},
      {"NorthEastBubble", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_NORTHEASTBUBBLE},
      {"NorthWestbubble", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_NORTHWESTBUBBLE},
      {"SouthEastBubble", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHEASTBUBBLE},
      {"SouthWestBubble", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHWESTBUBBLE},
      {"EastFarBubble", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_EASTFARBUBBLE},
      {"WestFarBubble", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_WESTFARBUBBLE},
      {"NorthFarBubble", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_NORTHFARBUBBLE},
      {"SouthFarBubble", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHFARBUBBLE},
      {"EastBridge", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_EASTBRIDGE},
      {"SouthBridge", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHBRIDGE},
      {"NorthCloseBridge", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_NORTHCLOSEBRIDGE},
      {"WestCloseBridge", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_WESTCLOSEBRIDGE},
      {"NorthEastBridge", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_NORTHEASTBRIDGE},
      {"FarNorthBridge", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_FARNORTHBRIDGE},
      {"FarWestBridge", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_FARWESTBRIDGE},
      {"SouthBarricade", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHBARRICADE},
      {"SouthEastBarricade", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHEASTBARRICADE},
      {"SpaceShip_Level_1", &DVR::W1_RESSOURCE_NEED_MUTLIPLIER_SPACESHIP},
  }};
  return table;
}

}  // namespace

double NeedCurrency::MultiplierFor(std::string_view _StructureName, int _Planet) {
  if (_Planet == 1) {
    for (const NamedMultiplier& entry : PlanetOneMultipliers())
      if (entry.name == _StructureName) return entry.value->Get();
  }
  return DVR::RESSOURCE_NEED_MULTIPLIER_ROUNDED;
}

}  // namespace game
