/*
 * Turns a completed press into a click and keeps the target image in step with the button's state.
 * A release over the button leads to Click, which counts, logs and raises the shared action.
 * Separately, OnLateTick sets tint and sprite each time from the current state, so no earlier look
 * has to be remembered or undone.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"

#include "engine/data/Fields.h"

namespace eng::ui {

void Button::BindFields(Fields<Button>& f) {
  Control::BindFields(f);
  f("m_TargetImage", &Button::m_TargetImage);
  f("m_PressedSprite", &Button::m_PressedSprite);
  f("m_DisabledSprite", &Button::m_DisabledSprite);
  f("m_PressedTint", &Button::m_PressedTint);
  f("m_DisabledTint", &Button::m_DisabledTint);
}
ENG_COMPONENT(Button);

// m_Action is never null, here or after SetAction, so OnClick can dereference it.
Button::Button() : m_Action(std::make_shared<Signal<>>()) {}

// Handlers stay connected to the signal they joined: they do not move to the new action. A null
// action gives the button a fresh signal without handlers.
void Button::SetAction(ClickAction action) { m_Action = action ? std::move(action) : std::make_shared<Signal<>>(); }

void Button::OnCreate() {
  // An image already set is kept.
  if (!m_TargetImage) m_TargetImage.Reset(GetObject().GetComponent<UiImage>());
}

UiImage* Button::Target() const { return m_TargetImage.Get(); }

void Button::OnLateTick() {
  // The look follows the state after everything of the frame has run.
  UiImage* image = Target();
  if (!image) return;
  const bool interactable = IsInteractable();
  // Not interactable wins over pressed, as a button can be locked while the finger holds it.
  if (!interactable) {
    image->SetStateTint(m_DisabledTint);
    image->SetOverrideSprite(m_DisabledSprite);
  } else if (m_Pressed) {
    image->SetStateTint(m_PressedTint);
    image->SetOverrideSprite(m_PressedSprite);
  } else {
    image->SetStateTint(glm::vec4(1));
    image->SetOverrideSprite({});
  }
}

void Button::OnPointerUp(glm::vec2, bool over) {
  if (over) Click();
}

void Button::Click() {
  // Checked here because code can call Click directly, and the button may have been locked since
  // the press.
  if (!IsInteractable()) return;
  // Counted before the action is raised, so handlers already see the new count.
  ++m_Clicks;
  Log::Message("UI: click on '" + GetObject().Path() + "'");
  ClickAction keep = m_Action;  // a handler may give the button another action
  keep->Emit();
}

}  // namespace eng::ui
