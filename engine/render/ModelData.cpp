/*
 * Connects model records to the data layer and turns their parts into the primitives a mesh
 * builder takes. A check registered at start-up goes through the models and reports bad colours
 * with file and path; Primitives converts the parts one for one when a mesh is built. Both resolve
 * a colour the same way: through the model's palette when it has one, otherwise as hex text alone.
 */
#include "engine/render/ModelData.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/data/DataCheck.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Fields.h"
#include "engine/render/MaterialData.h"
#include "engine/render/PaletteData.h"

namespace eng {

ENG_ENUM_NAMES(PrimitiveShape, "box", "cylinder", "cone", "sphere", "capsule", "disc", "torus", "ribbon");

void ModelPart::BindFields(Fields<ModelPart>& f) {
  f("m_Shape", &ModelPart::m_Shape);
  f("m_Size", &ModelPart::m_Size).Range(0, 1000);
  f("m_Position", &ModelPart::m_Position).Range(-1000, 1000);
  f("m_Rotation", &ModelPart::m_Rotation);
  f("m_Color", &ModelPart::m_Color);
  f("m_Segments", &ModelPart::m_Segments).Range(0, 64);
  f("m_Taper", &ModelPart::m_Taper).Range(0, 4);
  f("m_Open", &ModelPart::m_Open);
  f("m_Thickness", &ModelPart::m_Thickness).Range(0.01, 1);
  f("m_Width", &ModelPart::m_Width).Range(0, 1000);
  f("m_Points", &ModelPart::m_Points);
  f("m_Slot", &ModelPart::m_Slot).Range(0, 7);
  // -1, the default of a part, is allowed beside the target indices 0 to 15.
  f("m_MorphTarget", &ModelPart::m_MorphTarget).Range(-1, 15);
  f("m_MorphOffset", &ModelPart::m_MorphOffset);
  f("m_MorphScale", &ModelPart::m_MorphScale);
}
ENG_STRUCT(ModelPart);

void ModelData::BindFields(Fields<ModelData>& f) {
  f("m_Palette", &ModelData::m_Palette);
  f("m_Material", &ModelData::m_Material);
  f("m_Parts", &ModelData::m_Parts);
  f("m_Stacked", &ModelData::m_Stacked);
}
ENG_RECORD(ModelData);

namespace {

// Every part's colour names a colour of the model's palette (or is "#RRGGBB"): a name that
// resolves to nothing would draw the part in the warning magenta.
void CheckModelColours(const DataLibrary& library, DataErrors& errors) {
  // The ids cover records of other types too, so an id that is not a model is skipped.
  for (const std::string& id : library.RecordIds()) {
    const auto* model = library.Find<ModelData>(id);
    if (!model) continue;
    for (std::size_t i = 0; i < model->m_Parts.size(); ++i) {
      const std::string& colour = model->m_Parts[i].m_Color;
      if (model->m_Palette ? model->m_Palette->Resolve(colour) : PaletteData::ParseHex(colour)) continue;
      errors.Add(library.RecordFile(id), "/m_Parts/" + std::to_string(i) + "/m_Color",
                 "unknown colour '" + colour + "'" +
                     (model->m_Palette ? " in palette '" + model->m_Palette->Id() + "'" : std::string(" (no palette: expected \"#RRGGBB\")")));
    }
  }
}

// Constructing this object registers the check during static initialisation; nothing here calls it
// directly.
const DataCheck::Registration s_CheckModelColours("model colours", CheckModelColours);

}  // namespace

std::vector<PrimitiveDesc> ModelData::Primitives() const {
  std::vector<PrimitiveDesc> out;
  for (const ModelPart& part : m_Parts) {
    PrimitiveDesc p;
    p.shape = part.m_Shape;
    // Negative sizes are raised to zero axis by axis: (-1, 2, 3) becomes (0, 2, 3).
    p.size = glm::max(part.m_Size, glm::vec3(0));
    // The matrix on the right applies first: the part turns about its own origin and is then
    // moved. Swapped, the rotation would swing the part around the model's origin.
    p.placement = glm::translate(glm::mat4(1), part.m_Position) * glm::mat4_cast(QuatFromEuler(part.m_Rotation));
    std::optional<glm::vec4> c = m_Palette ? m_Palette->Resolve(part.m_Color) : PaletteData::ParseHex(part.m_Color);
    if (!c) {
      Log::Warning("Model '" + Id() + "': unknown colour '" + part.m_Color + "'" + (m_Palette ? " in palette '" + m_Palette->Id() + "'" : ""));
      c = glm::vec4(1, 0, 1, 1);
    }
    p.color = *c;
    p.segments = part.m_Segments;
    p.taper = part.m_Taper;
    p.open = part.m_Open;
    p.thickness = part.m_Thickness;
    p.width = part.m_Width;
    p.points = part.m_Points;
    p.slot = part.m_Slot;
    p.morphTarget = part.m_MorphTarget;
    p.morphOffset = part.m_MorphOffset;
    p.morphScale = part.m_MorphScale;
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace eng
