#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/data/Record.h"
#include "engine/render/MeshBuilder.h"

namespace eng {

template <class C>
class Fields;
class MaterialData;
class PaletteData;

// One primitive of a model in data. m_Color is a colour name of the model's palette or "#RRGGBB".
struct ModelPart {
  PrimitiveShape m_Shape = PrimitiveShape::Box;
  glm::vec3 m_Size{1};
  glm::vec3 m_Position{0};
  glm::vec3 m_Rotation{0};  // Euler degrees
  std::string m_Color = "#ffffff";
  int m_Segments = 0;
  float m_Taper = 1;
  bool m_Open = false;
  float m_Thickness = 0.3f;
  float m_Width = 0.2f;
  std::vector<glm::vec3> m_Points;
  int m_Slot = 0;
  int m_MorphTarget = -1;
  glm::vec3 m_MorphOffset{0};
  glm::vec3 m_MorphScale{1};

  static void BindFields(Fields<ModelPart>& f);
};

// A low-poly model (data/records/Models/<id>.json): primitives with palette colours, built once into
// a mesh that every renderer showing the model shares, and the material it is drawn with.
class ModelData : public Record {
 public:
  // The parts as the mesh builder takes them; a colour the palette does not know logs a warning
  // naming the model and the colour, and shows magenta.
  std::vector<PrimitiveDesc> Primitives() const;

  static void BindFields(Fields<ModelData>& f);

  const PaletteData* m_Palette = nullptr;
  const MaterialData* m_Material = nullptr;
  std::vector<ModelPart> m_Parts;
  // The parts are a landscape of upright solids piled on one another, seen from above: only what
  // can be seen is built (see StackedSolids).
  bool m_Stacked = false;
};

}  // namespace eng
