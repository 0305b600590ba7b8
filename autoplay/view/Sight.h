#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace autoplay {

// What a player reads off the screen in one frame, as plain values: no game object leaks through,
// so the agent cannot act on the game except with its finger. Positions are world points on the
// ground; screen points are drawable pixels, origin bottom left.

// The astronaut, his oxygen bar and his bag.
struct PlayerSight {
  glm::vec3 position{0};
  float oxygen = 0, oxygenMax = 1;
  float oxygenDrainPerSecond = 1;  // how fast the bar empties in the fog
  float speed = 1;                 // world units per second at full tilt
  float reach = 0.5f;              // how far around him he touches things
  bool inBubble = false;
  bool dead = false;
  bool busy = false;  // a tool in the hand: harvesting
  int toolLevel = 0;
  // His gun: how near a guard must be for it to fire, what a shot takes off a guard's life, how
  // often it fires (the desk's fire-power row shows the damage).
  float gunRange = 0, firePower = 1, shotInterval = 1;
  int bagLoad = 0, bagCapacity = 0;  // capacity 0: no limit
  std::vector<std::pair<std::string, int>> carried;  // kind, amount, in the bag's order

  int Carried(const std::string& _Kind) const {
    for (const auto& [kind, amount] : carried)
      if (kind == _Kind) return amount;
    return 0;
  }
  bool BagFull() const { return bagCapacity > 0 && bagLoad >= bagCapacity; }
};

// A resource that can be harvested: a tree, a rock, a fishing spot.
struct ResourceSight {
  std::string id;  // stable for the whole run
  std::string kind;
  glm::vec3 position{0};
  float reach = 1;  // standing this close to its centre harvests it
  bool harvestable = false;  // alive and not depleted
  int toolLevel = 0;         // the least tool level it takes
};

// A unit lying on the ground.
struct UnitSight {
  std::string kind;
  glm::vec3 position{0};
  bool takesBagRoom = true;
};

// A price label over a structure: what is still owed, where to stand to pay.
struct NeedSight {
  std::string id;     // the need's path: stable for the whole run
  std::string owner;  // the structure that asks
  glm::vec3 position{0};
  float reach = 1;
  std::vector<std::pair<std::string, int>> owed;  // kind, amount still owed

  int Owed(const std::string& _Kind) const {
    for (const auto& [kind, amount] : owed)
      if (kind == _Kind) return amount;
    return 0;
  }
};

// One circle of the oxygen bubbles (the air the outline encloses).
struct AirSight {
  glm::vec3 center{0};
  float radius = 0;
};

// A button the player can press now.
struct ButtonSight {
  std::string id;
  glm::vec2 screen{0};
};

// A panel in front of the game (a rating request, later the shop's offers): it takes the touches
// meant for the joystick until one of its buttons closes it. Its buttons, with their words.
struct PopupSight {
  std::string id;
  std::vector<std::pair<std::string, ButtonSight>> buttons;  // label, button
};

// One row of the character desk: the upgrade, the price of its next level, or that it is at its end.
struct UpgradeOfferSight {
  std::string key;
  int price = 0;
  bool maxed = false;
};

// One line of the desk's sell tab: the kind carried, how many of it the line's button sells now,
// the button, and the slider that picks the amount (its left end sells one, its right end all).
struct SellLineSight {
  std::string kind;
  int carried = 0, amount = 0;
  ButtonSight sell;
  glm::vec2 sliderLeft{0}, sliderRight{0};
};

// The character desk: where to stop to open it, the money to pay with and what it sells; the top
// bar's button that opens its sell tab from anywhere, and the sell tab's lines while it shows.
struct DeskSight {
  bool present = false;
  glm::vec3 position{0};
  int money = 0;
  std::vector<UpgradeOfferSight> offers;
  std::string moneyKind;  // the kind the desk takes, as price labels name it
  ButtonSight sellButton;  // empty id: not shown
  bool sellTab = false;    // the sell tab shows
  std::vector<SellLineSight> sellLines;
};

// A guard in sight: where it stands and its life bar, and what a player learns of it after a fight
// or two: how near it notices him, how far it follows, what its shots take off his oxygen bar and
// how often, how much shooting its bar takes, and what it drops when it falls.
struct EnemySight {
  std::string id;  // stable for the whole run (a guard that comes back has its predecessor's id)
  glm::vec3 position{0};
  bool fallen = false;   // dying: it no longer fights
  bool engaged = false;  // it chases or shoots the astronaut
  bool camp = false;     // one of a camp: it stands still until shot, then fights back
  float dangerRadius = 0;  // nearer than this it starts the fight (a camp guard: once the gun reaches it)
  float leaveRadius = 0;   // farther than this it gives up
  float lifeFill = 1;      // its life bar
  float life = 0;          // the damage its bar still takes
  float shotDamage = 0, shotInterval = 1;
  std::string rewardKind;  // what it leaves when it falls
};

// A countdown shown over a structure: once it has passed, a button appears there to claim it.
struct CountdownSight {
  std::string id;
  glm::vec3 position{0};
  double secondsLeft = 0;
};

// The floating joystick: where it waits and how far the knob travels, in pixels.
struct JoystickSight {
  bool present = false;
  glm::vec2 rest{0};
  float amplitude = 1;
};

// The mission panel at the top of the screen: its number and text, where its goal arrow points
// (the current mission's target), and whether a reward waits for a tap on the panel.
struct MissionSight {
  bool shown = false;
  std::string name;  // the mission's own name, stable across runs
  int number = 0;    // "Mission N"
  std::string text;
  bool hasTarget = false;
  std::string targetName;
  glm::vec3 target{0};
  bool claim = false;  // the panel asks for a tap to pay the reward
  ButtonSight panel;   // where to tap the panel
};

// The goal filter: the screen darkened but for a hole over one button, the only thing that takes a
// touch while it shows. An arrow points at the hole.
struct FilterSight {
  bool shown = false;
  ButtonSight hole;
};

// The permanent-bonus choice after a repaired step of the spaceship: the cards a tap takes for free
// (before the free pick), and the button that ends the choice once it shows. Cards a video or a
// ticket would pay for are left out: the agent takes the free pick and goes on.
struct PermaChoiceSight {
  bool shown = false;
  std::vector<ButtonSight> free;
  ButtonSight stop;  // empty id: not shown
};

// A HUB worker's house: where to stand for its assignment panel, and the panel's buttons while it
// shows (the kind each one gives the worker).
struct HubHouseSight {
  std::string id;
  glm::vec3 position{0};
  bool repaired = false;
  bool workerWaits = false;  // his worker is rescued and stands idle, waiting for work
  std::vector<std::pair<std::string, ButtonSight>> choices;  // kind, button
};

// The HUB economy on screen: the HUB's counter (held of capacity) and where to stand to empty it,
// the food depot's stock and the kinds it eats, the worker houses.
struct HubSight {
  bool present = false;
  glm::vec3 position{0};
  int held = 0, capacity = 0;
  std::vector<std::pair<std::string, int>> heldKinds;  // the lines of its label
  bool depot = false;
  glm::vec3 depotPosition{0};
  int food = 0, foodCapacity = 0;
  std::vector<std::string> foods;
  std::vector<HubHouseSight> houses;
};

// A bonus lying on the ground (a chest, a golden tool...): where to stand on it, and its button
// once standing there shows it and a video or a ticket can pay.
struct BonusSight {
  std::string id;
  glm::vec3 position{0};
  bool offered = false;  // the button is up and can be pressed
  ButtonSight button;
  // A chest: the kind and amount its button shows ("+100" and the kind's icon), and whether the
  // units take room in the bag.
  std::string kind;
  int amount = 0;
  bool takesBagRoom = false;
};

// A production machine with its stock widget (standing within its reach takes its units), or a rescued
// worker's house zone (its position the first unit lying there, taken by walking onto it).
struct MachineSight {
  std::string id;
  std::string kind;
  glm::vec3 position{0};
  float reach = 1;
  int stock = 0, capacity = 0;
};
// An input pad of a converter that is working: units of its kind paid in there are turned into
// something else. Its free places.
struct FeedSight {
  std::string id;
  std::string kind;
  glm::vec3 position{0};
  float reach = 1;
  int room = 0;
};

// A teleporter pad whose pair is lit (both ends repaired): standing still on it carries the
// astronaut to the other end. A player who has seen the pair glow knows where it leads.
struct TeleporterSight {
  std::string id;
  glm::vec3 position{0};
  glm::vec3 destination{0};
  float radius = 1;  // stand this close to its middle to be on it
};

// One frame of the screen.
struct Sight {
  double time = 0;      // game time, seconds
  bool playing = false;  // the game lets the finger steer (not loading, not a cut scene)
  int planet = 0;
  PlayerSight player;
  JoystickSight joystick;
  std::vector<ResourceSight> resources;
  std::vector<UnitSight> units;
  std::vector<NeedSight> needs;
  std::vector<AirSight> air;
  std::vector<ButtonSight> buttons;
  std::vector<CountdownSight> countdowns;
  std::vector<PopupSight> popups;  // front-most first
  MissionSight mission;
  FilterSight filter;
  PermaChoiceSight perma;
  DeskSight desk;
  std::vector<EnemySight> enemies;
  HubSight hub;
  std::vector<BonusSight> bonuses;
  std::vector<MachineSight> machines;
  std::vector<FeedSight> feeds;
  std::vector<TeleporterSight> teleporters;
};

// The progress the run report measures: read off the game's own counters, never acted on.
struct ProgressSight {
  int planet = 0;
  bool playing = false;
  bool dead = false;
  glm::vec3 position{0};
  long long paidUnits = 0;                                      // every unit paid into every need
  int needCount = 0, resourceCount = 0;                         // on the whole planet
  std::vector<std::pair<std::string, int>> bubbleLevels;        // spot, inflated levels
  std::vector<std::pair<std::string, int>> held;                // kind, amount carried
  std::vector<std::string> missionsEnded;                       // the planet's missions reached, in list order
  int shipSteps = 0;       // repaired steps of the planet's spaceship
  std::vector<std::string> machinesUnlocked;  // production machines paid for (and repaired converters)
  std::vector<std::string> structuresRepaired;  // bridges, barricades, pads, houses paid; bridges built; wells exploited
  bool takingOff = false;  // the spaceship is leaving the planet
  std::vector<std::string> fallenGuards;                   // guards dying now (ids as in EnemySight)
  std::vector<std::pair<std::string, int>> upgradeLevels;  // desk upgrade, bought level
};

}  // namespace autoplay
