#pragma once
#include "game/world/revive/Revivable_Repairable.h"

namespace eng {
class Animator;
class NavBlocker;
class Template;
}  // namespace eng

namespace game {

// A bridge over a channel whose deck builds as the player pays it: its "Construct" animation is
// never played, only scrubbed to the payment progress. Once paid the deck is whole, a burst marks
// the completion and the navigation blocker goes, so paths cross the channel.
class Revivable_Bridge : public Revivable_Repairable {
 public:
  static constexpr const char* c_ConstructState = "Construct";

  eng::Ref<eng::NavBlocker> m_Blocker;
  eng::Ref<eng::Animator> m_Animator;
  eng::Ref<eng::Object> m_LeftPart;
  const eng::Template* m_CompletionFX = nullptr;

  static void BindFields(eng::Fields<Revivable_Bridge>& f);

  void RefreshState() override;
  void Validate() override;

 protected:
  void OnCreate() override;
  void OnTeardown() override;

 private:
  void Refresh();
  void ScrubConstruct(float _NormalizedTime);
  float PaymentProgress() const;

  eng::ScopedConnection m_NeedChangedConnection;
};

}  // namespace game
