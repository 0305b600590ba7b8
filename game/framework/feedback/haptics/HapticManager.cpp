/*
 * Each late tick walks the pending requests from heavy to light and plays the first one whose
 * interval has passed. A request that loses or comes too soon keeps its flag and is tried again
 * next frame. Intervals are counted per strength, so a heavy vibration doesn't delay a medium one
 * on the following frame.
 */
#include "game/framework/feedback/haptics/HapticManager.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/device/Device.h"
#include "game/framework/feedback/FeedbackJournal.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(HapticManager);

void HapticManager::BindFields(eng::Fields<HapticManager>& f) {
  f("m_MinLightFrequency", &HapticManager::m_MinLightFrequency).Range(0, 60);
  f("m_MinMediumFrequency", &HapticManager::m_MinMediumFrequency).Range(0, 60);
  f("m_MinHardFrequency", &HapticManager::m_MinHardFrequency).Range(0, 60);
}

void HapticManager::OnBegin() {
  // Without a save manager the setting keeps its default, on.
  if (SaveManager* save = SaveManager::Instance()) m_CanPlayHaptic = save->IsVibrationEnabled();
}

void HapticManager::OnLateTick() {
  const float now = static_cast<float>(GetTime().Now());
  struct Strength {
    // References, so clearing the flag and storing the time below write to the manager's own
    // members.
    bool& pending;
    float& lastTime;
    float interval;
    eng::device::HapticImpact impact;
  };
  const Strength strengths[] = {
      {m_PlayHardHaptic, m_HardHapticTime, m_MinHardFrequency, eng::device::HapticImpact::Heavy},
      {m_PlayMediumHaptic, m_MediumHapticTime, m_MinMediumFrequency, eng::device::HapticImpact::Medium},
      {m_PlayLightHaptic, m_LightHapticTime, m_MinLightFrequency, eng::device::HapticImpact::Light},
  };
  for (const Strength& s : strengths) {
    // With an interval of 0.3 and a last heavy vibration at 2.0, a request at 2.2 waits until the
    // time has passed 2.3.
    if (!s.pending || now - s.lastTime <= s.interval) continue;
    s.pending = false;
    s.lastTime = now;
    eng::device::Device::Current().Vibrate(s.impact);
    FeedbackJournal::Vibration(now, eng::device::HapticImpactName(s.impact));
    return;  // one vibration a frame
  }
}

}  // namespace game
