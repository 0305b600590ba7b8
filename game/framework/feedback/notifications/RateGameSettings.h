#pragma once
#include <string>

#include "engine/data/Record.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// The rating request's settings (data/records/Rating/RateGameSettings.json): the game's
// identifier in the store, whose page the rating view opens. When the request shows is the game
// manager's play-time delay.
class RateGameSettings : public eng::Record {
 public:
  static constexpr const char* c_Id = "RateGameSettings";

  std::string m_StoreId;

  static void BindFields(eng::Fields<RateGameSettings>& f);
};

}  // namespace game
