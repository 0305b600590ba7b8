/*
 * Builds the list of remote values on the first call to All(); defaults are stored then, while
 * current values are looked up at each read().
 */
#include "game/framework/DVR.h"

namespace game {

const std::vector<DVR::Entry>& DVR::All() {
#define OUTPOST_DVR_ENTRY(prefix, Type, NAME, defaultValue)                          \
  Entry{NAME.Key(), NAME.Name(), std::variant<bool, int, double>(NAME.Default()), \
        []() -> std::variant<bool, int, double> { return NAME.Get(); }},
  static const std::vector<Entry> entries{OUTPOST_DVR_VALUES(OUTPOST_DVR_ENTRY)};
#undef OUTPOST_DVR_ENTRY
  return entries;
}

}  // namespace game
