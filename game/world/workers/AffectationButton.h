#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng
namespace eng::ui {
class Button;
class UiImage;
}  // namespace eng::ui

namespace game {

class AffectationUI;

// One resource a HUB worker can be given, on the assignment panel: its icon on a background that
// shows whether it is the chosen one; a press chooses it.
class AffectationButton : public eng::Component {
 public:
  eng::Ref<eng::ui::UiImage> m_Icon;
  eng::Ref<eng::ui::UiImage> m_Background;
  eng::Ref<eng::ui::Button> m_Button;
  std::string m_UnselectedBgSprite;
  std::string m_SelectedBgSprite;

  static void BindFields(eng::Fields<AffectationButton>& f);

  void Init(AffectationUI& _Panel, int _Index, const std::string& _Icon);
  void SetSelected(bool _Selected);
  bool IsSelected() const { return m_IsSelected; }
  int GetIndex() const { return m_Index; }
  // What a press does.
  void OnPressed();

 protected:
  void OnCreate() override;

 private:
  int m_Index = -1;
  bool m_IsSelected = false;
  eng::Ref<AffectationUI> m_AffectationUI;
};

}  // namespace game
