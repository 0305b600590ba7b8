#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/player/tools/Tool.h"

namespace eng {
class Animator;
class LineRenderer;
class Object;
class Template;
}  // namespace eng

namespace game {

class Tool_FishingRodStopper;

// The fishing rod: it throws a float onto the resource, waits with the line out, reels the catch
// back behind the grinder and yields one grind hit per cast, then recovers and casts again. It
// drives both the grinder's animation and its own.
class Tool_FishingRod : public Tool {
 public:
  // Seconds the recovery after a catch lasts.
  static constexpr float c_RecoverDuration = 0.5f;

  eng::Ref<eng::Animator> m_Animator;  // the rod's own animation
  float m_StartDuration = 0.6f;        // the throw
  float m_ThrowLineStartPercent = 0.5f;  // point of the throw at which the float leaves the rod
  float m_LoopDuration = 1.5f;         // the wait with the line out
  float m_EndDuration = 0.5f;          // the reeling in
  std::string m_PlayerStartStateName, m_FishingRodStartStateName;
  std::string m_PlayerLoopStateName, m_FishingRodLoopStateName;
  int m_PlayerLoopStateCount = 1;  // cycles of the waiting state during m_LoopDuration
  std::string m_PlayerEndStateName, m_FishingRodEndStateName;
  eng::Ref<eng::Object> m_StartFishingSpot;  // the rod's tip
  float m_FishingDistance = 2;               // the catch lands half this distance behind the grinder
  const eng::Template* m_FishingRodStopper = nullptr;  // the float (a Tool_FishingRodStopper)
  const eng::Template* m_FishingLine = nullptr;        // a two-point line from the tip to the float
  eng::Curve m_FishingStopperStartCurve = eng::Curve::Linear();
  eng::Curve m_FishingStopperEndCurve = eng::Curve::Linear();
  float m_FishingStopperHeight = 1;
  eng::Curve m_FishingStopperHeightCurve = *eng::Curve::Preset("arc");
  std::string m_StartSound, m_EndSound;

  static void BindFields(eng::Fields<Tool_FishingRod>& f);

  // Stops casting; a float or line out is taken back (the cast yields nothing).
  void Stop() override;

  Tool_FishingRodStopper* GetStopper() const { return m_FishingRodStopperInstance.Get(); }
  eng::Object* GetStopperObject() const { return m_StopperObject.Get(); }
  eng::LineRenderer* GetLine() const { return m_Line.Get(); }
  int GetCastCount() const { return m_CastCount; }

 protected:
  void OnPlay() override;
  // The cast in progress is abandoned: its float and line are taken back.
  void OnDeactivate() override;
  void OnTeardown() override;

 private:
  eng::Routine FishingRoutine();
  void PlayBoth(const std::string& _PlayerState, const std::string& _RodState, float _Percent);
  void CrossFadeBoth(const std::string& _PlayerState, const std::string& _RodState, float _Duration, float _Percent);
  glm::vec3 TipPosition() const;
  void CreateFloat(const glm::vec3& _Position);
  void PlaceFloat(const glm::vec3& _Position);
  void RedrawLine();
  void DestroyFloatAndLine();

  eng::Ref<Tool_FishingRodStopper> m_FishingRodStopperInstance;
  eng::Ref<eng::Object> m_StopperObject;
  eng::Ref<eng::LineRenderer> m_Line;
  eng::Ref<eng::Object> m_LineObject;
  glm::vec3 m_FloatPosition{0};
  int m_CastCount = 0;
};

}  // namespace game
