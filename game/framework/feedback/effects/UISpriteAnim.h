#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class C>
class Fields;
}
namespace eng::ui {
class UiImage;
}

namespace game {

// A frame-by-frame picture animation on an image (the mission's check mark): it starts from the
// first frame whenever its object becomes active, and either loops or stays on its last frame.
// Without frames it shows nothing new.
class UISpriteAnim : public eng::Component {
 public:
  eng::Ref<eng::ui::UiImage> m_Image;
  std::vector<std::string> m_Frames;
  float m_Duration = 1;
  bool m_Loop = false;

  static void BindFields(eng::Fields<UISpriteAnim>& f);

  int GetFrameIndex() const { return m_FrameIndex; }

 protected:
  void OnActivate() override;
  void OnTick() override;

 private:
  void ShowFrame();

  int m_FrameIndex = 0;
  float m_FrameTime = 0;
  float m_TimeByFrame = 0;
};

}  // namespace game
