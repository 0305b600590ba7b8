/*
 * Registers the members of a sprite set and its icons under string names for the engine's field
 * binding.
 */
#include "engine/ui/SpriteSetData.h"

#include "engine/data/Fields.h"

namespace eng::ui {

void SpriteEmoji::BindFields(Fields<SpriteEmoji>& f) {
  f("m_Name", &SpriteEmoji::m_Name);
  f("m_Emoji", &SpriteEmoji::m_Emoji);
}
ENG_STRUCT(SpriteEmoji);

void SpriteSetData::BindFields(Fields<SpriteSetData>& f) { f("m_Emoji", &SpriteSetData::m_Emoji); }
ENG_RECORD(SpriteSetData);

}  // namespace eng::ui
