#pragma once
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/player/tools/Tool.h"

namespace game {

// A cutting tool (axe, pickaxe): it plays the grinder's striking state in a loop and lands a blow
// at each of the state's hit points, one every m_GrindFrequency seconds, so the animation shows the
// striking frame at each blow.
class Tool_Cut : public Tool {
 public:
  // Normalised times within one cycle of m_PlayerStateName at which a blow lands, increasing.
  std::vector<float> m_PlayerStateHitPercents{0.5f};
  std::string m_HitSound;  // sound key of a blow

  static void BindFields(eng::Fields<Tool_Cut>& f);

  // The index of the hit point the next blow lands on.
  int GetHitIndex() const { return m_HitIndex; }

 protected:
  void OnPlay() override;

 private:
  eng::Routine CutRoutine();
  void Blow();

  int m_HitIndex = 0;
};

}  // namespace game
