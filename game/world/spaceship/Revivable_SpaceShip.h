#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/economy/zones/ITrigger.h"
#include "game/world/revive/Revivable_Repairable.h"
#include "game/world/spaceship/SpaceshipLaunch.h"

namespace game {

enum class GamePhase;

// The older spaceship, repaired in one payment like any repairable, which also clears the fog
// around itself so the player can find it. Once repaired it is a trigger: walking in with every
// worker rescued starts the launch.
class Revivable_SpaceShip : public Revivable_Repairable, public ITrigger, public SpaceshipLaunch {
 public:
  const eng::Template* m_FogClearZoneTemplate = nullptr;
  float m_FogClearZoneRadius = 6;
  float m_FogClearZoneThickness = 2;

  static void BindFields(eng::Fields<Revivable_SpaceShip>& f);

  void RefreshState() override;
  void Validate() override;
  bool CheckValidation();

  bool IsActive() const override;
  bool IsSafeZone() const override { return false; }
  void OnEnter() override;
  void OnStopInside() override {}
  void OnExit() override {}

 protected:
  void OnCreate() override;
  void OnTeardown() override;

 private:
  void CreateFogClearZone();

  eng::Ref<eng::Object> m_FogClearZone;
  eng::ScopedConnection m_PhaseConnection;
};

}  // namespace game
