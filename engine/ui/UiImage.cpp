/*
 * Turns a picture element into quads or a triangle fan in the interface batch. Build takes the
 * rectangle of the last layout and goes one of three ways: a repeating quad for an image with its
 * own material, a fan for a partial radial fill, or a list of pieces that a horizontal or vertical
 * fill cuts. The first two return early, so slicing does not reach them.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiBatch.h"
#include "engine/ui/UiRect.h"

#include "engine/data/Fields.h"

namespace eng::ui {

ENG_ENUM_NAMES(ImageType, "simple", "sliced");
ENG_ENUM_NAMES(FillMethod, "none", "horizontal", "vertical", "radial");

void UiImage::BindFields(Fields<UiImage>& f) {
  Graphic::BindFields(f);
  f("m_Sprite", &UiImage::m_Sprite);
  f("m_Type", &UiImage::m_Type);
  f("m_SliceScale", &UiImage::m_SliceScale).Range(0.01, 100);
  f("m_PreserveAspect", &UiImage::m_PreserveAspect);
  f("m_FillMethod", &UiImage::m_FillMethod);
  f("m_FillAmount", &UiImage::m_FillAmount).Range(0, 1);
  f("m_FillOrigin", &UiImage::m_FillOrigin).Range(0, 3);
  f("m_FillClockwise", &UiImage::m_FillClockwise);
  f("m_Tiling", &UiImage::m_Tiling);
}
ENG_COMPONENT(UiImage);

namespace {

// uv packs min in x, y and max in z, w, so uv[axis] and uv[axis + 2] are the two ends along one
// axis.
struct Piece {
  glm::vec2 min, max;
  glm::vec4 uv;
};

// Cuts a piece to [lo, hi] along one axis, with its texture coordinates in proportion.
bool Clip(Piece& p, int axis, float lo, float hi) {
  float a = p.min[axis], b = p.max[axis];
  float na = std::max(a, lo), nb = std::min(b, hi);
  if (nb <= na) return false;
  float ua = p.uv[axis], ub = p.uv[axis + 2];
  // A piece from 0 to 100 with coordinates 0 to 1, cut to [0, 25], keeps 0 to 0.25. Past the
  // return above b is greater than a, so the divisor is not zero.
  p.uv[axis] = ua + (ub - ua) * (na - a) / (b - a);
  p.uv[axis + 2] = ua + (ub - ua) * (nb - a) / (b - a);
  p.min[axis] = na;
  p.max[axis] = nb;
  return true;
}

// The ray from the centre leaves through whichever side it meets first, hence the smaller
// distance. A side nearly parallel to the ray counts as very far: half (50, 20) at angle 0 gives
// 50.
glm::vec2 OnRect(glm::vec2 c, glm::vec2 half, float angle) {
  glm::vec2 d(std::cos(angle), std::sin(angle));
  float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
  float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
  return c + d * std::min(tx, ty);
}

}  // namespace

// std::clamp lets NaN through, so a non-finite amount, infinity included, is turned into 0 first.
void UiImage::SetFillAmount(float amount) { m_FillAmount = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f; }

Material& UiImage::OwnMaterial() {
  if (!m_Material) m_Material = std::make_shared<Material>("Unlit", GetObject().Name() + " (Image)");
  return *m_Material;
}

const Sprite& UiImage::CurrentSprite() const {
  return SpriteLibrary::Shared().Get(m_OverrideSprite.empty() ? m_Sprite : m_OverrideSprite);
}

void UiImage::Build(UiBatch& batch, const DrawContext& ctx) {
  UiRect* rect = Rect();
  if (!rect) return;
  const Sprite& sprite = CurrentSprite();
  glm::vec2 mn = rect->LocalMin(), mx = rect->LocalMax();
  const glm::vec4 color = DrawColor(ctx.alpha);
  if (color.w <= 0.001f) return;
  const float fill = m_FillMethod == FillMethod::None ? 1.f : std::clamp(m_FillAmount, 0.f, 1.f);
  if (fill <= 0) return;

  if (m_PreserveAspect && sprite.size.x > 0 && sprite.size.y > 0) {
    glm::vec2 size = mx - mn;
    // A 64 by 32 sprite in a 100 by 100 rectangle gets s = min(1.5625, 3.125) and is drawn 100 by
    // 50, centred.
    float s = std::min(size.x / sprite.size.x, size.y / sprite.size.y);
    glm::vec2 fit = sprite.size * s, c = (mn + mx) * 0.5f;
    mn = c - fit * 0.5f;
    mx = c + fit * 0.5f;
  }

  if (m_Material) {
    // Repeat the picture inside the rectangle, shifted by the material's offset.
    glm::vec2 off = m_Material->MainTextureOffset();
    // Unlike sprite.uv, wrap holds a corner and an extent. The quad's own coordinates count
    // repeats: a tiling of 2 runs them from off to off + 2.
    glm::vec4 wrap(sprite.uv.x, sprite.uv.y, sprite.uv.z - sprite.uv.x, sprite.uv.w - sprite.uv.y);
    batch.Quad(mn, mx, glm::vec4(off, off + m_Tiling), color, sprite.page, wrap);
    return;
  }

  if (m_FillMethod == FillMethod::Radial && fill < 1) {
    const glm::vec2 c = (mn + mx) * 0.5f, half = (mx - mn) * 0.5f;
    const float pi = 3.14159265f;
    const float start = pi / 2 - float(m_FillOrigin) * pi / 2;  // top, right, bottom, left
    const float sweep = (m_FillClockwise ? -1.f : 1.f) * fill * 2 * pi;
    std::vector<float> angles{start};
    // The rectangle's corners inside the sweep keep the outline exact.
    std::vector<float> corners;
    for (glm::vec2 k : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) corners.push_back(std::atan2(k.y * half.y, k.x * half.x));
    std::vector<float> inside;
    for (float a : corners)
      for (int turn = -2; turn <= 2; ++turn) {
        float t = a + float(turn) * 2 * pi;
        // rel is the fraction of the sweep at which a corner lies, positive in both directions, so
        // one sort serves both. atan2 covers a single turn and the sweep can leave it, hence the
        // extra turns. Half a square clockwise from the top meets corners at 0.25 and 0.75.
        float rel = (t - start) / sweep;
        if (rel > 0 && rel < 1) inside.push_back(rel);
      }
    std::sort(inside.begin(), inside.end());
    for (float rel : inside) angles.push_back(start + rel * sweep);
    angles.push_back(start + sweep);
    std::vector<glm::vec2> pts{c}, uvs;
    for (float a : angles) pts.push_back(OnRect(c, half, a));
    for (glm::vec2 p : pts) {
      glm::vec2 t = (p - mn) / glm::max(mx - mn, glm::vec2(1e-6f));
      uvs.push_back({sprite.uv.x + (sprite.uv.z - sprite.uv.x) * t.x, sprite.uv.y + (sprite.uv.w - sprite.uv.y) * t.y});
    }
    batch.Fan(pts, uvs, color, sprite.page);
    return;
  }

  std::vector<Piece> pieces;
  if (m_Type == ImageType::Sliced && sprite.border != glm::vec4(0)) {
    glm::vec2 size = mx - mn;
    glm::vec4 b = sprite.border * m_SliceScale;  // l, b, r, t
    // Borders never overlap: shrink them in proportion on a small rectangle.
    float kx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.f;
    float ky = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.f;
    // Borders of 20 and 20 on a width of 30 give kx = 0.75: 15 each, and the middle column
    // vanishes.
    b.x *= kx, b.z *= kx, b.y *= ky, b.w *= ky;
    const glm::vec2 texel((sprite.uv.z - sprite.uv.x) / sprite.size.x, (sprite.uv.w - sprite.uv.y) / sprite.size.y);
    const float xs[4] = {mn.x, mn.x + b.x, mx.x - b.z, mx.x};
    const float ys[4] = {mn.y, mn.y + b.y, mx.y - b.w, mx.y};
    // The texture cuts use the unscaled border, so a corner shows its whole artwork however small
    // it is drawn.
    const float us[4] = {sprite.uv.x, sprite.uv.x + sprite.border.x * texel.x, sprite.uv.z - sprite.border.z * texel.x, sprite.uv.z};
    const float vs[4] = {sprite.uv.y, sprite.uv.y + sprite.border.y * texel.y, sprite.uv.w - sprite.border.w * texel.y, sprite.uv.w};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
          pieces.push_back({{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]}});
  } else {
    pieces.push_back({mn, mx, sprite.uv});
  }
  if (fill < 1 && (m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical)) {
    const int axis = m_FillMethod == FillMethod::Horizontal ? 0 : 1;
    const float len = mx[axis] - mn[axis];
    // Origin 1 fills from the right or top: a width of 200 at 0.25 keeps the last 50. Pieces are
    // cut, not squeezed, so borders keep their shape as a bar grows.
    const float lo = m_FillOrigin == 1 ? mx[axis] - len * fill : mn[axis];
    const float hi = m_FillOrigin == 1 ? mx[axis] : mn[axis] + len * fill;
    std::vector<Piece> kept;
    for (Piece p : pieces)
      if (Clip(p, axis, lo, hi)) kept.push_back(p);
    pieces.swap(kept);
  }
  for (const Piece& p : pieces) batch.Quad(p.min, p.max, p.uv, color, sprite.page);
}

}  // namespace eng::ui
