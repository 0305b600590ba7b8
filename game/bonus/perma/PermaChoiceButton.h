#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
template <class C>
class Fields;
namespace ui {
class Button;
class Label;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

class PermaBonusData;

// One card of the permanent-bonus choice: the kind's title, icon and description, and how it is
// paid now (free, with a ticket, with a video) or that it is already chosen. A tap goes to the view.
class PermaChoiceButton : public eng::Component {
 public:
  // What the card looks like now.
  enum class Look { NORMAL, RV, TICKET, CHOSEN };

  eng::Ref<eng::ui::Label> m_TitleText;
  eng::Ref<eng::ui::UiImage> m_HeaderImage;
  glm::vec4 m_NormalHeaderColor{1};
  glm::vec4 m_RVHeaderColor{1};
  glm::vec4 m_TicketHeaderColor{1};
  glm::vec4 m_ChosenHeaderColor{1};
  eng::Ref<eng::ui::Button> m_Button;
  eng::Ref<eng::ui::UiImage> m_ButtonImage;
  std::string m_NormalButtonSprite;
  std::string m_RVButtonSprite;
  std::string m_TicketButtonSprite;
  std::string m_ChosenButtonSprite;
  eng::Ref<eng::ui::UiImage> m_BonusIcon;
  eng::Ref<eng::ui::Label> m_DescText;
  eng::Ref<eng::Object> m_RVIconGo;
  eng::Ref<eng::Object> m_TicketIconGo;
  eng::Ref<eng::Object> m_CheckmarkIconGo;

  static void BindFields(eng::Fields<PermaChoiceButton>& f);

  void Init(const PermaBonusData& _Data);
  void Refresh(bool _Available, bool _Chosen, bool _RVMode, bool _TicketMode);
  void OnButtonTaped();

  const PermaBonusData* GetData() const { return m_Data; }
  Look GetLook() const { return m_Look; }
  bool IsAvailable() const;

 protected:
  void OnCreate() override;

 private:
  const PermaBonusData* m_Data = nullptr;
  Look m_Look = Look::NORMAL;
};

}  // namespace game
