/*
 * Keeps at most one pickup of a configured bonus at a fixed place and puts up a new one some time
 * after it is taken. The pickup first appears on creation or, for spots that must be revived, once
 * they are. The bonus manager's signal then starts a countdown, which OnTick runs down before
 * creating the next pickup. Each creation is first cleared by CanOffer, which refuses while a
 * pickup is still held.
 */
#include "game/bonus/BonusSpot.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/bonus/Bonus.h"
#include "game/bonus/BonusCheck.h"
#include "game/bonus/BonusData.h"
#include "game/bonus/BonusManager.h"
#include "game/framework/DVR.h"

namespace game {

ENG_COMPONENT(BonusSpot);

void BonusSpot::BindFields(eng::Fields<BonusSpot>& f) {
  Revivable::BindFields(f);
  f("m_HasMorvelCompact", &BonusSpot::m_HasMorvelCompact);
  f("m_MorvelCompactKey", &BonusSpot::m_MorvelCompactKey);
  f("m_NeedToBeRevived", &BonusSpot::m_NeedToBeRevived);
  f("m_Data", &BonusSpot::m_Data);
}

void BonusSpot::OnCreate() {
  Revivable::OnCreate();
  if (!m_Data) eng::Log::Error("[BonusSpot] " + GetObject().Path() + ": m_Data is empty; the spot offers nothing");
  // Checked once here and remembered; CanOffer relies on it at every later attempt.
  m_Usable = m_Data && BonusCheck::Usable(*m_Data);
  if (m_Data && !m_Usable) eng::Log::Error("[BonusSpot] " + GetObject().Path() + ": the bonus " + m_Data->Id() + " cannot be offered (see outpost-check)");
  ConnectManager();
  if (CanOffer()) CreateBonus();
}

// A second try, for a manager that did not exist yet when the spot was created; an existing
// connection is kept.
void BonusSpot::OnBegin() { ConnectManager(); }

void BonusSpot::ConnectManager() {
  if (m_ManagerConnection.Connected()) return;
  if (BonusManager* manager = BonusManager::Instance())
    m_ManagerConnection = manager->onBonusActivated.Connect(
        *this, [this](Bonus* _Bonus, const BonusData& _Data, const glm::vec3& _Position, bool _Enabled) {
          OnBonusActivated(_Bonus, _Data, _Position, _Enabled);
        });
}

bool BonusSpot::CanOffer() const {
  return m_Data && m_Usable && !m_Bonus && (!m_NeedToBeRevived || IsRevived()) && m_Data->CanAppear();
}

bool BonusSpot::IsTagAllowed() const {
  if (!m_HasMorvelCompact) return true;
  if (m_MorvelCompactKey == c_HoverboardTag) return DVR::RV_HOVERBOARD_ACTIVATION;
  if (m_MorvelCompactKey == c_NewChestsTag) return DVR::RV_PLACEMENT_OPTIMISATION_CHESTGOLD_CHESTDIAMOND;
  // A key that is neither of the two tags does not restrict the spot.
  return true;
}

void BonusSpot::CreateBonus() {
  if (!m_Data || !m_Data->m_Template || !IsTagAllowed()) return;
  eng::Object* object = GetWorld().Instantiate(*m_Data->m_Template, &GetObject());
  Bonus* bonus = object ? object->GetComponent<Bonus>() : nullptr;
  if (!bonus) {
    eng::Log::Error("[BonusSpot] " + GetObject().Path() + ": the pickup '" + m_Data->m_Template->Id() + "' has no Bonus");
    // The instance is already in the world, so it is removed rather than left behind as a pickup
    // nobody tracks.
    if (object) GetWorld().Destroy(*object);
    return;
  }
  // A pickup template without a record of its own offers the spot's.
  if (!bonus->m_Data) bonus->m_Data = m_Data;
  object->GetTransform().SetLocalPosition(glm::vec3(0));
  object->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  m_Bonus.Reset(bonus);
}

void BonusSpot::Init(bool _IsRevived) {
  Revivable::Init(_IsRevived);
  // Spots that need no revival had their chance in OnCreate. If both Init and Revive find the spot
  // revived, the held pickup makes CanOffer refuse the second one.
  if (m_NeedToBeRevived && CanOffer()) CreateBonus();
}

void BonusSpot::Revive(bool _Immediate) {
  Revivable::Revive(_Immediate);
  if (m_NeedToBeRevived && CanOffer()) CreateBonus();
}

void BonusSpot::StartWaiting() {
  m_IsWaiting = true;
  // The delay is sampled when the wait starts; a later change of the remote value does not affect
  // a running countdown.
  m_RemainingTime = static_cast<float>(DVR::RV_SPOT_DELAY);
}

void BonusSpot::OnBonusActivated(Bonus* _Bonus, const BonusData& _Data, const glm::vec3&, bool _Enabled) {
  if (!_Enabled) return;
  // The spot's own pickup was taken. Its reference is left alone here and dropped in OnTick.
  if (_Bonus && _Bonus == m_Bonus.Get()) {
    StartWaiting();
  } else if (Bonus* own = m_Bonus.Get(); own && &_Data == m_Data && m_Data->m_DestroySameBonus) {
    StartWaiting();
    // The same record was activated elsewhere, so the pickup still on show is withdrawn and the
    // spot waits as if it had been taken.
    GetWorld().Destroy(own->GetObject());
    m_Bonus.Reset();
  }
}

void BonusSpot::OnTick() {
  if (!m_IsWaiting) return;
  m_RemainingTime -= GetTime().Delta();
  // A taken pickup is destroyed at the end of its frame: it no longer counts as shown.
  if (Bonus* own = m_Bonus.Get(); own && own->IsDestroying()) m_Bonus.Reset();
  // Once the time is up the wait goes on until CanOffer agrees, so the pickup returns in the first
  // frame that allows it. With 0.01 s left, a frame of 0.02 s gives -0.01 and passes the time
  // test.
  if (m_RemainingTime > 0 || !CanOffer()) return;
  m_IsWaiting = false;
  CreateBonus();
}

}  // namespace game
