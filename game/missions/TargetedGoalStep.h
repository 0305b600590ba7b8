#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/missions/GoalStep.h"

namespace game {

class CurrencyData;
class PlayerStack;

// The shape nearly every mission kind shares: its text on the panel; a goal arrow, the player's
// tutorial arrow and an optional fog-clearing zone at the target; a camera move from the player to
// the target and back, replayed when the panel is tapped; everything taken down again at the end.
// Kinds decide what the target is, when they are done and how their text reads.
class TargetedGoalStep : public GoalStep {
 public:
  const eng::Template* m_GoalArrowTemplate = nullptr;
  std::string m_Wording;
  const eng::Template* m_FogClearZoneTemplate = nullptr;
  float m_FogClearZoneRadius = 4;
  float m_FogClearZoneThickness = 1;
  // Kinds that always show their target ignore it.
  bool m_SkipPanCam = false;
  float m_PanStartDelay = 0.5f;
  float m_PanEndDelay = 1;
  float m_PanDuration = 1.2f;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    GoalStep::BindFields(f);
    f("m_GoalArrowTemplate", &TargetedGoalStep::m_GoalArrowTemplate);
    f("m_Wording", &TargetedGoalStep::m_Wording);
    f("m_FogClearZoneTemplate", &TargetedGoalStep::m_FogClearZoneTemplate);
    f("m_FogClearZoneRadius", &TargetedGoalStep::m_FogClearZoneRadius).Range(0, 1000);
    f("m_FogClearZoneThickness", &TargetedGoalStep::m_FogClearZoneThickness).Range(0, 1000);
    f("m_SkipPanCam", &TargetedGoalStep::m_SkipPanCam);
    f("m_PanStartDelay", &TargetedGoalStep::m_PanStartDelay).Range(0, 60);
    f("m_PanEndDelay", &TargetedGoalStep::m_PanEndDelay).Range(0, 60);
    f("m_PanDuration", &TargetedGoalStep::m_PanDuration).Range(0, 60);
  }

  eng::Object* GetTarget() const override { return m_Target.Get(); }
  const std::string& GetWordingFormat() const override { return m_Wording; }
  eng::Object* GetGoalArrow() const { return m_GoalArrow.Get(); }
  // Runs the two legs of the camera move (the first without its delay on a replay); kinds that
  // show more than one place chain their own legs.
  virtual void PlayCamera(bool _Replay);

 protected:
  // Hides the needed-resources block and shows the panel.
  void ShowPanel();
  // Arrows, fog zone, replay subscription and the first camera move at `_Target`.
  void StartGuiding(eng::Object& _Target, bool _WithFogZone = true, bool _StartCamera = true);
  // The goal arrow alone, at `_At` (kinds with several arrows keep their own).
  eng::Object* CreateGoalArrow(const glm::vec3& _At);
  // Replays the camera when the panel is tapped, until StopGuiding.
  void ListenToReplay();
  // Takes down what StartGuiding set up.
  void StopGuiding();
  virtual bool CanSkipPanCam() const { return true; }
  // The carried stack's room for more of `_Kind` (unbounded when the kind takes no room).
  static int FreeSpaceFor(const PlayerStack& _Stack, const CurrencyData& _Kind);
  static PlayerStack* Stack();
  void EnableSellHints(bool _Enabled);
  // Sets the panel's replay permission again and ends the step's transition.
  void EndCamera();
  bool SkipsPanCam() const { return CanSkipPanCam() && m_SkipPanCam; }

  // Where the goal arrow stands relative to the target (above a tall spaceship, say).
  glm::vec3 m_GoalArrowOffset{0};
  // Whether the player's own arrow points at the target too (tutorial steps only).
  bool m_UsesTutoArrow = true;

 private:

  eng::Ref<eng::Object> m_Target;
  eng::Ref<eng::Object> m_GoalArrow;
  eng::ScopedConnection m_ReplayConnection;
};

}  // namespace game
