#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/data/Record.h"

namespace eng {

template <class C>
class Fields;

struct MaterialFloat {
  std::string m_Name;
  float m_Value = 0;
  static void BindFields(Fields<MaterialFloat>& f);
};

struct MaterialVector {
  std::string m_Name;
  glm::vec4 m_Value{0};
  static void BindFields(Fields<MaterialVector>& f);
};

// A designer material (data/records/Materials/<id>.json): a shader by name ("Lit", "Unlit",
// "Water", "Planet", "Circle", "Transparent"), its main colour and emission, and any other named
// parameters. Renderers share the material built from it until they ask for their own instance.
class MaterialData : public Record {
 public:
  static void BindFields(Fields<MaterialData>& f);

  std::string m_Shader = "Lit";
  glm::vec4 m_Color{1};
  glm::vec4 m_EmissionColor{0, 0, 0, 1};
  glm::vec2 m_MainTextureOffset{0};
  std::vector<MaterialFloat> m_Floats;
  std::vector<MaterialVector> m_Colors;
  std::vector<MaterialVector> m_Vectors;
};

}  // namespace eng
