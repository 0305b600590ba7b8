#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/AdPresenter.h"

namespace eng {
class Object;
template <class C>
class Fields;
namespace ui {
class Button;
class Canvas;
class Fader;
class Label;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

// The simulated advert as the player sees it in a window: a full-screen panel naming the
// placement, with a countdown and a close button. A rewarded video pays only when watched to the
// end; closing it early pays nothing. Play pauses while it shows (the game's time scale is 0) and
// resumes when it ends. The bottom banner strip lives on the same canvas. It sits under the
// advert controller, so it outlives scene reloads; ScreenAdPresenter hands it the adverts.
class AdScreen : public eng::Component {
 public:
  eng::Ref<eng::ui::Canvas> m_Canvas;
  eng::Ref<eng::ui::Fader> m_Group;
  eng::Ref<eng::ui::Label> m_TitleText;
  eng::Ref<eng::ui::Label> m_InfoText;
  eng::Ref<eng::ui::Label> m_CountdownText;
  eng::Ref<eng::ui::UiImage> m_CountdownFill;
  eng::Ref<eng::ui::Button> m_CloseButton;
  eng::Ref<eng::ui::Label> m_CloseText;
  eng::Ref<eng::Object> m_Banner;
  float m_RewardedDuration = 5;
  float m_InterstitialDuration = 3;
  std::string m_RewardedInfo = "Watch to the end to get your reward";
  std::string m_InterstitialInfo = "The game goes on in a moment";
  std::string m_CloseEarlyText = "Close (no reward)";
  std::string m_CloseWatchedText = "Close";

  static void BindFields(eng::Fields<AdScreen>& f);

  // The screen of this run, or nullptr.
  static AdScreen* Current() { return s_Current.Get(); }

  void Present(const services::AdRequest& _Request, std::function<void(services::AdOutcome)> _Done);
  void SetBannerVisible(bool _Visible);
  bool IsShowing() const { return static_cast<bool>(m_Done); }
  float GetRemaining() const { return m_Remaining; }
  // The close button, as a tap would press it.
  void OnCloseButton();

 protected:
  void OnCreate() override;
  void OnTick() override;
  void OnTeardown() override;

 private:
  void SetShown(bool _Shown);
  void Refresh();
  void End(services::AdOutcome _Outcome);

  static inline eng::Ref<AdScreen> s_Current;
  services::AdRequest m_Request;
  std::function<void(services::AdOutcome)> m_Done;
  float m_Duration = 0;
  float m_Remaining = 0;
  float m_PausedScale = 1;
};

// Gives the adverts of a window to the run's advert screen; without one an advert fails.
class ScreenAdPresenter final : public services::AdPresenter {
 public:
  void Present(const services::AdRequest& _Request, std::function<void(services::AdOutcome)> _Done) override;
  void SetBannerVisible(bool _Visible) override;

 private:
  bool m_BannerVisible = false;
};

}  // namespace game
