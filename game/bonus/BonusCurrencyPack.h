#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace eng {
class Object;
class TriggerVolume;
template <class C>
class Fields;
namespace ui {
class Label;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

class CurrencyData;

// The asteroid: it crosses the screen (it travels in the camera's space, from one of its anchors)
// carrying a pack of a resource a bubble still needs. Tapping it pays with a ticket or a rewarded
// video and gives the pack; a failed video leaves it where it stopped, to be tapped again. It
// cannot be tapped (tinted) while neither a ticket nor a video can pay.
class BonusCurrencyPack : public eng::Component {
 public:
  // An entry point: a start position and a velocity, both in the camera's local space.
  struct Anchor {
    glm::vec3 m_Offset{0};
    glm::vec3 m_Direction{0};
    static void BindFields(eng::Fields<Anchor>& f);
  };

  eng::Ref<eng::Object> m_TicketContainer;
  eng::Ref<eng::Object> m_RVContainer;
  eng::Ref<eng::Object> m_LoadingContainer;
  eng::Ref<eng::ui::UiImage> m_AsteroidIcon;
  eng::Ref<eng::Object> m_FXTr;
  eng::Ref<eng::ui::Label> m_CurrencyAmountText;
  eng::Ref<eng::ui::UiImage> m_CurrencyIcon;
  std::vector<Anchor> m_Anchors;
  eng::Ref<eng::TriggerVolume> m_TouchTrigger;
  float m_AvailabilityDuration = 10;
  glm::vec4 m_InactiveColor{0.5f, 0.5f, 0.5f, 1};

  static constexpr float c_TapDistance = 100;

  static void BindFields(eng::Fields<BonusCurrencyPack>& f);

  void Play(const std::string& _RVName, const CurrencyData& _CurrencyType, int _CurrencyAmount, eng::Object& _Parent);
  void Refresh();
  // The asteroid was tapped (the ray hit it).
  void OnTapped();
  void OnRewardGranted();
  void OnRVFailed() {}

  bool IsPlaying() const { return m_IsPlaying; }
  bool IsTravelling() const { return m_IsTravelling; }
  bool IsInteractable() const { return m_IsInteractable; }
  const std::string& GetRVName() const { return m_RVName; }
  const CurrencyData* GetCurrencyType() const { return m_CurrencyType; }
  int GetCurrencyAmount() const { return m_CurrencyAmount; }
  const Anchor* GetPickedAnchor() const { return m_PickedAnchor; }

 protected:
  void OnBegin() override;
  void OnTick() override;

 private:
  bool m_IsPlaying = false;
  bool m_IsTravelling = false;
  float m_T = 0;
  const Anchor* m_PickedAnchor = nullptr;
  std::string m_RVName;
  const CurrencyData* m_CurrencyType = nullptr;
  int m_CurrencyAmount = 0;
  bool m_IsRVAvailable = false;
  bool m_IsInteractable = false;
  eng::ScopedConnection m_AdsConnection;
};

}  // namespace game
