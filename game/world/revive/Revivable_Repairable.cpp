/*
 * Takes a structure from revived to repaired and keeps the result in the save. Init and Revive
 * both end in RefreshState, which reads the save and picks one of three outcomes: already
 * repaired, not yet revived, or revived and open to payment. Payment arrives through the
 * onValidated signal connected in OnCreate and runs Validate, which writes the save that later
 * refreshes read. A goal condition can hold the need back until its callback fires.
 */
#include "game/world/revive/Revivable_Repairable.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/framework/DVR.h"
#include "game/economy/needs/DisplayNeedCompletion.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/world/revive/IGoalUnlockCondition.h"
#include "game/world/revive/Transformation.h"
#include "game/save/SaveManager.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "game/framework/feedback/tracking/TrackerManager.h"

namespace game {

ENG_COMPONENT(Revivable_Repairable);

void Revivable_Repairable::OnCreate() {
  Revivable::OnCreate();
  m_GoalUnlockCondition.Reset(GetObject().GetComponent<IGoalUnlockCondition>());
  m_RepairTransfos = Transformation::Collect(m_RepairTransfosContainer.Get());
  if (NeedCurrency* need = m_NeedCurrency.Get())
    m_ValidatedConnection = need->onValidated.Connect(*this, [this] { Validate(); });
  else
    eng::Log::Warning("Revivable_Repairable " + GetObject().Path() + ": no m_NeedCurrency; it can only be repaired at start");
}

// The handler captures this, so the connection is cut before the structure goes away.
void Revivable_Repairable::OnTeardown() { m_ValidatedConnection.Disconnect(); }

bool Revivable_Repairable::IsSavedRepaired() {
  SaveManager* save = SaveManager::Instance();
  return save && save->GetObjectState(c_SaveKeyPrefix, GetObject(), false) == 1;
}

void Revivable_Repairable::SaveRepaired() {
  if (SaveManager* save = SaveManager::Instance()) save->SetObjectState(c_SaveKeyPrefix, GetObject(), false, 1);
}

void Revivable_Repairable::SetNeedEnabled(bool _Enabled) {
  if (NeedCurrency* need = m_NeedCurrency.Get()) need->SetEnabled(_Enabled);
}

void Revivable_Repairable::Init(bool _IsRevived) {
  if (_IsRevived) {
    Revive(true);
    if (m_RepairedAtStart && !IsSavedRepaired()) SaveRepaired();
  }
  RefreshState();
}

void Revivable_Repairable::Revive(bool _Immediate) {
  Revivable::Revive(_Immediate);
  // A structure repaired at start is saved before the refresh, so RefreshState finds it repaired.
  // This path skips Validate, so it sends no checkpoint and raises no onRepaired.
  if (m_RepairedAtStart && !IsSavedRepaired()) SaveRepaired();
  RefreshState();
}

void Revivable_Repairable::RefreshState() {
  // The save is tested before the revived state, so a saved repair shows even on a structure that
  // is not revived.
  if (IsSavedRepaired()) {
    m_IsRepaired = true;
    SetNeedEnabled(false);
    Transformation::PlayAll(m_RepairTransfos, true);
    return;
  }
  m_IsRepaired = false;
  if (!IsRevived()) {
    SetNeedEnabled(false);
    return;
  }
  SetNeedEnabled(CheckGoalCondition());
  // The zone is made once, and also while the goal condition still blocks the need; later
  // refreshes keep the existing one.
  if (!m_DisplayNeedCompletionZone && m_DisplayNeedCompletionZoneTemplate && m_NeedCurrency) {
    eng::Object* zone = GetWorld().Instantiate(*m_DisplayNeedCompletionZoneTemplate, &GetObject());
    DisplayNeedCompletion* display = zone ? zone->GetComponent<DisplayNeedCompletion>() : nullptr;
    if (!display) {
      eng::Log::Error("Revivable_Repairable " + GetObject().Path() + ": template " + m_DisplayNeedCompletionZoneTemplate->Id() +
                      " has no DisplayNeedCompletion on its root");
      if (zone) GetWorld().Destroy(*zone);
      return;
    }
    m_DisplayNeedCompletionZone.Reset(display);
    display->Init(*m_NeedCurrency, true);
    // SetCurrentGoal may have run before the zone existed, so the stored flag is handed over here.
    display->SetIsCurrentGoal(m_IsCurrentGoal);
  }
}

bool Revivable_Repairable::CheckGoalCondition() {
  IGoalUnlockCondition* condition = m_GoalUnlockCondition.Get();
  if (!DVR::LINEAR_PROGRESSION_ON_OFF.Get() || !condition || condition->CanUnlock()) return true;
  // The callback holds a Ref instead of this, so it does nothing if the structure is gone when the
  // condition fires.
  eng::Ref<Revivable_Repairable> self(this);
  condition->SetUnlockCallback([self] {
    if (Revivable_Repairable* structure = self.Get()) structure->OnUnlockCondition();
  });
  return false;
}

void Revivable_Repairable::OnUnlockCondition() { SetNeedEnabled(true); }

// Analytics hears of every repair by the structure's name, as a checkpoint of the planet.
void Revivable_Repairable::SendCheckpoint() {
  if (TrackerManager* tracker = TrackerManager::Instance()) tracker->SendCheckpointEvent(GetObject().Name());
}

void Revivable_Repairable::Validate() {
  // The flag and the save are set before the signal, so an onRepaired handler that calls
  // IsRepaired or RefreshState sees a repaired structure.
  m_IsRepaired = true;
  SaveRepaired();
  SendCheckpoint();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("LevelUpgrade");
  Transformation::PlayAll(m_RepairTransfos, false);
  if (DisplayNeedCompletion* zone = m_DisplayNeedCompletionZone.Get()) zone->NeedCompleted();
  onRepaired.Emit();
}

void Revivable_Repairable::SetCurrentGoal(bool _IsCurrentGoal) {
  m_IsCurrentGoal = _IsCurrentGoal;
  if (DisplayNeedCompletion* zone = m_DisplayNeedCompletionZone.Get()) zone->SetIsCurrentGoal(_IsCurrentGoal);
}

}  // namespace game
