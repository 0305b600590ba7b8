#include "engine/render/ShaderCatalog.h"

namespace eng {

const ShaderParam* ShaderInfo::Find(std::string_view param) const {
  for (const auto& p : params)
    if (p.name == param) return &p;
  return nullptr;
}

const std::vector<ShaderInfo>& ShaderCatalog::All() {
  using K = ParamKind;
  static const glm::vec4 white(1), black(0, 0, 0, 1), zero(0), one(1, 0, 0, 0);
  static const std::vector<ShaderInfo> shaders = {
      // The low-poly look: vertex colours times the main colour and texture, soft light, fog.
      // "_ColorCutoff" is how much of the model, from the bottom up, shows its living colours;
      // above it the model is drawn in "_CutoffColor" (a revival sweeping up a dead structure).
      {"Lit",
       {{"_Color", K::Color, white},
        {"_MainTex", K::Texture, white},
        {"_EmissionColor", K::Color, black},
        {"_ColorCutoff", K::Float, one},
        {"_CutoffColor", K::Color, glm::vec4(0.55f, 0.55f, 0.6f, 1)}}},
      {"Unlit", {{"_Color", K::Color, white}, {"_MainTex", K::Texture, white}}},
      // Water: lit, with slow moving glints and a lighter rim where it meets the shore.
      {"Water", {{"_Color", K::Color, glm::vec4(0.2f, 0.6f, 0.85f, 1)}, {"_EmissionColor", K::Color, black}}, false},
      // A planet on the map: two looks blended by "_TexLerp".
      {"Planet",
       {{"_Color", K::Color, white},
        {"_InactiveTex", K::Texture, white},
        {"_ActiveTex", K::Texture, white},
        {"_TexLerp", K::Float, zero},
        {"_EmissionColor", K::Color, black}}},
      // A filled disc with a soft border ring, drawn in world space around "_Center": the shapes
      // of a mask. Overlapping discs keep the larger value per channel, whatever their order.
      {"Circle",
       {{"_Color", K::Color, white},
        {"_FillColor", K::Color, white},
        {"_Center", K::Vector, zero},
        {"_Radius", K::Float, one},
        {"_Thickness", K::Float, glm::vec4(0.2f, 0, 0, 0)}},
       true,
       BlendMode::Max},
      // The see-through wall along a bubble's border: "_Color" at the foot, fading out towards
      // the top, with a slow shimmer of "_GlowColor" running along it.
      {"BubbleWall",
       {{"_Color", K::Color, glm::vec4(0.55f, 0.85f, 1, 0.55f)},
        {"_GlowColor", K::Color, glm::vec4(0.85f, 0.97f, 1, 0.35f)}},
       true},
      {"Transparent", {{"_Color", K::Color, white}, {"_MainTex", K::Texture, white}}, true},
      {"Particle", {{"_Color", K::Color, white}}, true},
      {"Line", {{"_Color", K::Color, white}}, true},
  };
  return shaders;
}

const ShaderInfo* ShaderCatalog::Find(std::string_view name) {
  for (const auto& s : All())
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace eng
