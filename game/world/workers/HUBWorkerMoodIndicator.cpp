/*
 * Fills, shows and hides the mood bubble, with FollowCamera doing the placement. OnCreate records
 * the object's own scale for later zoom changes, and OnBegin hides the bubble until SetMood fills
 * it and switches it on. HideMood leaves the label alone, so GetText still returns the last text
 * while IsShown is false.
 */
#include "game/world/workers/HUBWorkerMoodIndicator.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace game {

ENG_COMPONENT(HUBWorkerMoodIndicator);

void HUBWorkerMoodIndicator::BindFields(eng::Fields<HUBWorkerMoodIndicator>& f) {
  FollowCamera::BindFields(f);
  f("m_Mood", &HUBWorkerMoodIndicator::m_Mood);
  f("m_MoodText", &HUBWorkerMoodIndicator::m_MoodText);
  f("m_MoodIcon", &HUBWorkerMoodIndicator::m_MoodIcon);
  f("m_CamLocalPos", &HUBWorkerMoodIndicator::m_CamLocalPos);
  f("m_CamOffsets", &HUBWorkerMoodIndicator::m_CamOffsets);
}

void HUBWorkerMoodIndicator::OnCreate() {
  FollowCamera::OnCreate();
  m_BaseScale = GetTransform().LocalScale();
  Init(m_CamLocalPos, m_CamOffsets);
}

void HUBWorkerMoodIndicator::OnBegin() {
  FollowCamera::OnBegin();
  HideMood();
}

void HUBWorkerMoodIndicator::OnCameraZoomFactorChanged(float _ZoomFactor) {
  FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
  // Multiplying the recorded scale rather than the current one keeps zoom changes from piling up:
  // with a base of 2, factors 1.5 and then 1 give 3 and then 2 again.
  GetTransform().SetLocalScale(m_BaseScale * _ZoomFactor);
}

void HUBWorkerMoodIndicator::SetMood(const std::string& _Text, const std::string& _Icon) {
  if (eng::ui::Label* text = m_MoodText.Get()) text->SetText(_Text);
  // An empty name keeps the sprite of the previous mood.
  if (eng::ui::UiImage* icon = m_MoodIcon.Get(); icon && !_Icon.empty()) icon->SetSprite(_Icon);
  if (eng::Object* mood = m_Mood.Get()) mood->SetActive(true);
}

void HUBWorkerMoodIndicator::HideMood() {
  if (eng::Object* mood = m_Mood.Get()) mood->SetActive(false);
}

bool HUBWorkerMoodIndicator::IsShown() const {
  const eng::Object* mood = m_Mood.Get();
  return mood && mood->ActiveSelf();
}

std::string HUBWorkerMoodIndicator::GetText() const {
  const eng::ui::Label* text = m_MoodText.Get();
  return text ? text->GetText() : std::string();
}

}  // namespace game
