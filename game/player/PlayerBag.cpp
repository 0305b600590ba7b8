/*
 * Turns the bonus manager's activation signal into visible effects on the player. One handler
 * compares the bonus key with two constants and switches either the bag model and its trail or the
 * tool sparks. The connection to the manager is tried at creation and again whenever the GAME
 * phase begins, and both connections are dropped at teardown.
 */
#include "game/player/PlayerBag.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/fx/ParticleSystem.h"
#include "game/bonus/BonusData.h"
#include "game/bonus/BonusManager.h"
#include "game/framework/FSMManager.h"

namespace game {

ENG_COMPONENT(PlayerBag);

void PlayerBag::BindFields(eng::Fields<PlayerBag>& f) {
  f("m_BagModel", &PlayerBag::m_BagModel);
  f("m_PickUpFX", &PlayerBag::m_PickUpFX);
  f("m_BagTrailFX", &PlayerBag::m_BagTrailFX);
  f("m_PickAxeFX", &PlayerBag::m_PickAxeFX);
}

void PlayerBag::OnCreate() {
  // Nothing golden until a bonus asks for it.
  ShowBag(false);
  ShowPickAxe(false);
  m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase, GamePhase _New) {
    if (_New == GamePhase::GAME) ConnectBonuses();
  });
  ConnectBonuses();
}

void PlayerBag::OnTeardown() {
  m_BonusConnection.Disconnect();
  m_PhaseConnection.Disconnect();
}

void PlayerBag::ConnectBonuses() {
  // Without this test, each return to the GAME phase would connect again for nothing.
  if (m_BonusConnection.Connected()) return;
  if (BonusManager* bonuses = BonusManager::Instance())
    m_BonusConnection = bonuses->onBonusActivated.Connect(
        *this, [this](Bonus*, const BonusData& _Data, const glm::vec3&, bool _Enabled) { OnBonusActivated(_Data.m_BonusKey, _Enabled); });
}

void PlayerBag::OnBonusActivated(const std::string& _BonusKey, bool _Enabled) {
  // Stands before the key test, so the burst plays for other bonuses too. The quaternion takes w
  // first, so (1, 0, 0, 0) means no rotation.
  if (m_PickUpFX) GetWorld().Instantiate(*m_PickUpFX, GetTransform().Position(), glm::quat(1, 0, 0, 0));
  if (_BonusKey == c_BagTimedKey) ShowBag(_Enabled);
  else if (_BonusKey == c_GrindTimedKey) ShowPickAxe(_Enabled);
}

void PlayerBag::ShowBag(bool _Show) {
  // Set even without a model or trail, so IsBagShown reports what was last asked.
  m_IsBagShown = _Show;
  if (eng::Object* model = m_BagModel.Get()) model->SetActive(_Show);
  if (eng::ParticleSystem* trail = m_BagTrailFX.Get()) {
    // The trail's sparks already in the air fade out on their own when it stops.
    if (_Show) trail->Play();
    else trail->Stop();
  }
}

void PlayerBag::ShowPickAxe(bool _Show) {
  m_IsPickAxeShown = _Show;
  if (eng::ParticleSystem* sparks = m_PickAxeFX.Get()) {
    if (_Show) sparks->Play();
    else sparks->Stop();
  }
}

}  // namespace game
