/*
 * Keeps the values set on a material apart from the defaults in its shader's description. A setter
 * stores its value and raises the version; a getter looks among the stored values first and falls
 * back to the shader. Both use one check of name and kind, which warns but does not stop a store.
 * Without a known shader there are no defaults, and unset parameters read as zero or null.
 */
#include "engine/render/Material.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/render/ShaderCatalog.h"

namespace eng {

namespace {
// Atomic, so materials made on several threads at once still get different ids.
std::atomic<std::uint64_t> g_NextMaterialId{1};
const char* KindName(ParamKind k) {
  switch (k) {
    case ParamKind::Float: return "float";
    case ParamKind::Color: return "colour";
    case ParamKind::Vector: return "vector";
    case ParamKind::Texture: return "texture";
  }
  return "?";
}
}  // namespace

Material::Material(std::string shader, std::string name) : m_Name(std::move(name)), m_Id(g_NextMaterialId++) {
  SetShader(std::move(shader));
}

// Stored values stay when the shader changes, so a value set under the old shader is still
// returned under the new one.
void Material::SetShader(std::string shader) {
  m_Shader = std::move(shader);
  m_Info = ShaderCatalog::Find(m_Shader);
  if (!m_Info) Log::Warning("Material '" + m_Name + "': unknown shader '" + m_Shader + "', drawn as a placeholder");
  ++m_Version;
}

bool Material::Check(std::string_view name, int kind) const {
  const ShaderParam* p = m_Info ? m_Info->Find(name) : nullptr;
  if (p && static_cast<int>(p->kind) == kind) return true;
  // An unknown shader was already reported by SetShader, so its parameters raise no further
  // warnings. Warnings are remembered by name alone, so a second mismatch on the same name stays
  // silent whatever its kind.
  if (m_Info && !m_Warned[std::string(name)]) {
    m_Warned[std::string(name)] = true;
    if (p)
      Log::Warning("Material '" + m_Name + "': parameter '" + std::string(name) + "' of shader '" + m_Shader + "' is a " +
                   KindName(p->kind) + ", not a " + KindName(static_cast<ParamKind>(kind)));
    else
      Log::Warning("Material '" + m_Name + "': shader '" + m_Shader + "' has no parameter '" + std::string(name) + "'");
  }
  return false;
}

void Material::SetFloat(std::string_view name, float value) {
  // The result is not used: the value is stored even when the shader lacks the name, and GetFloat
  // then returns it.
  Check(name, int(ParamKind::Float));
  m_Values[std::string(name)].value = glm::vec4(value, 0, 0, 0);
  ++m_Version;
}

void Material::SetColor(std::string_view name, const glm::vec4& value) {
  Check(name, int(ParamKind::Color));
  m_Values[std::string(name)].value = value;
  ++m_Version;
}

void Material::SetVector(std::string_view name, const glm::vec4& value) {
  Check(name, int(ParamKind::Vector));
  m_Values[std::string(name)].value = value;
  ++m_Version;
}

void Material::SetTexture(std::string_view name, TexturePtr texture) {
  Check(name, int(ParamKind::Texture));
  m_Values[std::string(name)].texture = std::move(texture);
  ++m_Version;
}

void Material::SetMainTextureOffset(const glm::vec2& offset) {
  m_MainOffset = offset;
  ++m_Version;
}

bool Material::HasParameter(std::string_view name) const { return m_Info && m_Info->Find(name); }

float Material::GetFloat(std::string_view name) const {
  if (auto it = m_Values.find(name); it != m_Values.end()) return it->second.value.x;
  if (!Check(name, int(ParamKind::Float))) return 0;
  // Check has just found this name with the right kind, so neither m_Info nor the result of Find
  // is null here.
  return m_Info->Find(name)->defaultValue.x;
}

glm::vec4 Material::GetColor(std::string_view name) const {
  if (auto it = m_Values.find(name); it != m_Values.end()) return it->second.value;
  if (!Check(name, int(ParamKind::Color))) return glm::vec4(0);
  return m_Info->Find(name)->defaultValue;
}

glm::vec4 Material::GetVector(std::string_view name) const {
  if (auto it = m_Values.find(name); it != m_Values.end()) return it->second.value;
  if (!Check(name, int(ParamKind::Vector))) return glm::vec4(0);
  return m_Info->Find(name)->defaultValue;
}

TexturePtr Material::GetTexture(std::string_view name) const {
  if (auto it = m_Values.find(name); it != m_Values.end()) return it->second.texture;
  Check(name, int(ParamKind::Texture));
  return nullptr;
}

std::shared_ptr<Material> Material::Clone() const {
  // The constructor gives the copy its own id and looks the shader up again; the record of
  // warnings already given is not carried over.
  auto copy = std::make_shared<Material>(m_Shader, m_Name + " (Instance)");
  copy->m_Values = m_Values;
  copy->m_MainOffset = m_MainOffset;
  return copy;
}

}  // namespace eng
