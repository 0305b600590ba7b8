#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/player/camera/FollowCamera.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
namespace ui {
class Button;
class Canvas;
class Label;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

class LevelUpgradeData;
class StatUpgradeUI;

// The upgrade widget above a placed object (machines, the HUB, the food depot, worker houses):
// the next level, its price and the button. The button reads "buy" when the player can pay, a
// ticket when he holds a rewarded-video ticket, a video otherwise (a loading mark while no video
// is ready). It cannot be pressed while the player is blocked, and keeps its size on screen when
// the camera zooms.
//
// Two ways to drive it. Raw: the owner calls RefreshUpgrade with what to show and handles
// onUpgradeButton itself. Bound: the owner calls Bind with its LevelUpgradeData, itself and its
// rewarded-video placement; then Refresh hides the widget at the last level or shows the next
// one, and a press buys the level with money, a ticket or a video, raises the saved level, plays
// the rising texts and raises onUpgraded, where the owner applies the new level's values.
class WorldUpgradeUI : public FollowCamera {
 public:
  enum class Look { BUYABLE, TICKET, VIDEO, LOADING };

  // Every press of the button (raw or bound).
  eng::Signal<> onUpgradeButton;
  // Bound only: a level was granted and saved; the new level and whether money paid for it.
  eng::Signal<int, bool> onUpgraded;

  eng::Ref<eng::ui::Canvas> m_Canvas;
  eng::Ref<StatUpgradeUI> m_StatUpgradeUI;
  eng::Ref<eng::Object> m_Container;
  eng::Ref<eng::ui::Button> m_Button;
  eng::Ref<eng::ui::UiImage> m_ButtonImage;
  eng::Ref<eng::ui::Label> m_Level;
  eng::Ref<eng::ui::UiImage> m_CurrencyIcon;
  eng::Ref<eng::ui::Label> m_CurrencyPrice;
  eng::Ref<eng::Object> m_RVLoadingGo;
  eng::Ref<eng::Object> m_RVVideoContainer;
  eng::Ref<eng::Object> m_RVTicketContainer;
  std::string m_NormalButtonSprite;
  std::string m_RVButtonSprite;
  std::string m_RVTicketSprite;
  // Tints of the button for each look (the built-in shapes are white).
  glm::vec4 m_NormalButtonColor{1};
  glm::vec4 m_RVButtonColor{1};
  glm::vec4 m_RVTicketColor{1};
  glm::vec3 m_BaseScale{1};

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    FollowCamera::BindFields(f);
    f("m_Canvas", &WorldUpgradeUI::m_Canvas);
    f("m_StatUpgradeUI", &WorldUpgradeUI::m_StatUpgradeUI);
    f("m_Container", &WorldUpgradeUI::m_Container);
    f("m_Button", &WorldUpgradeUI::m_Button);
    f("m_ButtonImage", &WorldUpgradeUI::m_ButtonImage);
    f("m_Level", &WorldUpgradeUI::m_Level);
    f("m_CurrencyIcon", &WorldUpgradeUI::m_CurrencyIcon);
    f("m_CurrencyPrice", &WorldUpgradeUI::m_CurrencyPrice);
    f("m_RVLoadingGo", &WorldUpgradeUI::m_RVLoadingGo);
    f("m_RVVideoContainer", &WorldUpgradeUI::m_RVVideoContainer);
    f("m_RVTicketContainer", &WorldUpgradeUI::m_RVTicketContainer);
    f("m_NormalButtonSprite", &WorldUpgradeUI::m_NormalButtonSprite);
    f("m_RVButtonSprite", &WorldUpgradeUI::m_RVButtonSprite);
    f("m_RVTicketSprite", &WorldUpgradeUI::m_RVTicketSprite);
    f("m_NormalButtonColor", &WorldUpgradeUI::m_NormalButtonColor);
    f("m_RVButtonColor", &WorldUpgradeUI::m_RVButtonColor);
    f("m_RVTicketColor", &WorldUpgradeUI::m_RVTicketColor);
  }

  // Builds the widget from its template under `_Parent` at `_LocalPos` and `_UIOffsets`, hidden
  // until refreshed; nullptr, with an error naming the parent, when the template has no widget.
  static WorldUpgradeUI* Create(const eng::Template* _Template, eng::Object& _Parent, const glm::vec3& _LocalPos,
                                const glm::vec2& _UIOffsets);

  void SetEnabled(bool _Enabled);
  bool IsEnabled() const;
  // Shows "LVL " + level, the price, and the look: buyable, else ticket, else video or loading.
  void RefreshUpgrade(int _Level, const std::string& _Icon, int _Price, bool _Buyable, bool _IsRVAvailable);

  // Binds the widget to an object's upgrade record (see the class comment) and refreshes it.
  void Bind(const LevelUpgradeData& _Data, const eng::Object& _Owner, std::string _RVPlacement);
  // Bound: hidden at the last level, otherwise the next level and its price.
  void Refresh(bool _IsRVAvailable);
  void Refresh();
  // Texts for the stat panel, and its level-up animation.
  void InitStatTexts(const std::vector<std::string>& _Texts);
  void LaunchUpgradeAnimation();

  void OnButtonClicked();
  Look GetLook() const { return m_Look; }
  // Whether a press does something now: the look allows it and the player is free.
  bool IsInteractable() const;
  bool IsPlayerBlocked() const { return m_IsPlayerBlocked; }

 protected:
  void OnCreate() override;
  void OnTeardown() override;
  void OnCameraZoomFactorChanged(float _ZoomFactor) override;

 private:
  void ApplyLook(Look _Look);
  void ApplyInteractable();
  void OnPlayerBlocked(bool _Blocked);
  // Bound: pays for the next level with money, a ticket or a video.
  void Purchase();
  void Grant(bool _Paid);

  Look m_Look = Look::LOADING;
  bool m_IsPlayerBlocked = false;
  const LevelUpgradeData* m_Data = nullptr;
  eng::Ref<const eng::Object> m_Owner;
  std::string m_RVPlacement;
  // Two taps in one frame buy once: the second sees the frame of the first.
  std::uint64_t m_LastClickFrame = UINT64_MAX;
  eng::ScopedConnection m_BlockedConnection;
};

}  // namespace game
