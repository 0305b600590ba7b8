/*
 * Runs a fishing cast as an endless routine that poses the grinder and the rod together while
 * moving a float and a line through the world. Each round throws the float onto the resource,
 * waits, reels it in behind the grinder, reports one hit and blends back into the throw. The float
 * and line exist from part way through the throw until just before the hit, and Stop, deactivation
 * and teardown also remove them. The routine ends by itself when it finds the grinder gone at the
 * start of a phase.
 */
#include "game/player/tools/Tool_FishingRod.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/render/LineRenderer.h"
#include "game/economy/grinding/IGrinder.h"
#include "game/player/tools/Tool_FishingRodStopper.h"

namespace game {

ENG_COMPONENT(Tool_FishingRod);

namespace {
// Progress of a timed phase in one frame; a phase without duration ends on the next frame.
float Step(float _Delta, float _Duration) { return _Duration > 0 ? _Delta / _Duration : 1.0f; }
// Timers can step past 1 on their last frame, so poses and curves are given a clamped value.
float Clamp01(float _T) { return std::clamp(_T, 0.0f, 1.0f); }

// The rotation that turns the up axis onto `_Direction` by the shortest arc.
glm::quat UpTowards(const glm::vec3& _Direction) {
  // The quaternion (1 + cosine, cross product) points along the half-angle rotation, so
  // normalising it is enough and no angle is needed. For the direction (1, 0, 0) the cosine is 0
  // and the cross product (0, 0, -1), which gives a quarter turn about -z.
  const float length = glm::length(_Direction);
  // When the float is at the tip there is no direction to turn to, so it stays upright.
  if (length < 1e-5f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 to = _Direction / length, up(0, 1, 0);
  const float cosine = glm::dot(up, to);
  // Straight down makes both the cross product and 1 + cosine vanish, leaving nothing to
  // normalise; a half turn about x is used instead.
  if (cosine < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0));
  const glm::vec3 axis = glm::cross(up, to);
  return glm::normalize(glm::quat(1 + cosine, axis.x, axis.y, axis.z));
}
}  // namespace

void Tool_FishingRod::BindFields(eng::Fields<Tool_FishingRod>& f) {
  Tool::BindFields(f);
  f("m_Animator", &Tool_FishingRod::m_Animator);
  f("m_StartDuration", &Tool_FishingRod::m_StartDuration).Range(0, 60);
  f("m_ThrowLineStartPercent", &Tool_FishingRod::m_ThrowLineStartPercent).Range(0, 1);
  f("m_LoopDuration", &Tool_FishingRod::m_LoopDuration).Range(0, 600);
  f("m_EndDuration", &Tool_FishingRod::m_EndDuration).Range(0, 60);
  f("m_PlayerStartStateName", &Tool_FishingRod::m_PlayerStartStateName);
  f("m_FishingRodStartStateName", &Tool_FishingRod::m_FishingRodStartStateName);
  f("m_PlayerLoopStateName", &Tool_FishingRod::m_PlayerLoopStateName);
  f("m_FishingRodLoopStateName", &Tool_FishingRod::m_FishingRodLoopStateName);
  f("m_PlayerLoopStateCount", &Tool_FishingRod::m_PlayerLoopStateCount).Range(0, 1000);
  f("m_PlayerEndStateName", &Tool_FishingRod::m_PlayerEndStateName);
  f("m_FishingRodEndStateName", &Tool_FishingRod::m_FishingRodEndStateName);
  f("m_StartFishingSpot", &Tool_FishingRod::m_StartFishingSpot);
  f("m_FishingDistance", &Tool_FishingRod::m_FishingDistance).Range(0, 100);
  f("m_FishingRodStopper", &Tool_FishingRod::m_FishingRodStopper);
  f("m_FishingLine", &Tool_FishingRod::m_FishingLine);
  f("m_FishingStopperStartCurve", &Tool_FishingRod::m_FishingStopperStartCurve);
  f("m_FishingStopperEndCurve", &Tool_FishingRod::m_FishingStopperEndCurve);
  f("m_FishingStopperHeight", &Tool_FishingRod::m_FishingStopperHeight).Range(-100, 100);
  f("m_FishingStopperHeightCurve", &Tool_FishingRod::m_FishingStopperHeightCurve);
  f("m_StartSound", &Tool_FishingRod::m_StartSound);
  f("m_EndSound", &Tool_FishingRod::m_EndSound);
}

void Tool_FishingRod::OnPlay() { StartRoutine(FishingRoutine()); }

void Tool_FishingRod::Stop() {
  // The routine is stopped first, so it does not go on moving a float that is about to be
  // destroyed.
  Tool::Stop();
  DestroyFloatAndLine();
}

// m_IsPlaying stays set, so showing the tool again starts a fresh cast through OnActivate, with a
// new float and line.
void Tool_FishingRod::OnDeactivate() { DestroyFloatAndLine(); }

void Tool_FishingRod::OnTeardown() {
  Tool::OnTeardown();
  DestroyFloatAndLine();
}

// Both animations get the same state time, which keeps the hands and the rod in step.
void Tool_FishingRod::PlayBoth(const std::string& _PlayerState, const std::string& _RodState, float _Percent) {
  if (IGrinder* grinder = m_Grinder.Get()) grinder->PlayAnimState(_PlayerState, _Percent);
  if (eng::Animator* animator = m_Animator.Get()) animator->Play(_RodState, 0, _Percent);
}

void Tool_FishingRod::CrossFadeBoth(const std::string& _PlayerState, const std::string& _RodState, float _Duration,
                                    float _Percent) {
  if (IGrinder* grinder = m_Grinder.Get()) grinder->CrossFadeAnimState(_PlayerState, _Duration, _Percent);
  if (eng::Animator* animator = m_Animator.Get()) animator->CrossFade(_RodState, _Duration, 0, _Percent);
}

glm::vec3 Tool_FishingRod::TipPosition() const {
  // Without a marked spot the line starts at the tool's own origin.
  return m_StartFishingSpot ? m_StartFishingSpot->GetTransform().Position() : GetTransform().Position();
}

void Tool_FishingRod::CreateFloat(const glm::vec3& _Position) {
  // The position is kept apart from the float object, so the line has an end point even when no
  // float could be created.
  m_FloatPosition = _Position;
  if (m_FishingRodStopper) {
    if (eng::Object* stopper = GetWorld().Instantiate(*m_FishingRodStopper, _Position, glm::quat(1, 0, 0, 0))) {
      m_StopperObject.Reset(stopper);
      m_FishingRodStopperInstance.Reset(stopper->GetComponent<Tool_FishingRodStopper>());
      IGrinder* grinder = m_Grinder.Get();
      if (Tool_FishingRodStopper* s = m_FishingRodStopperInstance.Get())
        s->InitCurrency(grinder ? grinder->GetGrindableCurrency() : nullptr);
      else
        eng::Log::Warning("Tool_FishingRod " + GetObject().Path() + ": the float template '" + m_FishingRodStopper->Id() +
                          "' has no Tool_FishingRodStopper; no catch hangs from it");
    }
  }
  if (m_FishingLine) {
    if (eng::Object* line = GetWorld().Instantiate(*m_FishingLine, &GetObject())) {
      m_LineObject.Reset(line);
      m_Line.Reset(line->GetComponentInChildren<eng::LineRenderer>(true));
    }
  }
  RedrawLine();
}

void Tool_FishingRod::PlaceFloat(const glm::vec3& _Position) {
  m_FloatPosition = _Position;
  if (eng::Object* stopper = m_StopperObject.Get()) stopper->GetTransform().SetPosition(_Position);
}

void Tool_FishingRod::RedrawLine() {
  eng::LineRenderer* line = m_Line.Get();
  if (!line) return;
  // Both end points are world positions, while the line object is created under the tool; read as
  // local points they would be shifted by the tool's own transform.
  line->m_WorldSpace = true;
  line->SetPositions({TipPosition(), m_FloatPosition});
}

void Tool_FishingRod::DestroyFloatAndLine() {
  if (eng::Object* stopper = m_StopperObject.Get()) GetWorld().Destroy(*stopper);
  if (eng::Object* line = m_LineObject.Get()) GetWorld().Destroy(*line);
  // Clearing the references makes a repeated call harmless, as happens on teardown, where the base
  // class may already have called Stop.
  m_StopperObject.Reset();
  m_FishingRodStopperInstance.Reset();
  m_LineObject.Reset();
  m_Line.Reset();
}

eng::Routine Tool_FishingRod::FishingRoutine() {
  while (true) {
    // Start: both at the beginning of their throw.
    if (!m_Grinder) co_return;
    PlayBoth(m_PlayerStartStateName, m_FishingRodStartStateName, 0);
    co_await eng::NextFrame{};

    // Throw: the float leaves the tip part way through and flies onto the resource.
    IGrinder* grinder = m_Grinder.Get();
    // The pointer is used before the next wait and fetched again in later phases, because the
    // grinder may disappear during any co_await.
    if (!grinder) co_return;
    // Read once per cast, so the float keeps heading for this point even if the resource moves.
    glm::vec3 destination = grinder->GetGrindablePos();
    const float p = m_ThrowLineStartPercent;
    bool thrown = false;
    float t = 0;
    while (t < 1) {
      t += Step(GetTime().Delta(), m_StartDuration);
      PlayBoth(m_PlayerStartStateName, m_FishingRodStartStateName, Clamp01(t));
      // A float that never leaves before the end of the throw (p of 1) lands on the spot at once.
      if (t > p || t >= 1) {
        // The float is created on the first frame past p, at the tip's position in that frame's
        // pose, and moved along its flight in the same frame.
        if (!thrown) {
          thrown = true;
          CreateFloat(TipPosition());
        }
        // The rest of the throw is stretched to 0..1 for the curve: with p at 0.4 and t at 0.7 the
        // input is 0.3 / 0.6 = 0.5. The test for p of 1 also avoids a division by zero.
        const float flight = p >= 1 ? 1.0f : Clamp01(m_FishingStopperStartCurve.Evaluate(Clamp01((t - p) / (1 - p))));
        // The tip is read again each frame because the rod may be swinging; the path bends with it
        // and still ends at the destination when the curve reaches 1.
        PlaceFloat(TipPosition() + (destination - TipPosition()) * flight);
        RedrawLine();
      }
      co_await eng::NextFrame{};
    }

    // Wait with the line out.
    grinder = m_Grinder.Get();
    if (!grinder) co_return;
    PlayBoth(m_PlayerLoopStateName, m_FishingRodLoopStateName, 0);
    PlaySound(m_StartSound);
    // This holds the grinder's forward direction, flattened to the ground; the reel-in subtracts
    // it to get behind the grinder. It is taken before the wait, so a turn during the wait does
    // not change the landing side. A forward that points straight up or down gives zero, and the
    // catch lands at the grinder's position.
    glm::vec3 back = grinder->GetGrinderTransform().Forward();
    back.y = 0;
    back = glm::length(back) > 1e-5f ? glm::normalize(back) : glm::vec3(0);
    t = 0;
    while (t < 1) {
      t += Step(GetTime().Delta(), m_LoopDuration);
      const float cycles = Clamp01(t) * static_cast<float>(m_PlayerLoopStateCount);
      // The fraction repeats the loop state: with a count of 3, t at 0.5 gives 1.5 cycles, which
      // is the middle of the second one. At t of 1 the fraction is 0, so the wait ends on the
      // loop's first pose.
      PlayBoth(m_PlayerLoopStateName, m_FishingRodLoopStateName, cycles - std::floor(cycles));
      RedrawLine();
      co_await eng::NextFrame{};
    }

    // Reel in: the float comes back over an arc with the catch, and lands behind the grinder.
    grinder = m_Grinder.Get();
    if (!grinder) co_return;
    PlayBoth(m_PlayerEndStateName, m_FishingRodEndStateName, 0);
    PlaySound(m_EndSound);
    // The reel-in starts from the resource, so the old destination is saved before it is
    // overwritten.
    const glm::vec3 origin = destination;
    // The landing point is half of m_FishingDistance away: a distance of 4 puts it 2 units behind
    // where the grinder stands now.
    destination = grinder->GetGrinderTransform().Position() - back * m_FishingDistance * 0.5f;
    if (Tool_FishingRodStopper* stopper = m_FishingRodStopperInstance.Get()) stopper->EnableCurrency();
    t = 0;
    while (t < 1) {
      t += Step(GetTime().Delta(), m_EndDuration);
      const float e = m_FishingStopperEndCurve.Evaluate(Clamp01(t));
      glm::vec3 position = origin + (destination - origin) * Clamp01(e);
      // The height follows progress along the path and not time, so the arc keeps its shape
      // whatever the end curve does. With m_FishingStopperHeight 2, a height curve value of 1 half
      // way along lifts the float 2 units above the midpoint.
      position.y += eng::Lerp(0.0f, m_FishingStopperHeight, m_FishingStopperHeightCurve.Evaluate(Clamp01(e)));
      PlaceFloat(position);
      // The float's up axis is turned towards the tip, so it appears to hang from the line as it
      // swings past.
      if (eng::Object* stopper = m_StopperObject.Get()) stopper->GetTransform().SetRotation(UpTowards(TipPosition() - position));
      RedrawLine();
      PlayBoth(m_PlayerEndStateName, m_FishingRodEndStateName, Clamp01(t));
      co_await eng::NextFrame{};
    }

    // The catch: one hit per cast.
    DestroyFloatAndLine();
    // The cast counts as soon as the reel-in is complete, even if the grinder is gone and gets no
    // hit.
    ++m_CastCount;
    grinder = m_Grinder.Get();
    if (!grinder) co_return;
    // The float and line are removed before this call, so nothing of the finished cast is left
    // when the grinder reacts.
    grinder->GrindHit();

    // Recover: blend back into the throw's first pose before the next cast.
    CrossFadeBoth(m_PlayerStartStateName, m_FishingRodStartStateName, 0.5f, 0);
    t = 0;
    while (t < 1) {
      // Doubling the frame time makes this wait last half a second, the same as the 0.5 passed to
      // the cross-fade; the two must change together, or the next throw cuts the blend short or
      // starts late.
      t += 2 * GetTime().Delta();
      co_await eng::NextFrame{};
    }
  }
}

}  // namespace game
