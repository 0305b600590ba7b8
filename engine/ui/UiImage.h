#pragma once
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {
class Material;
}

namespace eng::ui {

struct Sprite;

enum class ImageType { Simple, Sliced };
enum class FillMethod { None, Horizontal, Vertical, Radial };

// A picture from the sprite library, tinted by its colour: stretched over its rectangle (or kept
// in proportion), sliced into nine so rounded panels keep their corners at any size, and filled
// part way (horizontally, vertically or radially, from the left, bottom or top, clockwise by
// default) for bars and timers. An image may have its own material whose texture offset scrolls
// the picture inside the rectangle (repeating), for moving background motifs.
class UiImage : public Graphic {
 public:
  static void BindFields(Fields<UiImage>& f);

  void Build(UiBatch& batch, const DrawContext& context) override;

  void SetSprite(std::string name) { m_Sprite = std::move(name); }
  const std::string& GetSprite() const { return m_Sprite; }
  void SetFillAmount(float amount);
  float FillAmount() const { return m_FillAmount; }
  // A control shows another sprite for a state (pressed, disabled); empty shows m_Sprite.
  void SetOverrideSprite(std::string name) { m_OverrideSprite = std::move(name); }
  // The image's own material, made on first use; its main texture offset scrolls the picture.
  Material& OwnMaterial();
  bool HasOwnMaterial() const { return m_Material != nullptr; }

  std::string m_Sprite;
  ImageType m_Type = ImageType::Simple;
  float m_SliceScale = 1;  // canvas units per sprite pixel for the slice borders
  bool m_PreserveAspect = false;
  FillMethod m_FillMethod = FillMethod::None;
  float m_FillAmount = 1;
  int m_FillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 top, 1 right, 2 bottom, 3 left
  bool m_FillClockwise = true;
  glm::vec2 m_Tiling{1};  // with an own material: repeats across the rectangle

 private:
  const Sprite& CurrentSprite() const;
  std::string m_OverrideSprite;
  std::shared_ptr<Material> m_Material;
};

}  // namespace eng::ui
