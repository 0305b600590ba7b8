/*
 * Steps a UI image through a list of sprites, giving each an equal share of the duration. Every
 * activation rewinds to the first frame.
 */
#include "game/framework/feedback/effects/UISpriteAnim.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiImage.h"

namespace game {

ENG_COMPONENT(UISpriteAnim);

void UISpriteAnim::BindFields(eng::Fields<UISpriteAnim>& f) {
  f("m_Image", &UISpriteAnim::m_Image);
  f("m_Frames", &UISpriteAnim::m_Frames);
  f("m_Duration", &UISpriteAnim::m_Duration).Range(0, 600);
  f("m_Loop", &UISpriteAnim::m_Loop);
}

void UISpriteAnim::OnActivate() {
  if (!m_Image) m_Image.Reset(GetObject().GetComponent<eng::ui::UiImage>());
  m_FrameIndex = 0;
  m_FrameTime = 0;
  // Four frames over 1 second get 0.25 each; an empty list must not reach the division.
  m_TimeByFrame = m_Frames.empty() ? 0 : m_Duration / static_cast<float>(m_Frames.size());
  ShowFrame();
}

void UISpriteAnim::ShowFrame() {
  if (m_Frames.empty()) return;
  if (eng::ui::UiImage* image = m_Image.Get()) image->SetSprite(m_Frames[static_cast<std::size_t>(m_FrameIndex)]);
}

void UISpriteAnim::OnTick() {
  if (m_Frames.empty()) return;
  // Moves on by at most one frame per tick and drops the leftover time, so a slow tick delays the
  // animation instead of skipping sprites. Without looping, the last sprite simply stays.
  if (m_FrameTime > m_TimeByFrame) {
    if (m_FrameIndex + 1 < static_cast<int>(m_Frames.size())) {
      ++m_FrameIndex;
      m_FrameTime = 0;
      ShowFrame();
    } else if (m_Loop) {
      m_FrameIndex = 0;
      m_FrameTime = 0;
      ShowFrame();
    }
  }
  m_FrameTime += GetTime().Delta();
}

}  // namespace game
