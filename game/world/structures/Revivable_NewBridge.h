#pragma once
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "game/world/revive/Revivable.h"

namespace eng {
class Animator;
class NavBlocker;
class Template;
}  // namespace eng

namespace game {

class BubbleSpot;

// A bridge nobody pays for: a bubble's level builds it (m_UnlockedByBubble, the level
// m_BubbleStepIndex of m_Bubble) or its own revival does. Built live, the deck grows in half a
// second before its blocker lifts; a load that finds it due shows it built at once.
class Revivable_NewBridge : public Revivable {
 public:
  static constexpr const char* c_ConstructState = "Construct";
  static constexpr float c_BuildDuration = 0.5f;

  eng::Ref<eng::NavBlocker> m_Blocker;
  eng::Ref<eng::Animator> m_Animator;
  eng::Ref<eng::Object> m_LeftPart;
  const eng::Template* m_CompletionFX = nullptr;
  bool m_UnlockedByBubble = false;
  eng::Ref<BubbleSpot> m_Bubble;
  int m_BubbleStepIndex = 0;

  static void BindFields(eng::Fields<Revivable_NewBridge>& f);

  void Init(bool _IsRevived) override;
  void Revive(bool _Immediate) override;

  bool IsRepaired() const { return m_IsRepaired; }

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTeardown() override;

 private:
  // Builds it at once when its bubble already stands at its level (a load, a late creation).
  void RepairIfBubbleReached();
  bool BubbleReached() const;
  void Repair(bool _Immediate);
  void Finish();
  void ScrubConstruct(float _NormalizedTime);
  eng::Routine BuildRoutine();

  bool m_IsRepaired = false;
  eng::ScopedConnection m_InflateConnection;
  eng::RoutineHandle m_BuildRoutine;
};

}  // namespace game
