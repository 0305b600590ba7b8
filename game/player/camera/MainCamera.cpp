/*
 * Places the game camera after movement, by a rule chosen from the current game phase. Apart from
 * InitRoutine, the routines here do not touch the camera: they blend shared values (the followed
 * point, offset, rotation, multipliers and map scroll), and OnLateTick turns those into a
 * placement. Phase changes start the setup and the opening move, which itself moves the game on to
 * GAME. While a transition runs, it owns m_Target; otherwise the player's position does.
 */
#include "game/player/camera/MainCamera.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/camera/ICameraFollowed.h"
#include "game/framework/FSMManager.h"
#include "game/world/level/Level.h"

namespace game {

ENG_COMPONENT(MainCamera);

namespace {

// One step of a timed blend: t grows by the frame time over the duration; a duration of zero or
// less is instant (t is 1 on its first step).
float Advance(float t, float duration, float dt) { return duration > 0 ? t + dt / duration : 1.f; }

// The eased blend factor at progress t, both clamped to 0..1.
float Eased(const eng::Curve& curve, float t) {
  // Advance can overshoot on its last step: 0.95 with a frame of 0.02 s over 0.2 s gives 1.05. An
  // empty curve means a linear blend, and a curve that rises above 1 is cut flat there.
  const float clamped = std::clamp(t, 0.f, 1.f);
  return eng::Clamp01(curve.Empty() ? clamped : curve.Evaluate(clamped));
}

}  // namespace

void MainCamera::BindFields(eng::Fields<MainCamera>& f) {
  f("m_Camera", &MainCamera::m_Camera);
  f("m_OverlayCamera", &MainCamera::m_OverlayCamera);
  f("m_StartTransitionDuration", &MainCamera::m_StartTransitionDuration).Range(0, 600);
  f("m_StartTransitionCurve", &MainCamera::m_StartTransitionCurve);
  f("m_ZoomCurve", &MainCamera::m_ZoomCurve);
  f("m_InGameOffset", &MainCamera::m_InGameOffset);
  f("m_InGameRot", &MainCamera::m_InGameRot);
  f("m_InGameFOV", &MainCamera::m_InGameFOV).Range(1, 179);
  f("m_CombatZoomDuration", &MainCamera::m_CombatZoomDuration).Range(0, 600);
  f("m_CombatZoomFactor", &MainCamera::m_CombatZoomFactor).Range(0, 100);
  f("m_DeskOffset", &MainCamera::m_DeskOffset);
  f("m_DeskRot", &MainCamera::m_DeskRot);
  f("m_DeskDuration", &MainCamera::m_DeskDuration).Range(0, 600);
  f("m_DeskCurve", &MainCamera::m_DeskCurve);
  f("m_LaunchOffset", &MainCamera::m_LaunchOffset);
  f("m_LaunchRot", &MainCamera::m_LaunchRot);
  f("m_MaxYValue", &MainCamera::m_MaxYValue).Range(0, 100000);
  f("m_LaunchFOV", &MainCamera::m_LaunchFOV).Range(1, 179);
  f("m_MetaOffset", &MainCamera::m_MetaOffset);
  f("m_MetaRot", &MainCamera::m_MetaRot);
  f("m_MetaFOV", &MainCamera::m_MetaFOV).Range(1, 179);
  f("m_MetaBackTemplate", &MainCamera::m_MetaBackTemplate);
  f("m_MetaBackHeight", &MainCamera::m_MetaBackHeight);
  f("m_Player", &MainCamera::m_Player);
}

void MainCamera::OnCreate() {
  m_FSMManager.Reset(FSMManager::Instance());
  // A camera named in the fields wins; otherwise the one on the rig's own object is used.
  if (!m_Camera) m_Camera.Reset(GetObject().GetComponent<eng::Camera>());
  if (!m_Camera) eng::Log::Error("[MainCamera] " + GetObject().Path() + " has no m_Camera: nothing shows the game");
  // The rig is dormant until the level is loaded.
  EnableCameras(false);
  FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase o, GamePhase n) { OnGamePhaseChanged(o, n); });
}

void MainCamera::OnDeactivate() {
  // Deactivation stops every routine: none of them holds the followed point or a zoom any more.
  m_TransitionDepth = 0;
  m_IsInTransition = false;
  m_IsZooming = false;
}

eng::Object& MainCamera::GetCameraObject() const {
  if (eng::Camera* camera = m_Camera.Get()) return camera->GetObject();
  return GetObject();
}

void MainCamera::EnableCameras(bool _Enable) {
  if (eng::Camera* camera = m_Camera.Get()) camera->SetEnabled(_Enable);
  if (eng::Camera* overlay = m_OverlayCamera.Get()) overlay->SetEnabled(_Enable);
}

ICameraFollowed* MainCamera::FindFollowed() const { return GetWorld().FindFirst<ICameraFollowed>(true); }

void MainCamera::SetFollowTarget(eng::Object* _Target) { m_Player.Reset(_Target); }

// The object set as m_Player wins, then the first ICameraFollowed in the world. That interface is
// not a component itself, so the cast finds the object carrying it; the result is null when there
// is none.
eng::Object* MainCamera::GetFollowTarget() const {
  if (eng::Object* player = m_Player.Get()) return player;
  if (ICameraFollowed* followed = FindFollowed())
    if (auto* component = dynamic_cast<eng::Component*>(followed)) return &component->GetObject();
  return nullptr;
}

// Built from the fixed in-game angles and not from m_CamRot, so widgets that read it are not
// turned by the desk framing.
glm::quat MainCamera::GetInGameRotation() const { return eng::QuatFromEuler(m_InGameRot); }

float MainCamera::GetOffsetMultiplier() const { return std::max(m_ZoomOffsetMultiplier, m_CombatOffsetMultiplier); }

glm::vec3 MainCamera::GoalPosition() const {
  if (const eng::Object* goal = m_GoalTr.Get()) return goal->GetTransform().Position();
  return PlayerSpotPosition();
}

// Falls back step by step: the level cached by InitRoutine, the current level, the followed
// object, and at last the present target, which leaves the view where it is.
glm::vec3 MainCamera::PlayerSpotPosition() const {
  if (const Level* level = m_Level.Get()) return level->GetPlayerSpotPosition();
  if (const Level* level = Level::Instance()) return level->GetPlayerSpotPosition();
  if (const eng::Object* player = GetFollowTarget()) return player->GetTransform().Position();
  return m_Target;
}

void MainCamera::ApplyPlacement(const glm::vec3& _Position, const glm::quat& _Rotation, float _FOV) {
  eng::Object& cameraObject = GetCameraObject();
  cameraObject.GetTransform().SetPositionAndRotation(_Position, _Rotation);
  if (eng::Camera* camera = m_Camera.Get()) camera->m_FieldOfView = _FOV;
  if (eng::Camera* overlay = m_OverlayCamera.Get()) {
    overlay->m_FieldOfView = _FOV;
    eng::Object& overlayObject = overlay->GetObject();
    // An overlay on the camera's object or below it already moves along. The field of view is not
    // inherited, so it is set above in either case.
    if (&overlayObject != &cameraObject && !overlayObject.IsDescendantOf(cameraObject))
      overlayObject.GetTransform().SetPositionAndRotation(_Position, _Rotation);
  }
}

// ---- Phases ----

void MainCamera::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
  if (_OldPhase == GamePhase::LOADING && (_NewPhase == GamePhase::START_TRANSITION || _NewPhase == GamePhase::GAME))
    StartRoutine(InitRoutine(this));
  if (_NewPhase == GamePhase::START_TRANSITION) {
    auto enterGame = [this] {
      FSMManager* fsm = m_FSMManager.Get();
      if (!fsm) fsm = FSMManager::Instance();
      // Something else (a new planet, the map) may have moved the game on meanwhile.
      if (fsm && fsm->CurrentPhase == GamePhase::START_TRANSITION) fsm->ChangePhase(GamePhase::GAME);
    };
    // Runs from the goal to the player's spot with half a second of rest at each end, so a
    // duration of 2 enters GAME after about 3 seconds.
    StartRoutine(TransitionRoutine(this, GoalPosition(), PlayerSpotPosition(), 0.5f, 0.5f, m_StartTransitionDuration,
                                   enterGame));
  }
  // The map may open straight from LOADING (a new player's first flight), before any planet woke the rig.
  if (_NewPhase == GamePhase::META_VIEW) EnableCameras(true);
  // PlaceMeta takes over the position of this instance, keeping it at the camera's x and z.
  if (_NewPhase == GamePhase::META_VIEW && m_MetaBackTemplate) {
    const eng::Transform& cam = GetCameraObject().GetTransform();
    m_MetaBack.Reset(GetWorld().Instantiate(*m_MetaBackTemplate, cam.Position(), glm::quat(1, 0, 0, 0)));
  }
}

// Brings the rig back to its in-game state for the level just loaded. The cameras go on one frame
// after the placement, so they do not show the rig's earlier position.
eng::Routine MainCamera::InitRoutine(MainCamera* self) {
  self->m_IsInCombatMode = false;
  // A combat blend still running would overwrite the multiplier reset below.
  self->StopRoutine(self->m_CombatRoutine);
  // True means zoomed in, which goes with a factor of 1.
  self->m_ZoomStatus = true;
  self->m_ZoomOffsetMultiplier = 1;
  self->m_CombatOffsetMultiplier = 1;
  self->m_CamOffset = self->m_InGameOffset;
  self->m_CamRot = self->m_InGameRot;
  // Order matters: GoalPosition reads the level and the goal, and the placement reads the target
  // it returns.
  self->m_Level.Reset(Level::Instance());
  self->m_GoalTr.Reset(self->m_Level ? self->m_Level->m_SpaceshipTr.Get() : nullptr);
  self->m_Target = self->GoalPosition();
  self->ApplyPlacement(self->m_Target + self->m_CamOffset, eng::QuatFromEuler(self->m_CamRot), self->m_InGameFOV);
  co_await eng::NextFrame{};
  self->EnableCameras(true);
}

// ---- Placement ----

void MainCamera::OnLateTick() {
  FSMManager* fsm = m_FSMManager.Get();
  // The manager may not have existed in OnCreate, so the lookup is repeated until it succeeds.
  if (!fsm) {
    m_FSMManager.Reset(FSMManager::Instance());
    fsm = m_FSMManager.Get();
  }
  if (!fsm) return;
  // The player may join the scene after the rig: keep it once it is there.
  if (!m_Player) m_Player.Reset(GetFollowTarget());
  switch (fsm->CurrentPhase) {
    case GamePhase::MAIN_MENU:
      ApplyPlacement(GoalPosition() + m_CamOffset, eng::QuatFromEuler(m_CamRot), m_InGameFOV);
      break;
    case GamePhase::START_TRANSITION:
    case GamePhase::GAME:
      // During a transition the routine writes m_Target, and following the player here would undo
      // its work. With no player the last target stays.
      if (!m_IsInTransition)
        if (const eng::Object* player = GetFollowTarget()) m_Target = player->GetTransform().Position();
      // Only the offset is scaled, so the view keeps its angle and moves away: an offset of (0,
      // 10, -6) at factor 3 becomes (0, 30, -18).
      ApplyPlacement(m_Target + m_CamOffset * GetOffsetMultiplier(), eng::QuatFromEuler(m_CamRot), m_InGameFOV);
      break;
    case GamePhase::WAITING_TO_LAUNCH:
    case GamePhase::LAUNCH:
      PlaceLaunch();
      break;
    case GamePhase::META_VIEW:
      PlaceMeta();
      break;
    // The camera stays where it was last put.
    case GamePhase::INITIALIZE:
    case GamePhase::LOADING:
      break;
  }
}

void MainCamera::PlaceLaunch() {
  const glm::vec3 ship = GoalPosition();
  // The height stops at m_MaxYValue while the ship may climb on: a ship at 95 with an offset of 10
  // and a limit of 100 gives 100. The limit must not be negative, as std::clamp needs its low
  // bound at or below the high one.
  const glm::vec3 wanted(ship.x + m_LaunchOffset.x, std::clamp(ship.y + m_LaunchOffset.y, 0.f, m_MaxYValue),
                         ship.z + m_LaunchOffset.z);
  const eng::Transform& tr = GetCameraObject().GetTransform();
  // Covers a share of the remaining way per frame: 4% at 0.02 s, and all of it for a frame of half
  // a second or longer. The field of view is not eased and changes at once.
  const float k = eng::Clamp01(2 * GetTime().Delta());
  const glm::vec3 position = glm::mix(tr.Position(), wanted, k);
  const glm::quat rotation = glm::slerp(tr.Rotation(), eng::QuatFromEuler(m_LaunchRot), k);
  ApplyPlacement(position, rotation, m_LaunchFOV);
}

void MainCamera::PlaceMeta() {
  // The scroll moves the view along z only: a scroll of 20 with an offset z of -5 puts the camera
  // at z 15.
  const glm::vec3 position = glm::vec3(0, 0, 1) * m_MetaScrollZ + m_MetaOffset;
  ApplyPlacement(position, eng::QuatFromEuler(m_MetaRot), m_MetaFOV);
  if (eng::Object* back = m_MetaBack.Get()) back->GetTransform().SetPosition(glm::vec3(position.x, m_MetaBackHeight, position.z));
}

// ---- Opening move and pans ----

eng::Routine MainCamera::TransitionRoutine(MainCamera* self, glm::vec3 _From, glm::vec3 _To, float _StartDelay,
                                           float _EndDelay, float _Duration, Callback _OnEnded) {
  // A count, because transitions can overlap: when one of two ends, the depth drops from 2 to 1
  // and the player is still not followed.
  ++self->m_TransitionDepth;
  self->m_IsInTransition = true;
  // Set before the delay, so the view rests on the start point while it waits.
  self->m_Target = _From;
  co_await eng::WaitSeconds{_StartDelay};
  float t = 0;
  while (t < 1) {
    t = Advance(t, _Duration, self->GetTime().Delta());
    self->m_Target = _From + (_To - _From) * Eased(self->m_StartTransitionCurve, t);
    co_await eng::NextFrame{};
  }
  // The transition still holds the target here, which keeps the view on the end point for the
  // delay.
  co_await eng::WaitSeconds{_EndDelay};
  self->m_TransitionDepth = std::max(0, self->m_TransitionDepth - 1);
  self->m_IsInTransition = self->m_TransitionDepth > 0;
  // Called after the hold is released, so the callback finds the state settled and can start
  // another move.
  if (_OnEnded) _OnEnded();
}

// Positions are read once, at the call, so an object that moves later is not tracked. A null
// origin starts from the current target, and a null target makes the view stay at the origin for
// the whole time.
void MainCamera::PlayPan(eng::Object* _OriginTr, eng::Object* _TargetTr, float _StartDelay, float _EndDelay,
                         float _Duration, Callback _OnEnded) {
  const glm::vec3 from = _OriginTr ? _OriginTr->GetTransform().Position() : m_Target;
  const glm::vec3 to = _TargetTr ? _TargetTr->GetTransform().Position() : from;
  StartRoutine(PanRoutine(this, from, to, _StartDelay, _EndDelay, _Duration, std::move(_OnEnded)));
}

// Wraps TransitionRoutine to block the followed character for its length. The inner call gets no
// callback; _OnEnded comes after the unblocking, so it runs with input given back. A followed
// object without ICameraFollowed is simply not blocked.
eng::Routine MainCamera::PanRoutine(MainCamera* self, glm::vec3 _From, glm::vec3 _To, float _StartDelay,
                                    float _EndDelay, float _Duration, Callback _OnEnded) {
  auto block = [self](bool _Blocked) {
    if (eng::Object* player = self->GetFollowTarget())
      if (ICameraFollowed* followed = player->GetComponent<ICameraFollowed>()) followed->SetBlocked(_Blocked, true);
  };
  block(true);
  co_await TransitionRoutine(self, _From, _To, _StartDelay, _EndDelay, _Duration, {});
  block(false);
  if (_OnEnded) _OnEnded();
}

// ---- Zoom ----

void MainCamera::ToggleZoom(Callback _OnEnded) {
  // Zooming out offers the mini map; zooming back in takes it away.
  if (ProgressionView* bar = ProgressionView::Instance()) bar->EnableMiniMapButton(m_ZoomStatus);
  if (m_ZoomStatus) ZoomOut(std::move(_OnEnded));
  else ZoomIn(std::move(_OnEnded));
  // ZoomOut and ZoomIn change m_ZoomStatus before they return, so listeners get the state being
  // blended to, not the one left behind.
  onZoomButtonUsed.Emit(m_ZoomStatus);
}

// A refused call still runs the callback, at once, so a caller that waits for it goes on.
void MainCamera::ZoomOut(Callback _OnEnded) {
  if (m_IsZooming || !m_ZoomStatus) {
    if (_OnEnded) _OnEnded();
    return;
  }
  m_ZoomStatus = false;
  onZoomStatusChanged.Emit(false);
  // Set here and not in the routine, so a second call is refused from this point on.
  m_IsZooming = true;
  StartRoutine(ZoomRoutine(this, 1, 3, std::move(_OnEnded)));
}

// The counterpart of ZoomOut, with the same refusal rule; it blends back to factor 1 over one
// second.
void MainCamera::ZoomIn(Callback _OnEnded) {
  if (m_IsZooming || m_ZoomStatus) {
    if (_OnEnded) _OnEnded();
    return;
  }
  m_ZoomStatus = true;
  onZoomStatusChanged.Emit(true);
  m_IsZooming = true;
  StartRoutine(ZoomRoutine(this, 1, 1, std::move(_OnEnded)));
}

// Blends to a free factor without changing m_ZoomStatus or raising onZoomStatusChanged. ZoomIn and
// ZoomOut are refused until it ends.
void MainCamera::PlayZoom(float _ZoomDuration, float _ToZoomFactor, Callback _OnEnded) {
  m_IsZooming = true;
  StartRoutine(ZoomRoutine(this, _ZoomDuration, _ToZoomFactor, std::move(_OnEnded)));
}

eng::Routine MainCamera::ZoomRoutine(MainCamera* self, float _Duration, float _ToFactor, Callback _OnEnded) {
  // Starts from the current factor, whatever it is: from 1 to 3, an eased value of 0.5 gives 2.
  const float from = self->m_ZoomOffsetMultiplier;
  float t = 0;
  while (t < 1) {
    t = Advance(t, _Duration, self->GetTime().Delta());
    self->m_ZoomOffsetMultiplier = from + (_ToFactor - from) * Eased(self->m_ZoomCurve, t);
    // Raised on each step because FollowCamera widgets refresh on it.
    self->onZoomFactorChanged.Emit(self->m_ZoomOffsetMultiplier);
    co_await eng::NextFrame{};
  }
  // The curve need not end at 1, so the exact factor is set and announced once more.
  self->m_ZoomOffsetMultiplier = _ToFactor;
  self->onZoomFactorChanged.Emit(_ToFactor);
  // Cleared before the callback, which may then start the next zoom.
  self->m_IsZooming = false;
  if (_OnEnded) _OnEnded();
}

// ---- Combat zoom and desk framing ----

void MainCamera::EnableCombatMode(bool _Enable) {
  if (m_IsInCombatMode == _Enable) return;
  m_IsInCombatMode = _Enable;
  // A change of mind half way continues from where the framing is, instead of jumping.
  StopRoutine(m_CombatRoutine);
  // Reversing at 1.25 on the way to 1.5 blends from 1.25 back to 1, over the full duration.
  m_CombatRoutine = StartRoutine(CombatZoomRoutine(this, m_CombatOffsetMultiplier, _Enable ? m_CombatZoomFactor : 1.f));
}

// Shares m_ZoomCurve with the normal zoom but writes its own multiplier and raises no event.
eng::Routine MainCamera::CombatZoomRoutine(MainCamera* self, float _From, float _To) {
  float t = 0;
  while (t < 1) {
    t = Advance(t, self->m_CombatZoomDuration, self->GetTime().Delta());
    self->m_CombatOffsetMultiplier = _From + (_To - _From) * Eased(self->m_ZoomCurve, t);
    co_await eng::NextFrame{};
  }
  self->m_CombatOffsetMultiplier = _To;
}

void MainCamera::SetDeskCam(bool _Enable) {
  // Asking for the current state again must not restart the blend.
  if (m_IsUpgradeCam == _Enable) return;
  m_IsUpgradeCam = _Enable;
  StopRoutine(m_UpgradeRoutine);
  m_UpgradeRoutine = StartRoutine(DeskRoutine(this, _Enable ? m_DeskOffset : m_InGameOffset, _Enable ? m_DeskRot : m_InGameRot));
}

eng::Routine MainCamera::DeskRoutine(MainCamera* self, glm::vec3 _ToOffset, glm::vec3 _ToRot) {
  // Taken from the present framing, so a switch half way turns back smoothly.
  const glm::vec3 fromOffset = self->m_CamOffset;
  const glm::vec3 fromRot = self->m_CamRot;
  float t = 0;
  while (t < 1) {
    t = Advance(t, self->m_DeskDuration, self->GetTime().Delta());
    const float k = Eased(self->m_DeskCurve, t);
    self->m_CamOffset = fromOffset + (_ToOffset - fromOffset) * k;
    // The angles are blended as plain numbers, not along the shortest turn: from 350 to 10 the
    // view passes through 180. Choose desk and in-game angles with this in mind.
    self->m_CamRot = fromRot + (_ToRot - fromRot) * k;
    co_await eng::NextFrame{};
  }
  self->m_CamOffset = _ToOffset;
  self->m_CamRot = _ToRot;
}

// ---- Map of planets ----

void MainCamera::PlayMetaScrolling(float _FromZ, float _ToZ, float _StartDelay, float _Duration,
                                   const eng::Curve& _Curve, Callback _OnEnded) {
  StartRoutine(MetaScrollRoutine(this, _FromZ, _ToZ, _StartDelay, _Duration, _Curve, std::move(_OnEnded)));
}

// The curve is taken by value because the routine outlives the call that passed it by reference.
// Only m_MetaScrollZ changes here; PlaceMeta shows it during META_VIEW.
eng::Routine MainCamera::MetaScrollRoutine(MainCamera* self, float _FromZ, float _ToZ, float _StartDelay,
                                           float _Duration, eng::Curve _Curve, Callback _OnEnded) {
  // Set before the delay, so the map waits at its start position.
  self->m_MetaScrollZ = _FromZ;
  co_await eng::WaitSeconds{_StartDelay};
  float t = 0;
  while (t < 1) {
    t = Advance(t, _Duration, self->GetTime().Delta());
    self->m_MetaScrollZ = _FromZ + (_ToZ - _FromZ) * Eased(_Curve, t);
    co_await eng::NextFrame{};
  }
  self->m_MetaScrollZ = _ToZ;
  if (_OnEnded) _OnEnded();
}

}  // namespace game
