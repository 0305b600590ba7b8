/*
 * Ties the members of the material record and its two parameter structs to field names, so they
 * can be reached by name as data. Colours and vectors share one element type and are told apart by
 * the list that holds them.
 */
#include "engine/render/MaterialData.h"

#include "engine/data/Fields.h"

namespace eng {

void MaterialFloat::BindFields(Fields<MaterialFloat>& f) {
  f("m_Name", &MaterialFloat::m_Name);
  f("m_Value", &MaterialFloat::m_Value);
}
ENG_STRUCT(MaterialFloat);

void MaterialVector::BindFields(Fields<MaterialVector>& f) {
  f("m_Name", &MaterialVector::m_Name);
  f("m_Value", &MaterialVector::m_Value);
}
ENG_STRUCT(MaterialVector);

void MaterialData::BindFields(Fields<MaterialData>& f) {
  f("m_Shader", &MaterialData::m_Shader);
  f("m_Color", &MaterialData::m_Color);
  f("m_EmissionColor", &MaterialData::m_EmissionColor);
  f("m_MainTextureOffset", &MaterialData::m_MainTextureOffset);
  f("m_Floats", &MaterialData::m_Floats);
  f("m_Colors", &MaterialData::m_Colors);
  f("m_Vectors", &MaterialData::m_Vectors);
}
ENG_RECORD(MaterialData);

}  // namespace eng
