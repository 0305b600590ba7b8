/*
 * Takes a machine through its life: dead, revived but locked, then unlocked and producing, with
 * upgrades from there on. OnRevived opens the payment zone of a locked machine,
 * OnNeedCurrencyValidated unlocks it, and both end in SetGenerating, which sets the working look
 * and the upgrade widget. The level is kept in m_UpgradeData's record and read through GetLevel,
 * while m_IsUnlocked is a local copy that must change together with the record. RefreshUpgrade,
 * SetGenerating, StartUp and OnUpgraded are the points where a derived class joins in, so the
 * order of calls around them matters.
 */
#include "game/economy/machines/GenerateCurrencyBase.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Template.h"
#include "engine/physics/TriggerVolume.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/machines/Extractor.h"
#include "game/economy/needs/DisplayNeedCompletion.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/upgrades/LevelUpgradeData.h"
#include "game/ads/RVPayment.h"
#include "game/bonus/BonusManager.h"
#include "game/economy/upgrades/WorldUpgradeUI.h"
#include "game/framework/ShopPrompt.h"
#include "game/framework/DVR.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/save/SaveManager.h"
#include "game/world/revive/IGoalUnlockCondition.h"
#include "game/world/revive/Revivable.h"

namespace game {

GenerateCurrencyBase::GenerateCurrencyBase() = default;
GenerateCurrencyBase::~GenerateCurrencyBase() = default;

SaveManager* GenerateCurrencyBase::Save() const { return SaveManager::Instance(); }

// Null while there is no player or the player has no stack, so callers test it.
PlayerStack* GenerateCurrencyBase::Stack() const {
  const Player* player = m_Player.Get();
  return player ? player->m_Stack.Get() : nullptr;
}

// The player is looked up first because Stack reads m_Player. The upgrade widget is made before
// the signals are connected, so the first RefreshUpgrade already finds it. The payment zone stays
// off until OnRevived or a met goal condition opens it.
void GenerateCurrencyBase::OnCreate() {
  m_Player.Reset(Player::Instance());
  m_GoalUnlockCondition.Reset(GetObject().GetComponent<IGoalUnlockCondition>());
  if (!m_UpgradeData) eng::Log::Error(GetObject().Path() + ": the machine has no m_UpgradeData; it keeps level 0");
  if (!m_CurrencyData) eng::Log::Error(GetObject().Path() + ": the machine has no m_CurrencyData; it produces nothing");
  CreateUpgradeUI();
  SetNeedEnabled(false);
  // Read at once: the bubbles may revive the machine before its first frame.
  m_IsUnlocked = m_UpgradeData && m_UpgradeData->IsUnlocked(GetObject());
  if (Extractor* look = m_Extractor.Get()) look->SetLevel(GetLevel(), true);
  if (Revivable* revivable = m_Revivable.Get())
    revivable->onRevived.Connect(*this, [this](bool _Revive, bool _Immediate) { OnRevived(_Revive, _Immediate); });
  // What the player carries decides whether the next level is affordable, so the widget is
  // refreshed at each change of the stack.
  if (PlayerStack* stack = Stack()) stack->onCurrencyChanged.Connect(*this, [this] { RefreshUpgrade(m_IsRVAvailable); });
  if (NeedCurrency* need = m_NeedCurrency.Get()) need->onValidated.Connect(*this, [this] { OnNeedCurrencyValidated(); });
  BonusManager::ListenPermaBonus(*this, [this](const std::string& _Key) { OnPermaBonusActivated(_Key); });
}

void GenerateCurrencyBase::OnBegin() {
  m_IsUnlocked = m_UpgradeData && m_UpgradeData->IsUnlocked(GetObject());
  // A level past the record's steps (a save from longer level data) plays as the last one.
  if (SaveManager* save = Save(); save && m_UpgradeData)
    if (const int saved = save->GetObjectState(m_UpgradeData->m_SaveKey, GetObject(), false); saved != GetLevel())
      eng::Log::Warning(GetObject().Path() + ": the saved level " + std::to_string(saved) + " is past the steps of " +
                        m_UpgradeData->Id() + "; it works at level " + std::to_string(GetLevel()));
  m_IsRVAvailable = RVPayment::IsRVAvailable();
  // Must come before StartUp: a derived class sets its capacity here and limits the saved stock to
  // it there. In the other order, a saved stock of 7 would be cut to a capacity of 0 and saved
  // that way.
  RefreshUpgrade(m_IsRVAvailable);
  BonusManager::ListenProductionTimed(*this, [this](const std::string& _Key, float _Factor, bool _Enabled) {
    OnBonusActivated(_Key, _Factor, _Enabled);
  });
  StartUp();
  if (!m_IsUnlocked && WantsRingAtStart()) CreateRing();
  // Revived before its first frame: it starts now that its stock and level are known.
  if (m_IsUnlocked && !m_IsGenerating && m_Revivable && m_Revivable->IsRevived()) SetGenerating(true, true);
}

// True for a machine that was revived before this point but not yet paid for.
bool GenerateCurrencyBase::WantsRingAtStart() const {
  const Revivable* revivable = m_Revivable.Get();
  const NeedCurrency* need = m_NeedCurrency.Get();
  return revivable && revivable->IsRevived() && !(need && need->IsValidated());
}

int GenerateCurrencyBase::GetLevel() const { return m_UpgradeData ? m_UpgradeData->GetLevel(GetObject()) : 0; }

// A machine without a record counts as being at its last level, so it is never offered an upgrade.
bool GenerateCurrencyBase::IsMaxLevel() const { return !m_UpgradeData || m_UpgradeData->IsMax(GetObject()); }

void GenerateCurrencyBase::SetNeedEnabled(bool _Enabled) {
  if (NeedCurrency* need = m_NeedCurrency.Get()) need->SetEnabled(_Enabled);
}

// A locked machine gets its ring even when the goal condition still keeps the payment zone shut.
// SetGenerating(false) then merely stores the flag; for an unlocked machine the same call starts
// production.
void GenerateCurrencyBase::OnRevived(bool, bool _Immediate) {
  if (Extractor* look = m_Extractor.Get()) look->Revive(_Immediate);
  m_IsGenerating = m_IsUnlocked;
  if (!m_IsUnlocked) SetNeedEnabled(CheckGoalCondition());
  CreateRing();
  SetGenerating(m_IsGenerating, _Immediate);
}

void GenerateCurrencyBase::CreateRing() {
  NeedCurrency* need = m_NeedCurrency.Get();
  // An existing ring or a need already paid ends the call here, so OnBegin and OnRevived may both
  // ask for a ring without making two.
  if (m_DisplayNeedCompletionZone || !m_DisplayNeedCompletionZoneTemplate || !need || need->IsValidated()) return;
  eng::Object* zone = GetWorld().Instantiate(*m_DisplayNeedCompletionZoneTemplate, &GetObject());
  DisplayNeedCompletion* ring = zone ? zone->GetComponent<DisplayNeedCompletion>() : nullptr;
  if (!ring) {
    eng::Log::Error(GetObject().Path() + ": template " + m_DisplayNeedCompletionZoneTemplate->Id() +
                    " has no DisplayNeedCompletion on its root");
    if (zone) GetWorld().Destroy(*zone);
    return;
  }
  m_DisplayNeedCompletionZone.Reset(ring);
  ring->Init(*need, true);
  // SetCurrentGoal may have been called before the ring existed, so the remembered flag is handed
  // over here.
  ring->SetIsCurrentGoal(m_IsCurrentGoal);
}

// Not a mere test: when the condition isn't met, it also leaves a callback that opens the payment
// zone later. The callback holds a reference and not a bare pointer, since the machine may be gone
// by the time it fires.
bool GenerateCurrencyBase::CheckGoalCondition() {
  IGoalUnlockCondition* condition = m_GoalUnlockCondition.Get();
  if (!DVR::LINEAR_PROGRESSION_ON_OFF.Get() || !condition || condition->CanUnlock()) return true;
  eng::Ref<GenerateCurrencyBase> self(this);
  condition->SetUnlockCallback([self] {
    if (GenerateCurrencyBase* machine = self.Get()) machine->OnUnlockCondition();
  });
  return false;
}

void GenerateCurrencyBase::OnUnlockCondition() {
  // The machine may have been unlocked while the callback was waiting, and its payment zone must
  // then stay shut.
  if (!m_IsUnlocked) SetNeedEnabled(true);
}

// The flag and the record are set before SetGenerating, because RefreshUpgrade gives up on a
// locked machine and the look takes its level from the record.
void GenerateCurrencyBase::OnNeedCurrencyValidated() {
  m_IsUnlocked = true;
  if (m_UpgradeData) m_UpgradeData->Unlock(GetObject());
  SetGenerating(true, false);
  if (DisplayNeedCompletion* ring = m_DisplayNeedCompletionZone.Get()) ring->NeedCompleted();
  ShopPrompt::SetPendingStarterPackPopUp("UnlockedExtractor");
}

// Passing false only clears the flag; the working look, the layer and the widget stay as they are.
void GenerateCurrencyBase::SetGenerating(bool _Generate, bool _Immediate) {
  m_IsGenerating = _Generate;
  if (!_Generate) return;
  if (Extractor* look = m_Extractor.Get()) {
    look->GetObject().SetActive(true);
    look->PlayUnlock(_Immediate);
    // PlayUnlock falls back to the first material, so the true level is put on after it: a machine
    // at level 2 would otherwise look like level 0.
    look->SetLevel(GetLevel(), true);
  }
  MoveToCollectLayer();
  // A virtual call, so a derived class brings its own values up to date before its SetGenerating
  // goes on.
  RefreshUpgrade(m_IsRVAvailable);
}

void GenerateCurrencyBase::MoveToCollectLayer() {
  GetObject().SetLayer(c_CollectLayer);
  // The collect volume stays off until now: switched on, it is reported anew, so a player already
  // standing there finds the machine on its new layer.
  for (eng::TriggerVolume* volume : GetObject().GetComponents<eng::TriggerVolume>()) volume->SetEnabled(true);
}

void GenerateCurrencyBase::SetCurrentGoal(bool _IsGoal) {
  m_IsCurrentGoal = _IsGoal;
  if (DisplayNeedCompletion* ring = m_DisplayNeedCompletionZone.Get()) ring->SetIsCurrentGoal(_IsGoal);
}

// Safe to repeat, since it reads level, price and affordability anew each time. A locked machine
// returns at once, and its widget stays off as CreateUpgradeUI left it.
void GenerateCurrencyBase::RefreshUpgrade(bool _RVAvailable) {
  if (!m_IsUnlocked || !m_UpgradeData) return;
  if (IsMaxLevel()) {
    ShowUpgradeUI(false);
    return;
  }
  ShowUpgradeUI(true);
  const LevelUpgradeData::CurrencyNeed price = m_UpgradeData->GetNextNeed(GetObject());
  // The icon falls back to the currency's save key when it has no icon name, and to an empty text
  // when the step has no currency.
  const std::string icon = !price.m_Data ? "" : price.m_Data->m_Icon.empty() ? price.m_Data->m_SaveKey : price.m_Data->m_Icon;
  // The widget is given the level being bought: a machine at level 2 passes 3 with the price of
  // that step.
  RefreshUpgradeUI(GetLevel() + 1, icon, price.m_Amount, m_UpgradeData->CanUpgrade(GetObject()), _RVAvailable);
}

void GenerateCurrencyBase::OnRVAvailable(bool _Available) {
  m_IsRVAvailable = _Available;
  RefreshUpgrade(_Available);
}

void GenerateCurrencyBase::OnUpgradeButton() {
  if (!m_UpgradeData || !m_IsUnlocked || IsMaxLevel()) return;
  // Affordability is asked again at the press and not taken from what the widget last showed. The
  // price is paid before Upgrade, while the record still stands at the old level.
  if (m_UpgradeData->CanUpgrade(GetObject())) {
    m_UpgradeData->SpendCurrencyNeeds(GetObject());
    Upgrade();
  } else {
    // A ticket pays at once, a video once watched; one that fails leaves the machine as it is,
    // one that ends after the machine is gone does nothing.
    RVPayment::Request(
        c_RVPlacement,
        [self = eng::Ref<GenerateCurrencyBase>(this)](bool) {
          if (GenerateCurrencyBase* machine = self.Get()) machine->OnRewardGranted();
        },
        [] {});
  }
}

void GenerateCurrencyBase::OnRewardGranted() {
  Upgrade();
  if (SaveManager* save = Save()) save->StoreCachedFilesSoon();
}

// Tests the state again, because a reward may arrive long after the press, when the machine is
// already at its last level.
void GenerateCurrencyBase::Upgrade() {
  if (!m_IsUnlocked || !m_UpgradeData || IsMaxLevel()) return;
  // The record moves first, since the steps below read the level from it. Listeners of onUpgrade
  // run before RefreshUpgrade, so they see the new level but still a derived class's old values;
  // OnUpgraded runs after it and sees the new ones.
  m_UpgradeData->Upgrade(GetObject());
  onUpgrade.Emit();
  RefreshUpgrade(m_IsRVAvailable);
  // Not immediate, so this plays the effect and the burst of speed, unlike the calls that restore
  // a level.
  if (Extractor* look = m_Extractor.Get()) look->SetLevel(GetLevel(), false);
  OnUpgraded();
  LaunchUpgradeAnimation();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(c_UpgradeSound);
}

// ---------------------------------------------------------------------------------------------
// The upgrade widget

void GenerateCurrencyBase::CreateUpgradeUI() {
  // The widget is optional: without it the machine still produces, and the methods below that
  // address it do nothing to the screen.
  if (!m_UpgradeUITemplate) return;
  WorldUpgradeUI* widget = WorldUpgradeUI::Create(m_UpgradeUITemplate, GetObject(), m_UpgradeUILocalPos, m_UpgradeUIOffsets);
  m_UpgradeUI.Reset(widget);
  if (!widget) return;
  widget->InitStatTexts(m_UpgradeText);
  widget->SetEnabled(false);
  widget->onUpgradeButton.Connect(*this, [this] { OnUpgradeButton(); });
}

void GenerateCurrencyBase::ShowUpgradeUI(bool _Shown) {
  // Kept even without a widget, so the flag tells whether an upgrade is on offer and not whether
  // something is drawn.
  m_IsUpgradeShown = _Shown;
  if (WorldUpgradeUI* widget = m_UpgradeUI.Get()) widget->SetEnabled(_Shown);
}

void GenerateCurrencyBase::RefreshUpgradeUI(int _Level, const std::string& _Icon, int _Price, bool _Buyable,
                                            bool _RVAvailable) {
  if (WorldUpgradeUI* widget = m_UpgradeUI.Get()) widget->RefreshUpgrade(_Level, _Icon, _Price, _Buyable, _RVAvailable);
}

void GenerateCurrencyBase::LaunchUpgradeAnimation() {
  if (WorldUpgradeUI* widget = m_UpgradeUI.Get()) widget->LaunchUpgradeAnimation();
}

}  // namespace game
