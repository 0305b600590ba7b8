#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/View.h"

namespace eng {
class Object;
class Template;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace eng

namespace game {

class PermaBonusData;
class PermaChoiceButton;

// The permanent-bonus choice after a repaired step of the spaceship: the ship's level, a subtitle,
// one card per offered kind and the button that stops choosing (shown once the free pick is made).
// It only shows what the bonus manager runs and hands the taps back to it.
class PermaBonusView : public View<PermaBonusView> {
 public:
  eng::Ref<eng::ui::Label> m_TitleText;
  eng::Ref<eng::ui::Label> m_SubtitleText;
  const eng::Template* m_ButtonTemplate = nullptr;
  eng::Ref<eng::Object> m_ButtonContainer;
  eng::Ref<eng::ui::Button> m_LoseItButton;

  static void BindFields(eng::Fields<PermaBonusView>& f);

  void AddButton(const PermaBonusData& _Data);
  void RemoveButton(const PermaBonusData& _Data);
  void RefreshButton(const PermaBonusData& _Data, bool _Available, bool _Chosen, bool _RVMode, bool _TicketMode);
  void EnableLoseItButton(bool _Enabled);
  void ClearButtons();
  void SetTitleText(const std::string& _Text);
  void SetSubtitleText(const std::string& _Text);
  void OnChoiceButton(const PermaBonusData& _Data);
  void OnLoseItButton();

  const std::vector<const PermaBonusData*>& GetDataList() const { return m_DataList; }
  PermaChoiceButton* GetButton(const PermaBonusData& _Data) const;
  bool IsLoseItButtonShown() const;

 protected:
  void OnCreate() override;

 private:
  int IndexOf(const PermaBonusData& _Data) const;

  std::vector<const PermaBonusData*> m_DataList;
  std::vector<eng::Ref<PermaChoiceButton>> m_ButtonList;
};

}  // namespace game
