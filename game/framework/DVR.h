/*
 * Declares the game's remote tuning values from one macro table, so that a key, its type and its
 * default stand together in a single row. OUTPOST_DVR_VALUES takes the name of another macro and
 * applies it to each row. The class DVR expands the table into typed static constants, and DVR.cpp
 * expands it again into the run-time list returned by All(), so a new row reaches both without
 * further edits. Game code reads the constants directly, while tools walk the list and call an
 * entry's read function.
 */
#pragma once
#include <string_view>
#include <variant>
#include <vector>

#include "game/framework/RemoteValue.h"

namespace game {

// Every remote tuning value of the game, once: (key prefix, type, name, built-in default). The key
// is the prefix followed by the name. The W1_ values hold the remote service's spelling
// "MUTLIPLIER" on purpose: the remote keys are published with it.
#define OUTPOST_DVR_VALUES(X)                                                 \
  /* Economy and structures */                                               \
  X("F_", double, RESSOURCE_NEED_MULTIPLIER_ROUNDED, 1.2)                    \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_CENTERBUBBLE, 1.2)            \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_EASTCLOSEBUBBLE, 0.5)         \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_WESTCLOSEBUBBLE, 1.2)         \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_NORTHCLOSEBUBBLE, 1.2)        \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHCLOSEBUBBLE, 1.2)        \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_NORTHEASTBUBBLE, 1.2)         \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_NORTHWESTBUBBLE, 1.2)         \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHEASTBUBBLE, 1.2)         \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHWESTBUBBLE, 1.2)         \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_EASTFARBUBBLE, 1.2)           \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_WESTFARBUBBLE, 1.2)           \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_NORTHFARBUBBLE, 1.2)          \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHFARBUBBLE, 1.2)          \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_EASTBRIDGE, 1.2)              \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHBRIDGE, 1.2)             \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_NORTHCLOSEBRIDGE, 1.2)        \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_WESTCLOSEBRIDGE, 1.2)         \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_NORTHEASTBRIDGE, 1.2)         \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_FARNORTHBRIDGE, 1.2)          \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_FARWESTBRIDGE, 1.2)           \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHBARRICADE, 1.2)          \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHEASTBARRICADE, 1.2)      \
  X("F_", double, W1_RESSOURCE_NEED_MUTLIPLIER_SPACESHIP, 1.2)               \
  X("I_", int, RV_CHESTDIAMOND_REWARD_AMOUNT, 100)                           \
  X("I_", int, RV_CHESTWOOD_REWARD_AMOUNT, 100)                              \
  X("I_", int, RV_CHESTGOLD_REWARD_AMOUNT, 50)                               \
  X("B_", bool, NO_METAL_NO_ENNEMIS, false)                                  \
  X("B_", bool, LINEAR_PROGRESSION_ON_OFF, false)                            \
  X("B_", bool, OFFLINE_TIMER_BUBBLES_P1, false)                             \
  X("B_", bool, OFFLINE_TIMER_BUBBLES_P2, false)                             \
  /* Missions and tutorial */                                                \
  X("B_", bool, NEW_TUTO_V31, true)                                          \
  X("B_", bool, REWARD_MISSION_COMPLETED, true)                              \
  X("B_", bool, CLAIM_REWARD_ON_OFF, false)                                  \
  X("B_", bool, PULSING_VFX_MISSIONS_UI, true)                               \
  X("B_", bool, ARROW_CHARACTER_TUTOMISSIONS, false)                         \
  /* Bonuses and rewarded videos */                                          \
  X("F_", double, GCD_GRIND_UPGRADE, 20.0)                                   \
  X("F_", double, RV_PROBAPROC_BAGBONUS, 0.4)                                \
  X("F_", double, RV_PROBAPROC_GOLDENBONUS, 0.2)                             \
  X("F_", double, RV_PROBAPROC_IAPBONUS, 0.1)                                \
  X("F_", double, RV_DELAY_BAGBONUS, 90.0)                                   \
  X("F_", double, RV_DELAY_GOLDENBONUS, 90.0)                                \
  X("F_", double, RV_DELAY_IAPBONUS, 90.0)                                   \
  X("F_", double, RV_BAGTHRESHOLD_BAGBONUS, 0.5)                             \
  X("F_", double, RV_BAGTHRESHOLD_GOLDENBONUS, 0.8)                          \
  X("F_", double, RV_BAGTHRESHOLD_IAPBONUS, 0.5)                             \
  X("B_", bool, ADAPTATIVE_LOGIC_BAGUPGRADE_SPAWN, false)                    \
  X("B_", bool, RV_ASTEROIDS_ON_OFF, true)                                   \
  X("F_", double, RV_ASTEROIDS_STARTDELAY, 250.0)                            \
  X("F_", double, RV_ASTEROIDS_DELAY, 180.0)                                 \
  X("F_", double, RV_SPOT_DELAY, 60.0)                                       \
  X("B_", bool, RV_HOVERBOARD_ACTIVATION, true)                              \
  X("B_", bool, RV_PLACEMENT_OPTIMISATION_CHESTGOLD_CHESTDIAMOND, false)     \
  X("F_", double, RV_HOVERBOARD_DURATION_MULTIPLIER, 1.0)                    \
  X("F_", double, RV_BAGTIMED_MULTIPLIER, 1.0)                               \
  X("F_", double, RV_SUITTIMED_DURATION_MULTIPLIER, 1.0)                     \
  X("F_", double, RV_GRINDTIMED_DURATION_MULTIPLIER, 1.0)                    \
  /* Advertising */                                                          \
  X("I_", int, FIRST_INTERSTITIAL_SECONDS, 400)                              \
  X("I_", int, INTERSTITIAL_FREQUENCY_SECONDS, 180)                          \
  X("I_", int, INTERSTITIAL_SECONDS_AFTER_RV, 400)                           \
  X("B_", bool, INTERSTITIAL_TIMER_PERINSTALLS_VS_PERSESSIONS, true)         \
  X("B_", bool, IF_BRIDGE_BUILT_INTERSTITIAL_TIMER_CUT, false)               \
  /* Shop, daily reward and start-up */                                      \
  X("I_", int, DAILY_REWARDS_DAY_1, 100)                                     \
  X("I_", int, DAILY_REWARDS_DAY_2, 200)                                     \
  X("I_", int, DAILY_REWARDS_DAY_3, 2)                                       \
  X("I_", int, DAILY_REWARDS_DAY_4, 300)                                     \
  X("I_", int, DAILY_REWARDS_DAY_5, 400)                                     \
  X("I_", int, DAILY_REWARDS_DAY_6, 4)                                       \
  X("I_", int, DAILY_REWARDS_DAY_7, 1)                                       \
  X("B_", bool, FREE_RV_TICKETS, false)                                      \
  X("I_", int, SPLASHSCREEN_DISPLAY_PLAYBUTTON, 2)                           \
  X("B_", bool, INITIAL_META_MAP, false)                                     \
  X("I_", int, TARGET_FRAMERATE, 60)                                         \
  X("B_", bool, SFX_IMPLEMENTATION, false)

// The single place where the game names its remote tuning values: `int fps = DVR::TARGET_FRAMERATE;`
// performs one lookup of "I_TARGET_FRAMERATE" with the default 60. Readers that want a value to
// stay put for a phase keep their own copy.
class DVR {
 public:
// Turns a row into a constexpr static member. #NAME makes a string literal of the name, and the
// compiler joins it to the prefix beside it: "F_" and RV_SPOT_DELAY give the key
// "F_RV_SPOT_DELAY". The prefix must therefore be a literal too, and renaming a row also changes
// the remote key it is looked up by. Prefix and type are separate columns: the rows pair F_ with
// double, I_ with int and B_ with bool, and a new row has to keep to that pairing.
#define OUTPOST_DVR_DECLARE(prefix, Type, NAME, defaultValue) \
  static constexpr RemoteValue<Type> NAME{prefix #NAME, defaultValue};
  // The expansion stands inside the class, so the names become members of DVR, and a name listed
  // twice fails to compile as a redeclaration. The constants hold the key and the default; being
  // constexpr does not freeze the current value, which is looked up when one is read. The rows
  // need no separator here because the declaration brings its own semicolon, whereas the row macro
  // in DVR.cpp ends in a comma to form an initializer list.
  OUTPOST_DVR_VALUES(OUTPOST_DVR_DECLARE)
#undef OUTPOST_DVR_DECLARE

  // One row of the table, for tools and the developer panel.
  struct Entry {
    // The lookup key with its prefix, such as "B_SFX_IMPLEMENTATION". A string_view does not own
    // its characters, so the text behind it must outlive the entry; the key is made of string
    // literals, which last as long as the program.
    std::string_view key;
    std::string_view name;
    // The alternative held also tells the row's type: 20.0 is stored as a double, 400 as an int
    // and false as a bool. Test the alternative or visit the variant before using it, since
    // std::get with the wrong type throws.
    std::variant<bool, int, double> defaultValue;
    // A plain function pointer is enough because the lambda in DVR.cpp captures nothing: it names
    // a static constant. The entry itself does not change, but the result can, so a panel has to
    // call this again to show a fresh value. For RV_SPOT_DELAY it gives a double, 60.0 as long as
    // the default applies.
    std::variant<bool, int, double> (*read)();  // the current value (one lookup)
  };
  // Every value, in the order of the table above.
  static const std::vector<Entry>& All();
};

}  // namespace game
