/*
 * Pairs two objects: the bubble is what gets paid, the astronaut decides when the step is done.
 * Paying the bubble only clears the need lines from the panel; the later onRevived signal calls
 * End. The camera tour is a chain in which each finished leg starts the next through
 * OnCameraLegEnded, with m_HasShownBubble telling which leg comes next.
 */
#include "game/missions/kinds/GoalStep_SaveAstronaut.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/missions/ui/GoalView.h"
#include "game/player/Player.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/revive/Revivable.h"

namespace game {

ENG_COMPONENT(GoalStep_SaveAstronaut);

void GoalStep_SaveAstronaut::BindFields(eng::Fields<GoalStep_SaveAstronaut>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_Astronauts", &GoalStep_SaveAstronaut::m_Astronauts);
  f("m_BubbleSpot", &GoalStep_SaveAstronaut::m_BubbleSpot);
  f("m_Icon", &GoalStep_SaveAstronaut::m_Icon);
  f("m_PointingSpot", &GoalStep_SaveAstronaut::m_PointingSpot);
}

std::string GoalStep_SaveAstronaut::GetMissingReference() const {
  return !m_Astronauts ? "m_Astronauts" : !m_BubbleSpot ? "m_BubbleSpot" : "";
}

eng::Object* GoalStep_SaveAstronaut::PaidObject() const {
  BubbleSpot* bubble = m_BubbleSpot.Get();
  return bubble ? &bubble->GetObject() : nullptr;
}

NeedCurrency* GoalStep_SaveAstronaut::MirroredNeed() const {
  BubbleSpot* bubble = m_BubbleSpot.Get();
  return bubble ? bubble->GetNeedCurrency() : nullptr;
}

bool GoalStep_SaveAstronaut::IsAlreadyDone() const { return m_Astronauts->IsRevived(); }

eng::ScopedConnection GoalStep_SaveAstronaut::ConnectCompletion() {
  // Once the bubble is paid its lines go; the astronaut is revived when the bubble has grown.
  if (NeedCurrency* need = MirroredNeed())
    m_PaidConnection = need->onValidated.Connect(*this, [this] {
      if (GoalView* panel = Panel()) panel->ChangeRessourcesNeededContainerEnableState(false);
    });
  return m_Astronauts->onRevived.Connect(*this, [this](bool _Revive, bool) {
    // The signal carries a flag, and a false one leaves the step running.
    if (_Revive) End();
  });
}

void GoalStep_SaveAstronaut::End() {
  // The payment listener belongs to this class, so it is dropped here before the base ends the
  // step.
  m_PaidConnection.Disconnect();
  PayGoalStep::End();
}

eng::Object* GoalStep_SaveAstronaut::FirstShown() const {
  if (eng::Object* spot = m_PointingSpot.Get()) return spot;
  if (Revivable* astronaut = m_Astronauts.Get()) return &astronaut->GetObject();
  // The bubble is the last resort, when neither a pointing spot nor an astronaut is set.
  return PaidObject();
}

// Three legs: player -> the astronaut, the astronaut -> the bubble, the bubble -> player.
void GoalStep_SaveAstronaut::PlayCamera(bool _Replay) {
  Player* player = Player::Instance();
  eng::Object* bubble = PaidObject();
  if (SkipsPanCam() || !player || !bubble) {
    // No tour will run, so EndCamera is not reached; the panel is told here that a replay is
    // possible.
    if (GoalView* panel = Panel()) panel->CanReplayPanCam(true);
    return;
  }
  // Reset for each tour, or a replay would go from the first leg straight back to the player and
  // leave out the bubble.
  m_HasShownBubble = false;
  // A replay starts at once, with a start delay of 0; the later legs keep m_PanStartDelay.
  PlayPanCamera(&player->GetObject(), FirstShown(), _Replay ? 0.f : m_PanStartDelay, m_PanEndDelay, m_PanDuration,
                [this] { OnCameraLegEnded(); });
}

void GoalStep_SaveAstronaut::OnCameraLegEnded() {
  Player* player = Player::Instance();
  eng::Object* bubble = PaidObject();
  // Both are looked up again after each leg, as either may have gone during the pan; the tour is
  // then closed early.
  if (!player || !bubble) {
    EndCamera();
    return;
  }
  if (!m_HasShownBubble) {
    // Set before the second leg starts, so that the callback ending it takes the way back to the
    // player.
    m_HasShownBubble = true;
    PlayPanCamera(FirstShown(), bubble, m_PanStartDelay, m_PanEndDelay, m_PanDuration, [this] { OnCameraLegEnded(); });
    return;
  }
  PlayPanCamera(bubble, &player->GetObject(), m_PanStartDelay, m_PanEndDelay, m_PanDuration, [this] { EndCamera(); });
}

}  // namespace game
