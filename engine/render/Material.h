#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace eng {

struct ShaderInfo;

// A shader and the values of its named parameters (floats, colours, vectors, textures), plus the
// main colour ("_Color") and the main texture offset. Materials are shared by default: changing a
// shared one changes every renderer that uses it; a renderer's own instance is a Clone().
// Setting or reading a name the shader does not take logs a warning naming it (once per name) and
// is otherwise harmless, so a data typo shows up without a crash.
class Material {
 public:
  explicit Material(std::string shader = "Lit", std::string name = "Material");

  const std::string& Name() const { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }
  const std::string& ShaderName() const { return m_Shader; }
  // An unknown shader logs a warning; the material then draws with the placeholder look.
  void SetShader(std::string shader);
  const ShaderInfo* Shader() const { return m_Info; }
  std::uint64_t Id() const { return m_Id; }
  // Grows on every change.
  std::uint64_t Version() const { return m_Version; }

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetColor(std::string_view name, const glm::vec4& value);
  glm::vec4 GetColor(std::string_view name) const;
  void SetVector(std::string_view name, const glm::vec4& value);
  glm::vec4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, TexturePtr texture);
  TexturePtr GetTexture(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  glm::vec4 Color() const { return GetColor("_Color"); }
  void SetColor(const glm::vec4& value) { SetColor("_Color", value); }
  glm::vec2 MainTextureOffset() const { return m_MainOffset; }
  void SetMainTextureOffset(const glm::vec2& offset);

  // A copy that can change on its own; named "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;

  struct Value {
    glm::vec4 value{0};
    TexturePtr texture;
  };
  // Values set explicitly; parameters never set take the shader's defaults.
  const std::map<std::string, Value, std::less<>>& Values() const { return m_Values; }

 private:
  bool Check(std::string_view name, int kind) const;
  std::string m_Shader;
  std::string m_Name;
  const ShaderInfo* m_Info = nullptr;
  std::uint64_t m_Id;
  std::uint64_t m_Version = 1;
  std::map<std::string, Value, std::less<>> m_Values;
  glm::vec2 m_MainOffset{0};
  mutable std::map<std::string, bool, std::less<>> m_Warned;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace eng
