#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace eng {

// The kinds of named material parameters.
enum class ParamKind { Float, Color, Vector, Texture };

// What a shader takes: its parameter names, kinds and defaults. The CPU side (materials, data
// checks, warnings for unknown names) and the GL programs both read this one table.
struct ShaderParam {
  std::string name;
  ParamKind kind;
  glm::vec4 defaultValue;
};

// How a transparent shader's colour meets what is already drawn: blended by its alpha, or the
// larger of the two per channel (masks drawn from overlapping soft shapes, in any order).
enum class BlendMode { Alpha, Max };

struct ShaderInfo {
  std::string name;
  std::vector<ShaderParam> params;
  bool transparent = false;
  BlendMode blend = BlendMode::Alpha;
  const ShaderParam* Find(std::string_view param) const;
};

class ShaderCatalog {
 public:
  // nullptr when no shader has that name.
  static const ShaderInfo* Find(std::string_view name);
  static const std::vector<ShaderInfo>& All();
};

}  // namespace eng
