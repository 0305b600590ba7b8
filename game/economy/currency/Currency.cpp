#include "game/economy/currency/Currency.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/TriggerVolume.h"
#include "game/economy/currency/CurrencyData.h"
#include "engine/data/Template.h"
#include "engine/physics/TriggerVolume.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(Currency);

Currency::Currency() : m_HeightCurve(*eng::Curve::Preset("arc")) {}
Currency::~Currency() = default;

void Currency::OnCreate() {
  m_SaveManager.Reset(SaveManager::Instance());
  if (auto* model = m_ModelTr.Get()) m_StartLocalRot = model->GetTransform().LocalRotation();
}

void Currency::OnBegin() {
  // A layout unit collected in an earlier run stays gone.
  if (!m_IsSavable || m_IsPassive) return;
  SaveManager* save = m_SaveManager.Get();
  if (!save) save = SaveManager::Instance();
  if (save && save->GetObjectState(c_CollectSaveKey, GetObject(), true) == 1) {
    m_IsCollected = true;
    Destroy();
  }
}

void Currency::OnTick() {
  if (m_Hidden) return;
  const float dt = GetTime().Delta();
  if (!m_IsPassive) ApplySpin();
  if (m_HasTimeout) {
    m_Timeout -= dt;
    if (m_Timeout <= 0) {
      // A dropped reward nobody picked up vanishes.
      m_HasTimeout = false;
      GetWorld().Destroy(GetObject());
    }
  }
}

void Currency::ApplySpin() {
  auto* model = m_ModelTr.Get();
  if (!model || m_RotationDuration <= 0) return;
  // The angle is kept within one turn: the look is the same and it never loses precision.
  m_RotAngle = std::fmod(m_RotAngle + GetTime().Delta() / m_RotationDuration * 360.0f, 360.0f);
  const glm::quat spin = glm::angleAxis(glm::radians(m_RotAngle), glm::vec3(0, 1, 0));
  model->GetTransform().SetLocalRotation(spin * m_StartLocalRot);
}

void Currency::OnTeardown() {}

void Currency::Collect() {
  SetCollected();
  if (m_CollectFX) GetWorld().Instantiate(*m_CollectFX, GetTransform().Position(), glm::quat(1, 0, 0, 0));
  if (onCollected.HasListeners()) onCollected.Emit(*this);
}

void Currency::RememberCollected() {
  if (!m_IsSavable) return;
  SaveManager* save = m_SaveManager.Get();
  if (!save) save = SaveManager::Instance();
  if (save) save->SetObjectState(c_CollectSaveKey, GetObject(), true, 1);
}

void Currency::SetCollected() {
  m_IsCollected = true;
  m_HasTimeout = false;
  RememberCollected();
  EnableBase(false);
  SetInteractable(false);
  StopAllRoutines();
  if (auto* model = m_ModelTr.Get()) model->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void Currency::SetPassive() {
  m_IsPassive = true;
  EnableBase(false);
  SetInteractable(false);
  if (auto* model = m_ModelTr.Get()) model->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void Currency::SetTimeout(float _Seconds) {
  m_HasTimeout = true;
  m_Timeout = _Seconds;
}

void Currency::EnableBase(bool _Enabled) {
  if (auto* base = m_BaseModel.Get()) base->SetActive(_Enabled);
}

void Currency::SetInteractable(bool _Interactable) {
  if (auto* trigger = m_Trigger.Get()) trigger->SetEnabled(_Interactable);
}

void Currency::MoveTo(const glm::vec3& _Position, std::function<void(Currency&)> _OnEnded) {
  // A new flight replaces one in progress: the unit goes where it was last sent.
  if (m_Flight.IsRunning()) StopRoutine(m_Flight);
  if (!IsActiveAndEnabled()) {
    // A hidden unit cannot fly; it lands at once so whatever waits for it still receives it.
    GetTransform().SetPosition(_Position);
    if (_OnEnded) _OnEnded(*this);
    return;
  }
  m_Flight = StartRoutine(Flight(_Position, std::move(_OnEnded)));
}

eng::Routine Currency::Flight(glm::vec3 _Target, std::function<void(Currency&)> _OnEnded) {
  const glm::vec3 start = GetTransform().Position();
  float t = 0;
  while (t < 1) {
    // A zero duration lands at once; t is kept finite so curves never see inf or NaN.
    t = m_MoveDuration > 0 ? t + GetTime().Delta() / m_MoveDuration : 1.0f;
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    const float height = eng::LerpUnclamped(0, m_MoveHeight, m_HeightCurve.Evaluate(clamped));
    GetTransform().SetPosition(start + (_Target - start) * clamped + glm::vec3(0, height, 0));
    co_await eng::NextFrame{};
  }
  // The last placement has been shown for one frame; the receiver may destroy the unit now.
  if (_OnEnded) _OnEnded(*this);
}

void Currency::Destroy() {
  if (!m_IsSavable) {
    GetWorld().Destroy(GetObject());
    return;
  }
  // A layout unit stays in the scene so that its identity keeps matching its saved state.
  StopAllRoutines();
  m_HasTimeout = false;
  m_Hidden = true;
  if (auto* model = m_ModelTr.Get()) model->SetActive(false);
  EnableBase(false);
  SetInteractable(false);
}

Currency* Currency::CreatePassiveUnit(eng::World& _World, const CurrencyData& _Data, const glm::vec3& _Position,
                                     const std::string& _Who) {
  if (!_Data.m_Template) {
    eng::Log::Error(_Who + " The currency " + _Data.Id() + " has no m_Template; no unit can be shown");
    return nullptr;
  }
  eng::Object* object = _World.Instantiate(*_Data.m_Template, _Position, glm::quat(1, 0, 0, 0));
  if (!object) return nullptr;
  Currency* unit = object->GetComponent<Currency>();
  if (!unit) {
    eng::Log::Error(_Who + " The template of the currency " + _Data.Id() + " carries no Currency; no unit can be shown");
    _World.Destroy(*object);
    return nullptr;
  }
  if (!unit->m_CurrencyData) unit->m_CurrencyData = &_Data;
  unit->SetPassive();
  return unit;
}

}  // namespace game
