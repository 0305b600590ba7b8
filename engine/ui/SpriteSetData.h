#pragma once
#include <string>
#include <vector>

#include "engine/data/Record.h"

namespace eng {
template <class C>
class Fields;
}

namespace eng::ui {

// One icon of a sprite set: the name game data uses (a currency's save key, an upgrade's key) and
// the colour emoji that draws it. One code point is drawn (a variation selector is ignored);
// sequences joined into one emoji need text shaping, which the interface does not do.
struct SpriteEmoji {
  std::string m_Name;
  std::string m_Emoji;  // the emoji itself, as text
  static void BindFields(Fields<SpriteEmoji>& f);
};

// A designer record (data/records/Sprites/<id>.json) naming icons; every set is added to the
// sprite library when the interface starts. The built-in shapes need no record.
class SpriteSetData : public Record {
 public:
  static void BindFields(Fields<SpriteSetData>& f);
  std::vector<SpriteEmoji> m_Emoji;
};

}  // namespace eng::ui
