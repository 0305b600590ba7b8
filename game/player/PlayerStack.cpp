/*
 * Holds the carried currencies as two parallel lists, kinds and amounts, that share an index.
 * Creation adds the money and ticket kinds, and entering the GAME phase adds those of the level
 * and announces the load. Each change of an amount is followed by a save, which also signals
 * listeners, and by a refresh of the counters, which waits for the landing when a unit flies in.
 * Coroutines animate units, draw them from providers and pay receivers, with one recorded routine
 * for each provider or receiver.
 */
#include "game/player/PlayerStack.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/device/Device.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/FSMManager.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/framework/feedback/effects/TextEffect.h"
#include "game/framework/feedback/haptics/HapticManager.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "game/world/level/Level.h"
#include "game/economy/needs/INeedCurrency.h"
#include "game/player/BagManager.h"
#include "game/player/PlayerUI.h"
#include "game/save/SaveManager.h"
#include "game/economy/zones/ICollectCurrency.h"

namespace game {

ENG_COMPONENT(PlayerStack);

namespace {
// Sums are made in 64 bits and cut to this ceiling, so a full amount stays at 2147483647 instead
// of wrapping to a negative number.
constexpr std::int64_t kMaxAmount = std::numeric_limits<std::int32_t>::max();

// Lets log messages name a unit that has no data. The fallback is static because the function
// returns a reference, which must stay valid after the call.
const std::string& KeyOf(const CurrencyData* _Data) {
  static const std::string none = "(none)";
  return _Data ? _Data->m_SaveKey : none;
}
}  // namespace

PlayerStack::PlayerStack() = default;
PlayerStack::~PlayerStack() = default;

void PlayerStack::BindFields(eng::Fields<PlayerStack>& f) {
  f("m_NbCurrencyGivenMax", &PlayerStack::m_NbCurrencyGivenMax).Range(1, 1000000);
  f("m_MoneyData", &PlayerStack::m_MoneyData);
  f("m_RVTicketData", &PlayerStack::m_RVTicketData);
  f("m_BagFullEffect", &PlayerStack::m_BagFullEffect);
  f("m_SellResourceEffect", &PlayerStack::m_SellResourceEffect);
  f("m_PlayerUI", &PlayerStack::m_PlayerUI);
  f("m_AnimDuration", &PlayerStack::m_AnimDuration).Range(0, 60);
  f("m_AnimCurve", &PlayerStack::m_AnimCurve);
  f("m_AnimScaleFactor", &PlayerStack::m_AnimScaleFactor).Range(0, 100);
  f("m_AnimHeight", &PlayerStack::m_AnimHeight);
  f("m_AnimHeightCurve", &PlayerStack::m_AnimHeightCurve);
  // Run-time state, listed so that a scene dump shows what is carried; creation resets it.
  f("m_MaxCapacity", &PlayerStack::m_MaxCapacity);
  f("m_CurrencyTypes", &PlayerStack::m_CurrencyTypes);
  f("m_CurrencyAmount", &PlayerStack::m_CurrencyAmount);
}

// ---------------------------------------------------------------------------------------------
// Creation, loading and saving

void PlayerStack::OnCreate() {
  // Must come before the first AppendKind, which reads the saved amount through it; with no save
  // manager a kind starts at 0.
  m_SaveManager.Reset(SaveManager::Instance());
  m_CurrencyTypes.clear();
  m_CurrencyAmount.clear();
  m_CollectCurrencyRoutines.clear();
  m_GiveCurrencyRoutines.clear();
  // The order counts: GiveRoutine pays in list order, so money goes before tickets, and both
  // before the kinds the level adds later.
  if (m_MoneyData) AppendKind(*m_MoneyData);
  else eng::Log::Error("[PlayerStack] " + GetObject().Path() + ": m_MoneyData is not set; no soft currency is carried");
  if (m_RVTicketData) AppendKind(*m_RVTicketData);
  m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(
      *this, [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
  // The desk's sell tab follows this stack, whichever of the two the scene creates first.
  if (BagManager* bag = BagManager::Instance()) bag->BindStack(*this);
}

void PlayerStack::OnTeardown() { m_PhaseConnection.Disconnect(); }

void PlayerStack::OnDeactivate() {
  // The list is moved out first, so nothing that Collect or Destroy sets off can change the list
  // being walked. The amounts were added and saved at pick-up, so ending the flights here loses
  // nothing; only the units and the counters are left to settle.
  const std::vector<eng::Ref<Currency>> flying = std::move(m_FlyingUnits);
  m_FlyingUnits.clear();
  m_CollectCurrencyRoutines.clear();
  m_GiveCurrencyRoutines.clear();
  if (flying.empty()) return;
  for (const eng::Ref<Currency>& ref : flying) {
    if (Currency* unit = ref.Get()) {
      unit->Collect();
      unit->Destroy();
    }
  }
  RefreshCounters(true);
}

void PlayerStack::OnGamePhaseChanged(GamePhase, GamePhase _New) {
  if (_New == GamePhase::GAME) LoadStack();
}

void PlayerStack::AppendKind(const CurrencyData& _Data) {
  // A kind is carried once: a second entry would hold a stale amount that overwrites the saved one.
  if (IndexOf(_Data) >= 0) return;
  int amount = 0;
  if (SaveManager* save = m_SaveManager.Get())
    amount = save->GetCurrency(_Data.m_SaveKey, _Data.m_IsSoftCurrency, _Data.m_IsHardCurrency);
  if (amount < 0) {
    eng::Log::Warning("[PlayerStack] The saved amount of " + _Data.m_SaveKey + " is negative (" + std::to_string(amount) +
                      "); it counts as 0");
    amount = 0;
  }
  // These two pushes belong together: an index found in one list is used unchecked in the other.
  // Only the address of the data is kept, so the data must outlive its entry.
  m_CurrencyTypes.push_back(&_Data);
  m_CurrencyAmount.push_back(amount);
}

// Can run on each entry into GAME. Kinds already listed keep their present amount, since
// AppendKind skips them, and only new ones read the save. The signal comes last, so its listeners
// find the whole list, the loaded flag and the counters up to date.
void PlayerStack::LoadStack() {
  if (!m_CurrentLevel) m_CurrentLevel.Reset(Level::Instance());
  if (const Level* level = m_CurrentLevel.Get()) {
    for (std::size_t i = 0; i < level->m_LevelCurrencies.size(); ++i) {
      if (const CurrencyData* data = level->m_LevelCurrencies[i]) AppendKind(*data);
      else eng::Log::Error("[PlayerStack] " + level->GetObject().Path() + ": m_LevelCurrencies[" + std::to_string(i) + "] is empty");
    }
  }
  m_IsCurrencyLoaded = true;
  RefreshCounters(true);
  onCurrencyLoaded.Emit();
}

// Writes all carried kinds, not just the changed one, and signals the change even when there is no
// save manager. Callers set the amount first, so listeners read the new value.
void PlayerStack::SaveStack() {
  if (SaveManager* save = m_SaveManager.Get()) {
    for (std::size_t i = 0; i < m_CurrencyTypes.size(); ++i) {
      const CurrencyData& data = *m_CurrencyTypes[i];
      save->SetCurrency(data.m_SaveKey, m_CurrencyAmount[i], data.m_IsSoftCurrency, data.m_IsHardCurrency);
    }
  }
  onCurrencyChanged.Emit();
}

// ---------------------------------------------------------------------------------------------
// Amounts

int PlayerStack::IndexOf(const CurrencyData& _Data) const {
  // Kinds are compared by address, not by save key: two data objects with the same key would be
  // two kinds. Callers take -1 as "not carried".
  for (std::size_t i = 0; i < m_CurrencyTypes.size(); ++i)
    if (m_CurrencyTypes[i] == &_Data) return static_cast<int>(i);
  return -1;
}

// The index must be valid, as it is not checked here. Callers add in 64 bits so that nothing
// overflows before the clamp: 2147483647 + 1 is stored as 2147483647, and a negative result as 0.
void PlayerStack::SetAmount(int _Index, std::int64_t _Amount) {
  m_CurrencyAmount[static_cast<std::size_t>(_Index)] = static_cast<int>(std::clamp<std::int64_t>(_Amount, 0, kMaxAmount));
}

int PlayerStack::GetCurrencyCount(const CurrencyData& _Data) const {
  const int index = IndexOf(_Data);
  return index < 0 ? 0 : m_CurrencyAmount[static_cast<std::size_t>(index)];
}

int PlayerStack::GetCurrencyCount(int _CurrencyIndex) const {
  if (_CurrencyIndex < 0 || static_cast<std::size_t>(_CurrencyIndex) >= m_CurrencyAmount.size()) return 0;
  return m_CurrencyAmount[static_cast<std::size_t>(_CurrencyIndex)];
}

// A kind that is not carried counts as 0, so asking for 0 of it gives true.
bool PlayerStack::HasCurrency(const CurrencyData& _Data, int _Amount) const { return GetCurrencyCount(_Data) >= _Amount; }

// Does not look at the bag's capacity, so the load can rise above it. A kind that is not carried,
// or an amount of zero or less, is dropped with no save and no signal.
void PlayerStack::GiveCurrency(const CurrencyData& _Data, int _Amount) {
  const int index = IndexOf(_Data);
  if (index < 0 || _Amount <= 0) return;
  SetAmount(index, static_cast<std::int64_t>(m_CurrencyAmount[static_cast<std::size_t>(index)]) + _Amount);
  SaveStack();
  RefreshCounters(_Data.m_IsInBag);
}

// The caller has to use the returned number, as it can be less than was asked: 50 asked with 30
// carried logs a warning, leaves 0 and returns 30.
int PlayerStack::SpendCurrency(const CurrencyData& _Data, int _Amount) {
  const int index = IndexOf(_Data);
  if (index < 0 || _Amount <= 0) return 0;
  const int carried = m_CurrencyAmount[static_cast<std::size_t>(index)];
  if (_Amount > carried)
    eng::Log::Warning("[PlayerStack] Asked to spend " + std::to_string(_Amount) + " " + _Data.m_SaveKey + " with only " +
                      std::to_string(carried) + " carried; spending what is carried");
  const int spent = std::min(_Amount, carried);
  SetAmount(index, carried - spent);
  SaveStack();
  RefreshCounters(_Data.m_IsInBag);
  return spent;
}

// Returns how much was removed. Kinds without m_IsLosable keep their amount and give 0.
int PlayerStack::ClearCurrency(const CurrencyData& _Data) {
  const int index = IndexOf(_Data);
  if (index < 0 || !_Data.m_IsLosable) return 0;
  const int cleared = m_CurrencyAmount[static_cast<std::size_t>(index)];
  SetAmount(index, 0);
  SaveStack();
  RefreshCounters(_Data.m_IsInBag);
  return cleared;
}

void PlayerStack::GiveCurrencyCheat() {
  // Walks a copy because GiveCurrency signals listeners on each round, and the loop must not
  // depend on the list staying as it was.
  const std::vector<const CurrencyData*> kinds = m_CurrencyTypes;
  for (const CurrencyData* data : kinds)
    if (data->IsPlanetResource()) GiveCurrency(*data, 100);
}

// ---------------------------------------------------------------------------------------------
// The bag

int PlayerStack::GetBagCurrencyCount() const {
  // Added up in 64 bits, as several amounts may each be near the ceiling: two of 2000000000 make
  // 4000000000, returned as 2147483647.
  std::int64_t load = 0;
  for (std::size_t i = 0; i < m_CurrencyTypes.size(); ++i)
    if (m_CurrencyTypes[i]->m_IsInBag) load += m_CurrencyAmount[i];
  return static_cast<int>(std::min(load, kMaxAmount));
}

// Goes negative when the bag is overfull: a capacity of 20 with 25 units carried gives -5.
// Infinite stacking plays no part here, unlike in IsMaxCapacity.
int PlayerStack::GetSpaceLeft() const {
  const std::int64_t left = static_cast<std::int64_t>(m_MaxCapacity) - GetBagCurrencyCount();
  return static_cast<int>(std::clamp<std::int64_t>(left, std::numeric_limits<std::int32_t>::min(), kMaxAmount));
}

float PlayerStack::GetBagPercent() const {
  // Without a capacity the bag holds nothing: it counts as full, as IsMaxCapacity says.
  if (m_MaxCapacity <= 0) return 1.0f;
  // Can exceed 1: 25 units for a capacity of 20 give 1.25. The division is done in double because
  // a float cannot hold all large counts exactly.
  return static_cast<float>(static_cast<double>(GetBagCurrencyCount()) / m_MaxCapacity);
}

// The bag is full on reaching the capacity, so 20 of 20 counts. Infinite stacking lifts the limit
// without changing m_MaxCapacity, so the old limit holds again once it is switched off.
bool PlayerStack::IsMaxCapacity() const { return !m_IsInfiniteStacking && GetBagCurrencyCount() >= m_MaxCapacity; }

// A full bag blocks only the kinds that lie in it; other carried kinds can still be collected.
bool PlayerStack::CanCollect(const CurrencyData& _Data) const {
  return IsCarried(_Data) && !(_Data.m_IsInBag && IsMaxCapacity());
}

void PlayerStack::SetMaxCapacity(int _MaxCapacity) {
  m_MaxCapacity = _MaxCapacity;
  ShowBagCounter(true);
}

// The bar is looked up on each call and may be absent. Each kind is registered again before its
// amount is set, so a bar that appears later than the stack still gets them all.
void PlayerStack::RefreshTopBar(bool _RefreshBagAlert) {
  ProgressionView* bar = ProgressionView::Instance();
  if (!bar) return;
  for (std::size_t i = 0; i < m_CurrencyTypes.size(); ++i) {
    const CurrencyData* kind = m_CurrencyTypes[i];
    if (!kind) continue;
    const int amount = m_CurrencyAmount[i];
    if (kind == m_MoneyData) {
      bar->RegisterMoney(*kind);
      bar->SetMoney(amount);
    } else if (kind == m_RVTicketData) {
      bar->RegisterRVTicket(*kind);
      bar->SetRVTicket(amount);
    } else {
      bar->RegisterCurrency(*kind);
      bar->SetCurrency(kind->m_SaveKey, amount);
    }
  }
  if (_RefreshBagAlert) bar->SetBagFullAlert(IsMaxCapacity() && !m_IsInfiniteStacking);
}

// Permanent stacking is one-way: once it is on, later calls change nothing, even those that ask to
// switch it off.
void PlayerStack::SetInfiniteStacking(bool _Enabled, bool _Permanent) {
  if (m_IsInfiniteStackingPermanent) return;
  if (_Enabled && _Permanent) m_IsInfiniteStackingPermanent = true;
  m_IsInfiniteStacking = _Enabled;
  ShowBagCounter(false);
}

// Callers that change one kind pass its m_IsInBag, so a change outside the bag does not bring up
// the bag display.
void PlayerStack::RefreshCounters(bool _RefreshBagCounter) {
  RefreshTopBar(_RefreshBagCounter);
  if (_RefreshBagCounter) ShowBagCounter(true);
}

void PlayerStack::RefreshBagCounter() {
  if (PlayerUI* ui = m_PlayerUI.Get())
    ui->SetBagCounter(GetBagCurrencyCount(), m_MaxCapacity, m_IsInfiniteStacking, IsMaxCapacity());
}

// _ShowBar decides only whether the bag display is also made visible; the counter and the full
// alert are refreshed either way.
void PlayerStack::ShowBagCounter(bool _ShowBar) {
  RefreshBagCounter();
  if (ProgressionView* bar = ProgressionView::Instance()) bar->SetBagFullAlert(IsMaxCapacity() && !m_IsInfiniteStacking);
  if (!_ShowBar) return;
  if (PlayerUI* ui = m_PlayerUI.Get()) ui->SetBagVisible();
}

void PlayerStack::PlayBagFullEffect() {
  const double now = GetTime().Now();
  // An ignored call leaves the stored time alone, so under a steady stream of calls the effect
  // still returns once the delay has passed.
  if (now - m_LastMaxEffectTime < c_BagFullEffectDelay) return;
  m_LastMaxEffectTime = now;
  // Even counts take the bag-full template and odd counts the sell one, so the two take turns. The
  // counter moves on even if a template is unset, so the other still gets its turn.
  const eng::Template* effect = m_EffectCounter % 2 == 0 ? m_BagFullEffect : m_SellResourceEffect;
  if (effect && GetObject().ActiveInHierarchy()) {
    if (eng::Object* text = GetWorld().Instantiate(*effect, &GetObject())) {
      text->GetTransform().SetLocalPosition(glm::vec3(0));
      text->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
      if (TextEffect* rising = text->GetComponent<TextEffect>()) rising->Play();
    }
  }
  ++m_EffectCounter;
}

void PlayerStack::PlayFeedback() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("Pop");
  if (HapticManager* haptics = HapticManager::Instance()) haptics->PlayLightHaptic();
}

// ---------------------------------------------------------------------------------------------
// Collecting one unit

void PlayerStack::CollectCurrency(Currency& _Currency, bool _Immediate) {
  // The unit is counted and saved before its flight begins, so a flight cut short costs nothing.
  // Capacity is not tested here; CollectRoutine does that before it picks a unit.
  const CurrencyData* data = _Currency.m_CurrencyData;
  if (_Currency.IsCollected()) return;
  if (!data || IndexOf(*data) < 0) {
    eng::Log::Warning("[PlayerStack] " + _Currency.GetObject().Path() + " (" + KeyOf(data) +
                      ") is not a carried kind; it stays where it is");
    return;
  }
  const int index = IndexOf(*data);
  SetAmount(index, static_cast<std::int64_t>(m_CurrencyAmount[static_cast<std::size_t>(index)]) + 1);
  SaveStack();
  _Currency.RememberCollected();
  bool landed = _Immediate || !GetObject().ActiveInHierarchy();
  if (!landed) {
    _Currency.SetPassive();
    // If the flight cannot start, the unit is finished off below, or it would stay in the world
    // with nothing to remove it. A started flight is listed so that OnDeactivate can end it.
    landed = !StartRoutine(CollectFlight(eng::Ref<Currency>(_Currency), data));
    if (!landed) m_FlyingUnits.emplace_back(_Currency);
  }
  if (landed) {
    _Currency.Collect();
    _Currency.Destroy();
    RefreshCounters(data->m_IsInBag);
  }
  PlayFeedback();
}

// Aims at the player's position as read in each frame, so the unit follows a moving player. The
// unit is fetched again after each wait because it may be gone by then; the counters are refreshed
// even so, since its amount was already added.
eng::Routine PlayerStack::CollectFlight(eng::Ref<Currency> _Currency, const CurrencyData* _Data) {
  Currency* unit = _Currency.Get();
  if (!unit) co_return;
  eng::Transform& start = unit->GetTransform();
  const glm::vec3 from = start.Position();
  const glm::vec3 scale = start.LocalScale();
  float t = 0;
  while (t < 1) {
    // With a duration of 0.5 and frames of 0.1, t grows by 0.2 a frame. A duration of 0 goes
    // straight to 1, which also avoids dividing by zero. The last step may pass 1, hence the clamp
    // below.
    t = m_AnimDuration > 0 ? t + GetTime().Delta() / m_AnimDuration : 1.0f;
    unit = _Currency.Get();
    if (!unit) break;
    const float clamped = eng::Clamp01(t);
    const float a = eng::Clamp01(m_AnimCurve.Empty() ? clamped : m_AnimCurve.Evaluate(clamped));
    // This height is added on top of the path to the player, so the unit ends exactly there only
    // if the height curve is 0 at 1.
    const float h = m_AnimHeight * m_AnimHeightCurve.Evaluate(clamped);
    eng::Transform& tr = unit->GetTransform();
    tr.SetPosition(from + a * (GetTransform().Position() - from) + glm::vec3(0, h, 0));
    // With a factor of 0.5, the unit has 0.75 of its first scale at a = 0.5 and half of it at a =
    // 1.
    tr.SetLocalScale(scale + a * (scale * m_AnimScaleFactor - scale));
    co_await eng::NextFrame{};
  }
  // Also removes references whose unit no longer exists, so dead entries do not pile up.
  std::erase_if(m_FlyingUnits, [&](const eng::Ref<Currency>& _Ref) { return _Ref == _Currency || !_Ref; });
  if ((unit = _Currency.Get())) {
    unit->Collect();
    unit->Destroy();
  }
  // The amount was counted when the unit was picked up; the counters catch up now.
  RefreshCounters(_Data->m_IsInBag);
}

// ---------------------------------------------------------------------------------------------
// Collecting from providers

void PlayerStack::CollectCurrency(ICollectCurrency& _Provider) {
  if (IsCollectingFrom(_Provider)) return;
  eng::RoutineHandle handle = StartRoutine(CollectRoutine(&_Provider, eng::Ref<ICollectCurrency>(_Provider)));
  // If the routine ends inside StartRoutine, its own erase is already past, and recording it now
  // would leave a stale entry behind.
  if (handle.IsRunning()) m_CollectCurrencyRoutines[&_Provider] = handle;
}

// Units already in the air still land, as each flight is a routine of its own.
void PlayerStack::StopCollectCurrency(ICollectCurrency& _Provider) {
  auto it = m_CollectCurrencyRoutines.find(&_Provider);
  if (it == m_CollectCurrencyRoutines.end()) return;
  StopRoutine(it->second);
  m_CollectCurrencyRoutines.erase(it);
}

bool PlayerStack::IsCollectingFrom(ICollectCurrency& _Provider) const {
  auto it = m_CollectCurrencyRoutines.find(&_Provider);
  return it != m_CollectCurrencyRoutines.end() && it->second.IsRunning();
}

// _Key serves only to erase the map entry and is never dereferenced, so it does its job even when
// the provider has been destroyed. _Provider is the reference to check, and it is read again after
// each wait.
eng::Routine PlayerStack::CollectRoutine(ICollectCurrency* _Key, eng::Ref<ICollectCurrency> _Provider) {
  while (ICollectCurrency* provider = _Provider.Get()) {
    if (!provider->HasCurrency()) break;
    // Has to come before PickCurrency: a picked unit has left its provider and could not stay
    // there if the bag turned out to be full.
    if (IsMaxCapacity()) {
      PlayBagFullEffect();
      break;
    }
    Currency* unit = provider->PickCurrency();
    if (!unit) break;
    unit->SetPassive();
    if (!unit->m_CurrencyData || !IsCarried(*unit->m_CurrencyData)) {
      // The provider has already let go of the unit: without a slot for it, it is removed.
      eng::Log::Warning("[PlayerStack] A provider handed over " + KeyOf(unit->m_CurrencyData) +
                        ", which is not a carried kind; the unit is removed");
      unit->Destroy();
    } else {
      // The amount rises inside this call, not on landing, so the next round's capacity test
      // already includes units still in flight.
      CollectCurrency(*unit, false);
    }
    co_await eng::WaitSeconds{c_CollectDelay};
  }
  m_CollectCurrencyRoutines.erase(_Key);
}

// ---------------------------------------------------------------------------------------------
// Paying receivers

void PlayerStack::GiveCurrency(INeedCurrency& _Receiver) {
  if (IsGivingTo(_Receiver)) return;
  eng::RoutineHandle handle = StartRoutine(GiveRoutine(&_Receiver, eng::Ref<INeedCurrency>(_Receiver)));
  if (handle.IsRunning()) m_GiveCurrencyRoutines[&_Receiver] = handle;
}

// Stopping during the wait between chunks leaves the amounts whole, because each chunk is taken,
// credited and saved before the routine waits.
void PlayerStack::StopGiveCurrency(INeedCurrency& _Receiver) {
  auto it = m_GiveCurrencyRoutines.find(&_Receiver);
  if (it == m_GiveCurrencyRoutines.end()) return;
  StopRoutine(it->second);
  m_GiveCurrencyRoutines.erase(it);
}

bool PlayerStack::IsGivingTo(INeedCurrency& _Receiver) const {
  auto it = m_GiveCurrencyRoutines.find(&_Receiver);
  return it != m_GiveCurrencyRoutines.end() && it->second.IsRunning();
}

// Gives a passive unit at the player's position, or null if the kind cannot be paid. GiveRoutine
// calls it before lowering the amount, so a failure costs no currency.
Currency* PlayerStack::CreateUnit(const CurrencyData& _Data) {
  if (!_Data.m_Template) {
    eng::Log::Error("[PlayerStack] The currency " + _Data.Id() + " has no m_Template; it cannot be paid");
    return nullptr;
  }
  eng::Object* object = GetWorld().Instantiate(*_Data.m_Template, GetTransform().Position(), glm::quat(1, 0, 0, 0));
  if (!object) return nullptr;
  Currency* unit = object->GetComponent<Currency>();
  if (!unit) {
    eng::Log::Error("[PlayerStack] The template of the currency " + _Data.Id() + " carries no Currency; it cannot be paid");
    GetWorld().Destroy(*object);
    return nullptr;
  }
  if (!unit->m_CurrencyData) unit->m_CurrencyData = &_Data;
  unit->SetPassive();
  return unit;
}

// Pays one receiver, kind after kind in the stack's order, in chunks of need / m_NbCurrencyGivenMax
// (then single units once a chunk no longer fits). Several receivers may be paid at once from the
// same amounts, so every chunk is measured again just before it is sent: never more than is carried
// nor more than the receiver still wants. A receiver that took less than a chunk stood for (an
// input zone places one unit per call) gets single units from then on, and the difference goes back
// to the stack, so no unit is ever lost.
eng::Routine PlayerStack::GiveRoutine(INeedCurrency* _Key, eng::Ref<INeedCurrency> _Receiver) {
  const int chunks = std::max(1, m_NbCurrencyGivenMax);
  // LoadStack may add kinds while this routine waits. An index stays valid when the list grows,
  // where an iterator might not.
  for (std::size_t i = 0; i < m_CurrencyTypes.size(); ++i) {
    const CurrencyData& kind = *m_CurrencyTypes[i];
    INeedCurrency* receiver = _Receiver.Get();
    if (!receiver) break;
    int need = receiver->GetCurrencyNeededAmount(kind);
    if (need <= 0) continue;
    // A need of 250 in 100 chunks gives c = 2, while a need of 50 gives 0, which is raised to 1.
    // Single units are also used from the start when less than c is carried.
    int c = need / chunks;
    if (c <= 0 || m_CurrencyAmount[i] < c) c = 1;
    while ((receiver = _Receiver.Get())) {
      const int have = m_CurrencyAmount[i];
      need = receiver->GetCurrencyNeededAmount(kind);
      if (have <= 0 || need <= 0 || !receiver->CanGiveCurrency(kind)) break;
      const int chunk = std::min({c, have, need});
      Currency* unit = CreateUnit(kind);
      if (!unit) break;
      // Taken off before the receiver is called, so anything that call sets off sees the lowered
      // amount and cannot spend the same units twice.
      SetAmount(static_cast<int>(i), static_cast<std::int64_t>(have) - chunk);
      receiver->GiveCurrency(*unit, chunk);
      const int needAfter = receiver->GetCurrencyNeededAmount(kind);
      // What was taken is measured by the drop in need. With a need of 30, a chunk of 10 and 29
      // still needed afterwards, credited is 1 and 9 go back. The amount is read again for this,
      // as it may have changed during the call.
      const int credited = need - needAfter;
      if (credited >= 0 && credited < chunk) {
        SetAmount(static_cast<int>(i), static_cast<std::int64_t>(m_CurrencyAmount[i]) + (chunk - credited));
        c = 1;
      }
      SaveStack();
      RefreshCounters(kind.m_IsInBag);
      PlayFeedback();
      // A receiver that took nothing will take nothing more of this kind now.
      if (needAfter <= 0 || credited == 0) break;
      // With c = 10 and 3 still needed, c drops to 1 and the rest follows as three single units.
      if (needAfter - c < 0 || m_CurrencyAmount[i] - c < 0) c = 1;
      co_await eng::WaitSeconds{c_GiveDelay};
    }
  }
  // Each way out of the loops leads here, so a routine that ends by itself removes its own entry;
  // for a stopped one, StopGiveCurrency does it.
  m_GiveCurrencyRoutines.erase(_Key);
}

}  // namespace game
