#pragma once
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/Control.h"

namespace eng::ui {

class UiImage;

// What a button does when clicked. Shared, so one button's action can be read and given to
// another ("the filter's button does what the desk button does").
using ClickAction = std::shared_ptr<Signal<>>;

// A tap target: a press followed by a release over the same button is a click, which raises the
// button's action (and logs the button's path). Its target image (the image on its object unless
// set) is tinted while pressed or not interactable, and shows the pressed or disabled sprite when
// those are named.
class Button : public Control {
 public:
  Button();
  static void BindFields(Fields<Button>& f);

  Signal<>& OnClick() { return *m_Action; }
  ClickAction Action() const { return m_Action; }
  void SetAction(ClickAction action);
  // Raises the action as a tap would (only when interactable).
  void Click();
  int ClickCount() const { return m_Clicks; }

  Ref<UiImage> m_TargetImage;
  std::string m_PressedSprite;
  std::string m_DisabledSprite;
  glm::vec4 m_PressedTint{0.82f, 0.82f, 0.86f, 1};
  glm::vec4 m_DisabledTint{0.72f, 0.72f, 0.75f, 0.75f};

 protected:
  void OnCreate() override;
  void OnLateTick() override;
  void OnPointerUp(glm::vec2 screen, bool over) override;

 private:
  UiImage* Target() const;
  ClickAction m_Action;
  int m_Clicks = 0;
};

}  // namespace eng::ui
