#pragma once
#include <string>

#include "engine/data/Record.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// The rating request's settings (data/records/Rating/RateGameSettings.json): the game's
// identifier in the store and how many qualifying events the player should have seen first.
class RateGameSettings : public eng::Record {
 public:
  static constexpr const char* c_Id = "RateGameSettings";

  std::string m_StoreId;
  int m_MinCustomEvents = 0;

  static void BindFields(eng::Fields<RateGameSettings>& f);
};

}  // namespace game
