#pragma once
#include <string>

#include "engine/data/Record.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// One kind of permanent bonus the player may pick after a repaired step of the spaceship (records of
// data/records/PermaBonuses): the texts and icon of its button, the text shown over the astronaut
// once the choice closes, whether it may be offered now and what taking it changes for the rest of
// the game. The listeners of BonusManager::onPermaBonusActivated compare `m_BonusKey`.
class PermaBonusData : public eng::Record {
 public:
  std::string m_BonusKey;
  std::string m_Title;
  std::string m_Desc;
  std::string m_Icon;
  std::string m_PlayerChoosenText;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_BonusKey", &PermaBonusData::m_BonusKey);
    f("m_Title", &PermaBonusData::m_Title);
    f("m_Desc", &PermaBonusData::m_Desc);
    f("m_Icon", &PermaBonusData::m_Icon);
    f("m_PlayerChoosenText", &PermaBonusData::m_PlayerChoosenText);
  }

  // The kind may be offered now.
  virtual bool CanAppear() const = 0;
  // Takes the bonus: the saved value it owns changes for good.
  virtual void Apply() const = 0;
};

}  // namespace game
