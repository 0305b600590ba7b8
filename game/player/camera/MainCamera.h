#pragma once
#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "game/framework/GamePhase.h"
#include "game/framework/SingletonMB.h"

namespace eng {
class Camera;
class Object;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class FSMManager;
class ICameraFollowed;
class Level;

// The camera rig: the main perspective camera and the overlay camera, placed together every frame
// after all movement. While playing it follows the player from a fixed offset and angle, with a
// zoom (normal or three times wider), a wider combat framing while enemies attack (the larger of
// the two wins) and a desk framing. At the start of a planet it glides from the spaceship to the
// player's start spot and then starts play; pans show a mission's target; during take-off it
// trails the spaceship, and on the map of planets it scrolls along the planets.
class MainCamera : public SingletonMB<MainCamera> {
 public:
  using Callback = std::function<void()>;

  // Raised when a zoom in (true) or out (false) starts.
  eng::Signal<bool> onZoomStatusChanged;
  // Raised after the zoom button is handled, with the status then current.
  eng::Signal<bool> onZoomButtonUsed;
  // Raised every frame of a zoom and at its end, with the zoom factor.
  eng::Signal<float> onZoomFactorChanged;

  eng::Ref<eng::Camera> m_Camera;
  eng::Ref<eng::Camera> m_OverlayCamera;
  float m_StartTransitionDuration = 2.5f;
  eng::Curve m_StartTransitionCurve = eng::Curve::Linear();
  eng::Curve m_ZoomCurve = eng::Curve::Linear();
  glm::vec3 m_InGameOffset{0, 17, -16.5f};
  glm::vec3 m_InGameRot{46, 0, 0};
  float m_InGameFOV = 52;
  float m_CombatZoomDuration = 0.6f;
  float m_CombatZoomFactor = 1.4f;
  glm::vec3 m_DeskOffset{0, 9, -9};
  glm::vec3 m_DeskRot{40, 0, 0};
  float m_DeskDuration = 0.6f;
  eng::Curve m_DeskCurve = eng::Curve::Linear();
  glm::vec3 m_LaunchOffset{0, 8, -30};
  glm::vec3 m_LaunchRot{10, 0, 0};
  float m_MaxYValue = 40;
  float m_LaunchFOV = 60;
  glm::vec3 m_MetaOffset{0, 30, -20};
  glm::vec3 m_MetaRot{55, 0, 0};
  float m_MetaFOV = 50;
  const eng::Template* m_MetaBackTemplate = nullptr;
  float m_MetaBackHeight = -20;

  // The followed character; when the scene names none, the object carrying an ICameraFollowed.
  eng::Ref<eng::Object> m_Player;
  eng::Ref<Level> m_Level;
  eng::Ref<FSMManager> m_FSMManager;
  eng::Ref<eng::Object> m_GoalTr;
  float m_MetaScrollZ = 0;
  eng::Ref<eng::Object> m_MetaBack;
  glm::vec3 m_CamOffset{0};
  glm::vec3 m_CamRot{0};
  float m_ZoomOffsetMultiplier = 1;
  float m_CombatOffsetMultiplier = 1;
  bool m_IsUpgradeCam = false;
  eng::RoutineHandle m_UpgradeRoutine;
  bool m_IsZooming = false;
  bool m_ZoomStatus = true;
  bool m_IsInTransition = false;
  glm::vec3 m_Target{0};
  bool m_IsInCombatMode = false;

  static void BindFields(eng::Fields<MainCamera>& f);

  // Shows a target: blocks the player, glides from the origin to the target and back to following,
  // then calls _OnEnded.
  void PlayPan(eng::Object* _OriginTr, eng::Object* _TargetTr, float _StartDelay, float _EndDelay, float _Duration,
               Callback _OnEnded = {});
  void EnableCombatMode(bool _Enable);
  void ToggleZoom(Callback _OnEnded = {});
  void ZoomIn(Callback _OnEnded = {});
  void ZoomOut(Callback _OnEnded = {});
  // Any zoom factor; the zoom status is left as it is.
  void PlayZoom(float _ZoomDuration, float _ToZoomFactor, Callback _OnEnded = {});
  bool GetZoomStatus() const { return m_ZoomStatus; }
  float GetZoomFactor() const { return m_ZoomOffsetMultiplier; }
  void SetDeskCam(bool _Enable);
  // The map scroll: from _FromZ to _ToZ along the world's forward axis.
  void PlayMetaScrolling(float _FromZ, float _ToZ, float _StartDelay, float _Duration, const eng::Curve& _Curve,
                         Callback _OnEnded = {});

  // Follows this object from now on (the player calls it when it is created elsewhere).
  void SetFollowTarget(eng::Object* _Target);
  eng::Object* GetFollowTarget() const;
  // The rotation of the in-game framing, which camera-facing widgets copy.
  glm::quat GetInGameRotation() const;
  // The offset multiplier in use: the larger of the zoom and the combat factors.
  float GetOffsetMultiplier() const;
  // The transform the rig moves: the main camera's object, or the rig's own.
  eng::Object& GetCameraObject() const;

  int ExecutionOrder() const override { return -100; }  // placed before the widgets that read it

 protected:
  void OnCreate() override;
  void OnLateTick() override;
  void OnDeactivate() override;

 private:
  void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
  ICameraFollowed* FindFollowed() const;
  void EnableCameras(bool _Enable);
  void ApplyPlacement(const glm::vec3& _Position, const glm::quat& _Rotation, float _FOV);
  glm::vec3 GoalPosition() const;
  glm::vec3 PlayerSpotPosition() const;
  void PlaceLaunch();
  void PlaceMeta();

  static eng::Routine InitRoutine(MainCamera* self);
  static eng::Routine TransitionRoutine(MainCamera* self, glm::vec3 _From, glm::vec3 _To, float _StartDelay,
                                        float _EndDelay, float _Duration, Callback _OnEnded);
  static eng::Routine PanRoutine(MainCamera* self, glm::vec3 _From, glm::vec3 _To, float _StartDelay, float _EndDelay,
                                 float _Duration, Callback _OnEnded);
  static eng::Routine ZoomRoutine(MainCamera* self, float _Duration, float _ToFactor, Callback _OnEnded);
  static eng::Routine CombatZoomRoutine(MainCamera* self, float _From, float _To);
  static eng::Routine DeskRoutine(MainCamera* self, glm::vec3 _ToOffset, glm::vec3 _ToRot);
  static eng::Routine MetaScrollRoutine(MainCamera* self, float _FromZ, float _ToZ, float _StartDelay,
                                        float _Duration, eng::Curve _Curve, Callback _OnEnded);

  eng::RoutineHandle m_CombatRoutine;
  // Opening moves and pans under way; the followed point is theirs while any runs.
  int m_TransitionDepth = 0;
};

}  // namespace game
