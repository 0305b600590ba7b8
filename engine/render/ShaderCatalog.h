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

struct ShaderInfo {
  std::string name;
  std::vector<ShaderParam> params;
  bool transparent = false;
  const ShaderParam* Find(std::string_view param) const;
};

class ShaderCatalog {
 public:
  // nullptr when no shader has that name.
  static const ShaderInfo* Find(std::string_view name);
  static const std::vector<ShaderInfo>& All();
};

}  // namespace eng
