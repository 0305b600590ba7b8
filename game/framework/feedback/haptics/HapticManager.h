#pragma once
#include "game/framework/SingletonMB.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// Turns vibration requests of three strengths into at most one vibration per frame, the strongest
// that is due. Each strength keeps a least interval: requests that come sooner wait, and all of
// them merge into one. The player's vibration setting gates every request; a request made while it
// is off drops the pending one of its strength.
class HapticManager : public SingletonMB<HapticManager> {
 public:
  float m_MinLightFrequency = 0.1f;
  float m_MinMediumFrequency = 0.2f;
  float m_MinHardFrequency = 0.3f;

  static void BindFields(eng::Fields<HapticManager>& f);

  void PlayLightHaptic() { m_PlayLightHaptic = m_CanPlayHaptic; }
  void PlayMediumHaptic() { m_PlayMediumHaptic = m_CanPlayHaptic; }
  void PlayHardHaptic() { m_PlayHardHaptic = m_CanPlayHaptic; }
  void CanPlayHaptic(bool _CanPlay) { m_CanPlayHaptic = _CanPlay; }
  bool GetCanPlayHaptic() const { return m_CanPlayHaptic; }

 protected:
  void OnBegin() override;
  void OnLateTick() override;

 private:
  bool m_PlayLightHaptic = false;
  float m_LightHapticTime = 0;
  bool m_PlayMediumHaptic = false;
  float m_MediumHapticTime = 0;
  bool m_PlayHardHaptic = false;
  float m_HardHapticTime = 0;
  bool m_CanPlayHaptic = true;
};

}  // namespace game
