#pragma once
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
namespace ui {
class Button;
class Label;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

class CurrencyLine;
class UpgradeData;

// One row of the desk's upgrade tab: icon, name, the value now and after the next level, and the
// button with the price. Affordable rows buy with money; otherwise a rewarded-video ticket or a
// video buys one free level; without either the row waits (loading mark beside the price, not
// pressable).
class UpgradeButton : public eng::Component {
 public:
  // What the row's button looks like and does.
  enum class Look { MAXED, BUYABLE, TICKET, VIDEO, LOADING };

  eng::Ref<eng::ui::UiImage> m_Icon;
  eng::Ref<eng::ui::Label> m_LabelText;
  eng::Ref<eng::ui::Label> m_CurrentValueText;
  eng::Ref<eng::Object> m_ValueArrowGo;
  eng::Ref<eng::ui::Label> m_NewValueText;
  eng::Ref<eng::Object> m_NeedsContainerTr;
  const eng::Template* m_NeedLineTemplate = nullptr;
  eng::Ref<eng::ui::Button> m_Button;
  eng::Ref<eng::ui::UiImage> m_ButtonImage;
  eng::Ref<eng::Object> m_RVContainer;
  eng::Ref<eng::Object> m_UpgradeArrow;
  eng::Ref<eng::Object> m_RVLoadingGo;
  std::string m_BuyableSprite;
  std::string m_RVSprite;
  eng::Ref<eng::Object> m_RVVideoContainer;
  eng::Ref<eng::Object> m_RVTicketContainer;
  std::string m_RVTicketSprite;
  // Tints of the button for each look (the built-in shapes are white).
  glm::vec4 m_BuyableColor{1};
  glm::vec4 m_RVColor{1};
  glm::vec4 m_RVTicketColor{1};
  glm::vec4 m_MaxedColor{1};

  static void BindFields(eng::Fields<UpgradeButton>& f);

  void Init(const UpgradeData& _Data);
  const UpgradeData* GetUpgradeData() const { return m_Data; }
  void Refresh(bool _EnableArrow, bool _IsRVAvailable);
  void RefreshNeeds();
  void EnableArrow(bool _Enabled);
  void OnButtonClicked();
  void OnRewardGranted();
  void OnRVFailed() {}
  Look GetLook() const { return m_Look; }
  CurrencyLine* GetNeedLine() const { return m_Line.Get(); }

 protected:
  void OnCreate() override;

 private:
  void ApplyLook(Look _Look);

  eng::Ref<CurrencyLine> m_Line;
  bool m_CanBuy = false;
  Look m_Look = Look::LOADING;
  const UpgradeData* m_Data = nullptr;
  // Two taps in one frame buy once: the second sees the frame of the first.
  std::uint64_t m_LastClickFrame = UINT64_MAX;
};

}  // namespace game
