#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/framework/GamePhase.h"

namespace eng {
class Object;
class ParticleSystem;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// The look of the astronaut's timed bonuses: the golden bag on his back with its sparkling trail
// while "BagTimed" runs, golden sparks on his tool while "GrindTimed" runs, and a burst at his feet
// each time any bonus is taken or ends. It only shows: the effects themselves belong to the stack
// (the endless bag) and the player (the golden tool).
class PlayerBag : public eng::Component {
 public:
  eng::Ref<eng::Object> m_BagModel;
  const eng::Template* m_PickUpFX = nullptr;  // spawned at the player on every bonus taken or ended
  eng::Ref<eng::ParticleSystem> m_BagTrailFX;
  eng::Ref<eng::ParticleSystem> m_PickAxeFX;

  static constexpr const char* c_BagTimedKey = "BagTimed";
  static constexpr const char* c_GrindTimedKey = "GrindTimed";

  static void BindFields(eng::Fields<PlayerBag>& f);

  // A bonus taken (_Enabled) or ended, by its key.
  void OnBonusActivated(const std::string& _BonusKey, bool _Enabled);

  bool IsBagShown() const { return m_IsBagShown; }
  bool IsPickAxeShown() const { return m_IsPickAxeShown; }

 protected:
  void OnCreate() override;
  void OnTeardown() override;

 private:
  // The bonus manager may come after the player in the scene: it is looked for again when play starts.
  void ConnectBonuses();
  void ShowBag(bool _Show);
  void ShowPickAxe(bool _Show);

  bool m_IsBagShown = false;
  bool m_IsPickAxeShown = false;
  eng::ScopedConnection m_BonusConnection;
  eng::ScopedConnection m_PhaseConnection;
};

}  // namespace game
