/*
 * Decides when bonuses are offered, keeps the timed ones running and sends the asteroids. A
 * harvest reaches OnGrindCurrency, which rolls for each offer in turn; Spawn starts the record's
 * cooldown and CreateBonus throws the pickup, passive until Flight lands it. Taking a bonus goes
 * through ActivateBonus, which registers a timed one and tells the listeners; UpdateTimedBonuses
 * tells them again when it ends. Cooldowns live on the shared records, so the LOADING phase resets
 * them, and OnTick counts only between the GAME and WAITING_TO_LAUNCH phases.
 */
#include "game/bonus/BonusManager.h"
#include "game/bonus/RVBonusData_ProductionTimed.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/nav/NavSystem.h"
#include "game/bonus/Bonus.h"
#include "game/bonus/BonusCheck.h"
#include "game/bonus/BonusCurrencyPack.h"
#include "game/bonus/IAPBonusData.h"
#include "game/bonus/RVBonusData.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/IGrindable.h"
#include "game/framework/DVR.h"
#include "game/framework/FSMManager.h"
#include "game/framework/feedback/tracking/TrackerManager.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/Player.h"
#include "game/player/camera/MainCamera.h"
#include "game/save/SaveManager.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/level/Level.h"

namespace game {

ENG_COMPONENT(BonusManager);

namespace {
constexpr const char* c_BagUpgradeKey = "BagUpgrade";
}

float BonusManager::TimedBonus::UpdateTime(float _DeltaTime) {
  m_Time += _DeltaTime;
  const float duration = m_BonusData ? m_BonusData->GetDuration() : 0.f;
  // A duration of 0 or less (a remote multiplier of 0) ends at once.
  if (!(duration > 0)) return 1.f;
  // Gives the elapsed share of the duration: 30 s of 120 s is 0.25. It can pass 1, so the caller
  // clamps it for display.
  return m_Time / duration;
}

void BonusManager::BindFields(eng::Fields<BonusManager>& f) {
  f("m_BagUpgradeRVBonus", &BonusManager::m_BagUpgradeRVBonus);
  f("m_GoldenPickaxeRVBonus", &BonusManager::m_GoldenPickaxeRVBonus);
  f("m_GoldenBagRVBonus", &BonusManager::m_GoldenBagRVBonus);
  f("m_BagUpgradeIAPBonus", &BonusManager::m_BagUpgradeIAPBonus);
  f("m_ToolUpgradeIAPBonus", &BonusManager::m_ToolUpgradeIAPBonus);
  f("m_AnimHeight", &BonusManager::m_AnimHeight);
  f("m_AnimCurve", &BonusManager::m_AnimCurve);
  f("m_BonusCurrencyPack", &BonusManager::m_BonusCurrencyPack);
  f("m_PermaChoiceText", &BonusManager::m_PermaChoiceText);
  f("m_PermaChoiceMoreText", &BonusManager::m_PermaChoiceMoreText);
  f("m_PermaChoiceCount", &BonusManager::m_PermaChoiceCount).Range(1, 100);
}

void BonusManager::OnCreate() {
  m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(
      *this, [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
  // The player may not exist yet, so the connection is tried again in OnBegin and on entering
  // GAME.
  ConnectPlayer();
  LoadPermaBonuses();
}

void BonusManager::OnBegin() {
  ConnectPlayer();
  ConnectAds();
}

void BonusManager::OnDestroySpecific() {
  m_PhaseConnection.Disconnect();
  m_GrindConnection.Disconnect();
  m_AdsConnection.Disconnect();
}

void BonusManager::ConnectPlayer() {
  // Makes repeated calls harmless; a second connection would handle every harvest twice.
  if (m_GrindConnection.Connected()) return;
  if (Player* player = Player::Instance())
    m_GrindConnection = player->onGrindCurrency.Connect(*this, [this](IGrindable& _Grindable) { OnGrindCurrency(_Grindable); });
}

void BonusManager::OnGamePhaseChanged(GamePhase, GamePhase _New) {
  if (_New == GamePhase::LOADING) {
    // The remote values are copied once per loading, so a later change to them waits for the next
    // one, apart from the values that are read directly elsewhere.
    ReadRemoteValues();
    ResetRecords();
  } else if (_New == GamePhase::GAME) {
    m_IsPlaying = true;
    ConnectPlayer();
    ConnectAds();
    if (m_IsPermaChoiceWaitingForPlay) OpenPermaBonusChoice();
  } else if (_New == GamePhase::WAITING_TO_LAUNCH) {
    m_IsPlaying = false;
  }
}

void BonusManager::ReadRemoteValues() {
  m_GlobalDelay = static_cast<float>(DVR::GCD_GRIND_UPGRADE);
  m_BagUpgradeRVBonusProba = static_cast<float>(DVR::RV_PROBAPROC_BAGBONUS);
  m_BagUpgradeRVBonusDelay = static_cast<float>(DVR::RV_DELAY_BAGBONUS);
  m_BagUpgradeRVBonusBagThreshold = static_cast<float>(DVR::RV_BAGTHRESHOLD_BAGBONUS);
  m_GoldenRVBonusProba = static_cast<float>(DVR::RV_PROBAPROC_GOLDENBONUS);
  m_GoldenRVBonusDelay = static_cast<float>(DVR::RV_DELAY_GOLDENBONUS);
  m_GoldenRVBonusBagThreshold = static_cast<float>(DVR::RV_BAGTHRESHOLD_GOLDENBONUS);
  // Both purchase offers follow the same three values.
  m_BagUpgradeIAPBonusProba = m_ToolUpgradeIAPBonusProba = static_cast<float>(DVR::RV_PROBAPROC_IAPBONUS);
  m_BagUpgradeIAPBonusDelay = m_ToolUpgradeIAPBonusDelay = static_cast<float>(DVR::RV_DELAY_IAPBONUS);
  m_BagUpgradeIAPBagThreshold = m_ToolUpgradeIAPBonusBagThreshold = static_cast<float>(DVR::RV_BAGTHRESHOLD_IAPBONUS);
  m_BonusCurrencyPackEnabled = DVR::RV_ASTEROIDS_ON_OFF;
  SaveManager* save = SaveManager::Instance();
  const float multiplier = save ? save->GetAsteroidFrequencyMultiplier() : 1.f;
  m_AsteroidBaseDelay = static_cast<float>(DVR::RV_ASTEROIDS_DELAY);
  // The saved multiplier scales both waits: a start delay of 60 s with a multiplier of 0.5 becomes
  // 30 s.
  m_BonusCurrencyPackStartDelay = static_cast<float>(DVR::RV_ASTEROIDS_STARTDELAY) * multiplier;
  m_BonusCurrencyPackDelay = m_AsteroidBaseDelay * multiplier;
  // The first asteroid waits for the start delay; later ones use the base delay, see OnTick.
  m_CurrencyPackDelay = m_BonusCurrencyPackStartDelay;
}

// The records outlive the scene: every planet starts with every kind available and no timer.
void BonusManager::ResetRecords() {
  if (const eng::DataLibrary* library = eng::DataLibrary::Of(GetWorld()))
    for (const BonusData* data : library->LoadAll<BonusData>("Bonuses")) {
      // This also clears the -1 that RegisterTimedBonus leaves on a running bonus, which OnTick
      // would never count down.
      data->SetAvailable();
      if (const auto* rv = dynamic_cast<const RVBonusData*>(data)) rv->Deactivate();
    }
  // The records were just deactivated, so their running entries must go too, or they would still
  // be announced as ended.
  m_TimedBonuses.clear();
  m_IsGlobalWaiting = false;
}

void BonusManager::RegisterBubbleSpot(BubbleSpot& _Spot) { m_BubbleSpots.emplace_back(&_Spot); }

std::vector<Bonus*> BonusManager::GetBonuses() const {
  std::vector<Bonus*> out;
  // Pickups that are already destroyed are skipped here but stay in the list until
  // RemoveActivatedBonus drops them.
  for (const eng::Ref<Bonus>& ref : m_Bonuses)
    if (Bonus* bonus = ref.Get()) out.push_back(bonus);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Harvest offers

float BonusManager::RandomValue() { return m_RandomSource ? m_RandomSource() : GetWorld().GetRandom().Range(0.f, 1.f); }

// The strict comparison makes a chance of 0 fail even when the random value is 0.
bool BonusManager::Roll(float _Chance) { return RandomValue() < _Chance; }

void BonusManager::OnGrindCurrency(IGrindable& _Grindable) {
  // CreateBonus sets this flag, so once a step has thrown a pickup the next check ends the
  // harvest's offers, and further harvests offer nothing until the global delay is over.
  if (m_IsGlobalWaiting) return;
  float angle = RandomValue() * 360.f;
  angle = TryToProcRVBagUpgrade(_Grindable, angle);
  if (m_IsGlobalWaiting) return;
  angle = TryToProcRVGolden(_Grindable, angle);
  if (m_IsGlobalWaiting) return;
  // No check follows this step, so one harvest can throw both purchase offers; the returned angle
  // keeps them apart.
  angle = TryToProcIAPBagUpgrade(_Grindable, angle);
  TryToProcIAPToolUpgrade(_Grindable, angle);
}

namespace {
float BagPercent() {
  const Player* player = Player::Instance();
  // Without a player the bag counts as empty, which fails any threshold of 0 or more.
  return player ? player->GetBagPercent() : 0.f;
}
}  // namespace

float BonusManager::GetRVBagUpgradeProba() const {
  if (!DVR::ADAPTATIVE_LOGIC_BAGUPGRADE_SPAWN) return m_BagUpgradeRVBonusProba;
  SaveManager* save = SaveManager::Instance();
  const int taken = save ? save->GetRVBagUpgradeTaken() : 0;
  // The chance grows with the upgrades already taken. With a base of 0.3 it is 0.3 for none, 0.4
  // for one and 0.5 from two on.
  return m_BagUpgradeRVBonusProba + (taken == 1 ? 0.1f : taken != 0 ? 0.2f : 0.f);
}

float BonusManager::Spawn(const BonusData& _Data, float _Delay, IGrindable& _Grindable, float _Angle) {
  // The cooldown starts before the check, so an unusable record logs its error once per delay and
  // not on every successful roll.
  _Data.SetWaiting(_Delay);
  if (!BonusCheck::Usable(_Data)) {
    eng::Log::Error("[BonusManager] The bonus " + _Data.Id() + " cannot be offered (see outpost-check)");
    return _Angle;
  }
  CreateBonus(_Grindable.GetTriggerPosition(), *_Data.m_Template, _Angle);
  // The next pickup of the same harvest is turned by one more step so that the two do not aim at
  // the same point.
  return _Angle + c_AngleStep;
}

float BonusManager::TryToProcRVBagUpgrade(IGrindable& _Grindable, float _Angle) {
  const BonusData* data = m_BagUpgradeRVBonus;
  // The bag must be strictly above the threshold, and the roll is made only then. CanAppear comes
  // last, so a roll is used up even when the bonus is on cooldown.
  if (!data || !(BagPercent() > m_BagUpgradeRVBonusBagThreshold) || !Roll(GetRVBagUpgradeProba()) || !data->CanAppear())
    return _Angle;
  return Spawn(*data, m_BagUpgradeRVBonusDelay, _Grindable, _Angle);
}

float BonusManager::TryToProcRVGolden(IGrindable& _Grindable, float _Angle) {
  if (!(BagPercent() > m_GoldenRVBonusBagThreshold) || !Roll(m_GoldenRVBonusProba)) return _Angle;
  // The lambda changes _Angle by reference, so the second golden bonus gets the turned angle.
  auto tryOne = [&](const BonusData* _Data) {
    if (_Data && _Data->CanAppear()) _Angle = Spawn(*_Data, m_GoldenRVBonusDelay, _Grindable, _Angle);
  };
  // Half of the successful rolls try both bonuses, the other half picks one evenly. With a chance
  // of 0.4 that is 0.2 for both, 0.1 for the bag alone and 0.1 for the pickaxe alone.
  if (Roll(0.5f)) {
    tryOne(m_GoldenBagRVBonus);
    tryOne(m_GoldenPickaxeRVBonus);
  } else {
    tryOne(Roll(0.5f) ? m_GoldenBagRVBonus : m_GoldenPickaxeRVBonus);
  }
  return _Angle;
}

float BonusManager::TryToProcIAPBagUpgrade(IGrindable& _Grindable, float _Angle) {
  const BonusData* data = m_BagUpgradeIAPBonus;
  // The same gates as for the rewarded bag upgrade, but with a fixed chance that does not grow.
  if (!data || !(BagPercent() > m_BagUpgradeIAPBagThreshold) || !Roll(m_BagUpgradeIAPBonusProba) || !data->CanAppear())
    return _Angle;
  return Spawn(*data, m_BagUpgradeIAPBonusDelay, _Grindable, _Angle);
}

float BonusManager::TryToProcIAPToolUpgrade(IGrindable& _Grindable, float _Angle) {
  const BonusData* data = m_ToolUpgradeIAPBonus;
  // Rolls on its own, independently of the bag offer, although both use the same remote values.
  if (!data || !(BagPercent() > m_ToolUpgradeIAPBonusBagThreshold) || !Roll(m_ToolUpgradeIAPBonusProba) || !data->CanAppear())
    return _Angle;
  return Spawn(*data, m_ToolUpgradeIAPBonusDelay, _Grindable, _Angle);
}

Bonus* BonusManager::CreateBonus(const glm::vec3& _Position, const eng::Template& _Template, float _Angle) {
  // The shared delay starts before anything is created, so it also holds back offers after a
  // failed creation.
  m_IsGlobalWaiting = true;
  m_GlobalRemTime = m_GlobalDelay;
  const Player* player = Player::Instance();
  glm::vec3 target = _Position;
  if (player) {
    const float radius = player->m_BubbleRadiusRange.y;
    const glm::quat turn = glm::angleAxis(glm::radians(_Angle), glm::vec3(0, 1, 0));
    glm::vec3 forward = player->GetTransform().Forward();
    // Flattened so that a tilted player does not aim the pickup into the air or the ground.
    forward.y = 0;
    // The target lies on a circle around the player at half the outer bubble radius: with a level
    // forward and a radius of 4, it is 2 units away.
    target = player->GetTransform().Position() + (turn * forward) * (0.5f * radius);
    // Moves the target onto the navigable ground; if no point is found within the radius, the
    // unadjusted target stays.
    target = eng::NavSystem::Of(GetWorld()).FindNearestPoint(target, radius).value_or(target);
  }
  Level* level = Level::Instance();
  eng::Object* object = GetWorld().Instantiate(_Template, level ? &level->GetObject() : nullptr);
  Bonus* bonus = object ? object->GetComponent<Bonus>() : nullptr;
  if (!bonus) {
    eng::Log::Error("[BonusManager] The pickup template '" + _Template.Id() + "' has no Bonus");
    // An object without a Bonus could never be taken or time out, so it is removed again.
    if (object) GetWorld().Destroy(*object);
    return nullptr;
  }
  object->GetTransform().SetPositionAndRotation(target, glm::quat(1, 0, 0, 0));
  m_Bonuses.emplace_back(bonus);
  // Set before the flight starts so that the button cannot be shown in the air; Flight clears it
  // on landing.
  bonus->SetPassive(true);
  StartRoutine(Flight(this, eng::Ref<Bonus>(bonus), _Position, target));
  return bonus;
}

// A static routine that takes its arguments by value, because references to the caller's locals
// would be dead after the first wait.
eng::Routine BonusManager::Flight(BonusManager* _Self, eng::Ref<Bonus> _Bonus, glm::vec3 _From, glm::vec3 _To) {
  float t = 0;
  while (t < 1) {
    // Looked up again on every frame, since the pickup can be destroyed while the routine waits.
    Bonus* bonus = _Bonus.Get();
    if (!bonus) co_return;
    t += _Self->GetTime().Delta() / c_FlightDuration;
    const float k = eng::Clamp01(t);
    // The curve lifts the pickup above the straight line: with a height of 2 and a curve value of
    // 1 at k = 0.5 it is 2 units above the midpoint.
    const glm::vec3 position = glm::mix(_From, _To, k) + glm::vec3(0, _Self->m_AnimHeight * _Self->m_AnimCurve.Evaluate(k), 0);
    bonus->GetTransform().SetPosition(position);
    // There is no wait after the last step, so the landing below happens in the same frame.
    if (t < 1) co_await eng::NextFrame{};
  }
  if (Bonus* bonus = _Bonus.Get()) {
    // Puts the pickup exactly on its target even if the height curve does not end at zero.
    bonus->GetTransform().SetPosition(_To);
    bonus->SetPassive(false);
  }
}

// ---------------------------------------------------------------------------------------------
// Taking bonuses

void BonusManager::ActivateBonus(Bonus& _Bonus) {
  // A pickup without a record cannot be activated and is ignored.
  if (_Bonus.m_Data) ActivateBonus(&_Bonus, *_Bonus.m_Data);
}

void BonusManager::ActivateBonus(const BonusData& _BonusData) { ActivateBonus(nullptr, _BonusData); }

// Both public overloads end here; _Bonus is null when the bonus was not taken from a pickup, and
// listeners have to allow for that.
void BonusManager::ActivateBonus(Bonus* _Bonus, const BonusData& _Data) {
  // Registered first because RemoveActivatedBonus below looks at the record's active flag.
  if (const auto* rv = dynamic_cast<const RVBonusData*>(&_Data)) RegisterTimedBonus(*rv);
  const Player* player = Player::Instance();
  const glm::vec3 position = player ? player->GetTransform().Position() : glm::vec3(0);
  eng::Log::Message("[BonusManager] Bonus " + _Data.Id() + " (" + _Data.m_BonusKey + ") taken");
  onBonusActivated.Emit(_Bonus, _Data, position, true);
  // This can destroy _Bonus itself, so it comes after the listeners have received it.
  RemoveActivatedBonus();
  if (_Data.m_BonusKey == c_BagUpgradeKey)
    if (SaveManager* save = SaveManager::Instance()) save->AddRVBagUpgradeTaken();
}

void BonusManager::RegisterTimedBonus(const RVBonusData& _Data) {
  if (!_Data.m_IsTimed) return;
  if (_Data.IsTimeActive()) {
    for (TimedBonus& timed : m_TimedBonuses)
      if (timed.m_BonusData == &_Data) timed.m_Time = 0;
    return;
  }
  _Data.Activate();
  // The negative time marks a running bonus. OnTick counts down only times of 0 or more; counting
  // this one would make the bonus available on its next step.
  _Data.SetWaiting(-1);
  m_TimedBonuses.push_back(TimedBonus{&_Data, 0});
  if (ProgressionView* view = ProgressionView::Instance()) view->RegisterBonus(_Data);
}

void BonusManager::RemoveActivatedBonus() {
  // Collected first, destroyed after: destroying must not disturb the walk.
  std::vector<eng::Object*> gone;
  // The walk also drops references to pickups that are already gone, so the list does not keep
  // growing.
  std::erase_if(m_Bonuses, [&](const eng::Ref<Bonus>& _Ref) {
    Bonus* bonus = _Ref.Get();
    if (!bonus) return true;
    const auto* rv = dynamic_cast<const RVBonusData*>(bonus->m_Data);
    // Tests each pickup's own record, so pickups of other timed bonuses that are still running go
    // as well if their record asks for it.
    if (!rv || !rv->IsTimeActive() || !rv->m_DestroySameBonus) return false;
    gone.push_back(&bonus->GetObject());
    return true;
  });
  for (eng::Object* object : gone) GetWorld().Destroy(*object);
}

void BonusManager::ActivatePermaBonus(const PermaBonusData& _Data) { onPermaBonusActivated.Emit(_Data); }

// ---------------------------------------------------------------------------------------------
// Every frame

void BonusManager::OnTick() {
  // While the game is not being played, the cooldowns, the timed bonuses and the asteroid timer
  // all stand still.
  if (!m_IsPlaying) return;
  const float dt = GetTime().Delta();
  if (m_IsGlobalWaiting) {
    m_GlobalRemTime -= dt;
    if (m_GlobalRemTime <= 0) m_IsGlobalWaiting = false;
  }
  // Only these five records have their cooldown counted here; an unset one is skipped.
  for (const BonusData* data : {static_cast<const BonusData*>(m_BagUpgradeRVBonus), static_cast<const BonusData*>(m_GoldenPickaxeRVBonus),
                                static_cast<const BonusData*>(m_GoldenBagRVBonus), static_cast<const BonusData*>(m_BagUpgradeIAPBonus),
                                static_cast<const BonusData*>(m_ToolUpgradeIAPBonus)})
    // A running timed bonus stays unavailable until it ends.
    if (data && !data->IsAvailable() && data->GetRemainingTime() >= 0) data->WaitingLoop(dt);
  UpdateTimedBonuses(dt);
  if (m_BonusCurrencyPackEnabled) {
    m_CurrencyPackDelay -= dt;
    if (m_CurrencyPackDelay <= 0) {
      // The saved multiplier as it is now, applied once to the remote delay.
      SaveManager* save = SaveManager::Instance();
      m_CurrencyPackDelay = m_AsteroidBaseDelay * (save ? save->GetAsteroidFrequencyMultiplier() : 1.f);
      // The timer was restarted above, so a try that sends nothing also waits for a full delay
      // before the next one.
      SpawnCurrencyPack();
    }
  }
}

void BonusManager::UpdateTimedBonuses(float _DeltaTime) {
  // Ended ones are announced after the walk: listeners may take another bonus meanwhile.
  std::vector<const RVBonusData*> ended;
  ProgressionView* view = ProgressionView::Instance();
  std::erase_if(m_TimedBonuses, [&](TimedBonus& _Timed) {
    const float f = _Timed.UpdateTime(_DeltaTime);
    // The bar shows the time left: after 45 s of 60 s the share is 0.75 and the fill 0.25.
    if (view) view->SetBonusFill(*_Timed.m_BonusData, 1.f - eng::Clamp01(f));
    if (!(f >= 1)) return false;
    ended.push_back(_Timed.m_BonusData);
    return true;
  });
  for (const RVBonusData* data : ended) {
    if (view) view->UnregisterBonus(*data);
    // The record is reset before the signal, so a listener that takes the same bonus again starts
    // a new timer instead of finding it still active.
    data->Deactivate();
    data->SetAvailable();
    eng::Log::Message("[BonusManager] Timed bonus " + data->Id() + " (" + data->m_BonusKey + ") ended");
    // An end has no pickup and no place, so listeners must go by the final false and not read the
    // null pickup or the zero position.
    onBonusActivated.Emit(nullptr, *data, glm::vec3(0), false);
  }
}

// ---------------------------------------------------------------------------------------------
// Asteroids

std::vector<const CurrencyData*> BonusManager::GetNeededChestKinds() const {
  std::vector<const CurrencyData*> kinds;
  for (const eng::Ref<BubbleSpot>& ref : m_BubbleSpots) {
    const BubbleSpot* spot = ref.Get();
    if (!spot || !spot->IsRevived()) continue;
    // A resource is listed once even if several bubbles need it, so it does not become more likely
    // in the draw. Needs already met and resources without a chest are left out.
    for (const NeedCurrency::Need& need : spot->GetNextNeeds())
      if (need.m_Data && need.m_Data->m_HasChest && !need.IsValidated() &&
          std::find(kinds.begin(), kinds.end(), need.m_Data) == kinds.end())
        kinds.push_back(need.m_Data);
  }
  return kinds;
}

int BonusManager::GetCurrencyPackAmount(int _ChestReward, double _Progression) {
  // A progression that is not finite counts as 0; others are held between 0 and 1, so the reward
  // is at most doubled before rounding.
  const double p = std::isfinite(_Progression) ? std::clamp(_Progression, 0.0, 1.0) : 0.0;
  // Rounds up to a multiple of ten: a reward of 45 at progression 0.5 gives 6.75, then 7, so 70.
  // The small subtraction keeps a tiny floating-point excess from pushing an exact multiple up by
  // another ten.
  const double amount = std::ceil((p + 1.0) * static_cast<double>(_ChestReward) / 10.0 - 1e-9) * 10.0;
  // The upper limit is the largest multiple of ten that fits a 32-bit int, so the cast cannot
  // overflow; a negative reward ends at 0.
  return static_cast<int>(std::clamp(amount, 0.0, 2147483640.0));
}

bool BonusManager::SpawnCurrencyPack() {
  const std::vector<const CurrencyData*> kinds = GetNeededChestKinds();
  // With no resource needed, nothing is sent and no error is logged, since this is a normal state.
  if (kinds.empty()) return false;
  if (!m_BonusCurrencyPack) {
    eng::Log::Error("[BonusManager] m_BonusCurrencyPack is empty: no asteroid is sent");
    return false;
  }
  const CurrencyData* kind = kinds[static_cast<std::size_t>(GetWorld().GetRandom().Range(0, static_cast<int>(kinds.size())))];
  const Level* level = Level::Instance();
  // Without a level the progression is 0, which gives the plain reward rounded up to ten.
  const int amount = GetCurrencyPackAmount(kind->GetChestReward(), level ? level->GetProgression() : 0.0);
  MainCamera* camera = MainCamera::Instance();
  // Created without a parent; Play attaches it to the camera's object, which is why a camera is
  // required below.
  eng::Object* object = GetWorld().Instantiate(*m_BonusCurrencyPack, nullptr);
  BonusCurrencyPack* pack = object ? object->GetComponent<BonusCurrencyPack>() : nullptr;
  if (!pack || !camera) {
    eng::Log::Error("[BonusManager] The asteroid template '" + m_BonusCurrencyPack->Id() + "' cannot fly (no BonusCurrencyPack or camera)");
    if (object) GetWorld().Destroy(*object);
    return false;
  }
  // The same name goes to the payment request and to the tracker, so the suggestion and the later
  // video can be matched.
  const std::string placement = "Asteroid_" + kind->m_SaveKey;
  pack->Play(placement, *kind, amount, camera->GetObject());
  if (TrackerManager* tracker = TrackerManager::Instance()) tracker->SuggestRV(placement);
  return true;
}

void BonusManager::ListenProductionTimed(const eng::Tracked& _Owner,
                                         std::function<void(const std::string&, float, bool)> _Handler) {
  // The manager must exist when this is called; otherwise nothing is connected and no later
  // attempt is made.
  BonusManager* bonuses = Instance();
  if (!bonuses || !_Handler) return;
  // The connection is made in the name of _Owner, and the handler is moved into the lambda because
  // it is called long after this function returns.
  bonuses->onBonusActivated.Connect(_Owner, [handler = std::move(_Handler)](Bonus*, const BonusData& _Data, const glm::vec3&, bool _Enabled) {
    // Only production bonuses pass the cast. The handler gets the same key and factor at the
    // start, with true, and at the end, with false.
    if (const auto* production = dynamic_cast<const RVBonusData_ProductionTimed*>(&_Data))
      handler(_Data.m_BonusKey, production->m_ProductionSpeedFactor, _Enabled);
  });
}

}  // namespace game
