#pragma once
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"

namespace eng {
class Template;
class World;
class TriggerVolume;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CurrencyData;
class SaveManager;

// One visible unit of a currency kind: lying on the ground (spinning, with its base and pick-up
// volume), flying between places, or shown inside a stack. Units are created from their kind's
// template when needed and destroyed when their flight or life ends. A savable unit is part of the
// level layout: once collected it is remembered in the level save and stays gone in later runs.
class Currency : public eng::Component {
 public:
  // Object-state prefix of collected savable units ("CurrencyCollected_<parent>_<name>").
  static constexpr const char* c_CollectSaveKey = "CurrencyCollected";
  // How long a dropped reward lies on the ground before it vanishes (producers pass it to SetTimeout).
  static constexpr float c_DropTimeout = 30.0f;

  // Raised by Collect, with the unit.
  eng::Signal<Currency&> onCollected;

  // Designer fields.
  eng::Ref<eng::Object> m_ModelTr;    // the visible model; it spins
  eng::Ref<eng::Object> m_BaseModel;  // drawn under the unit while it lies on its own
  eng::Ref<eng::TriggerVolume> m_Trigger;
  const CurrencyData* m_CurrencyData = nullptr;
  const eng::Template* m_CollectFX = nullptr;
  bool m_IsSavable = false;
  float m_RotationDuration = 2.0f;  // seconds per full spin
  float m_MoveDuration = 0.4f;      // seconds per MoveTo flight
  float m_MoveHeight = 1.5f;        // peak height added during a flight
  eng::Curve m_HeightCurve;         // height profile over the flight's normalised time

  // Run-time state.
  eng::Ref<SaveManager> m_SaveManager;
  bool m_IsPassive = false;
  bool m_IsCollected = false;
  glm::quat m_StartLocalRot{1, 0, 0, 0};
  float m_RotAngle = 0;
  bool m_HasTimeout = false;
  float m_Timeout = 0;

  Currency();
  ~Currency() override;

  // Derived unit types list these fields too (their sources include CurrencyData.h and
  // engine/physics/TriggerVolume.h).
  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_ModelTr", &Currency::m_ModelTr);
    f("m_BaseModel", &Currency::m_BaseModel);
    f("m_Trigger", &Currency::m_Trigger);
    f("m_CurrencyData", &Currency::m_CurrencyData);
    f("m_CollectFX", &Currency::m_CollectFX);
    f("m_IsSavable", &Currency::m_IsSavable);
    f("m_RotationDuration", &Currency::m_RotationDuration).Range(0, 3600);
    f("m_MoveDuration", &Currency::m_MoveDuration).Range(0, 60);
    f("m_MoveHeight", &Currency::m_MoveHeight);
    f("m_HeightCurve", &Currency::m_HeightCurve);
  }

  // One unit of a kind made from its template at a position and made passive (a unit shown flying
  // between places). nullptr, logged with `_Who`, when the kind has no usable template.
  static Currency* CreatePassiveUnit(eng::World& _World, const CurrencyData& _Data, const glm::vec3& _Position,
                                     const std::string& _Who);

  // Marks the unit collected, spawns the collect effect where it is and raises onCollected. The
  // caller destroys the unit afterwards.
  virtual void Collect();
  // Collected without the effect: remembered for savable units, base and trigger off, routines
  // stopped (a flight in progress never lands), model rotation reset.
  void SetCollected();
  // Records a placed unit as collected in the save, for a unit that is counted before its flight
  // ends: a game closed mid-flight must not bring it back to be counted twice.
  void RememberCollected();
  // Decoration inside a stack: no spin, no base, no trigger.
  void SetPassive();
  void SetTimeout(float _Seconds);
  void EnableBase(bool _Enabled);
  void SetInteractable(bool _Interactable);
  // Flies to a world position; `_OnEnded(unit)` runs on the frame after the unit is shown at the
  // target. Stopping the unit's routines cancels the flight without the callback. An inactive
  // unit cannot fly: it is placed at the target and the callback runs at once.
  void MoveTo(const glm::vec3& _Position, std::function<void(Currency&)> _OnEnded);
  bool IsCollected() const { return m_IsCollected; }
  bool IsPassive() const { return m_IsPassive; }
  bool IsFlying() const { return m_Flight.IsRunning(); }
  // Removes the unit: a non-savable unit is destroyed (end of frame); a savable one stays in the
  // scene, so its identity keeps matching its saved state, but is hidden and inert.
  void Destroy();

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTick() override;
  void OnTeardown() override;

 private:
  eng::Routine Flight(glm::vec3 _Target, std::function<void(Currency&)> _OnEnded);
  void ApplySpin();
  bool m_Hidden = false;
  eng::RoutineHandle m_Flight;
};

}  // namespace game
