/*
 * Walks a built level's object tree and adds an error for each mistake that would leave the planet
 * unplayable, unpayable or saved under clashing keys. CheckAll builds every planet's level in its
 * own scratch world and passes it to Check, which runs a fresh Checker over it. The Checker first
 * gathers the save keys of the offered currencies, because the later tests of needs and resources
 * compare against that set. Problems don't stop the walk, except a missing Level component, so one
 * run reports as much as it can. The verdict covers one level, while the error list is shared by
 * all of them.
 */
#include "game/world/level/LevelCheck.h"

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/DataCheck.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "game/framework/LevelData.h"
#include "engine/data/DataError.h"
#include "game/combat/CombatCheck.h"
#include "game/economy/hub/HubCheck.h"
#include "game/economy/machines/MachineCheck.h"
#include "game/world/workers/WorkerCheck.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/spaceship/Revivable_NewSpaceship.h"
#include "game/world/spaceship/Revivable_SpaceShip.h"
#include "game/world/structures/StructureCheck.h"
#include "game/bonus/perma/PermaBonusData.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/missions/GoalCondition_Revived.h"
#include "game/missions/GoalStep.h"
#include "game/world/level/Level.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/world/revive/Revivable_Repairable.h"
#include "game/map/MiniMap.h"
#include "game/map/MiniMap_Zone.h"

namespace game {

namespace {

// Serves one level for one Run: the offered kinds and the verdict build up in its fields and are
// never reset, so a second level needs a new Checker.
class Checker {
 public:
  // Keeps references to all three arguments, so they must outlive the Checker. Check meets this by
  // using a temporary within a single expression.
  Checker(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors)
      : m_Level(_Level), m_File(_File), m_Errors(_Errors) {}

  // m_Offered has to be filled before the first step that calls CheckKind, or every kind would be
  // reported as not offered. The steps after that only read it, so their order decides just the
  // order of the reports.
  bool Run() {
    const Level* level = m_Level.GetComponent<Level>();
    // The list of offered kinds and the missions are read from this component, so without it the
    // run ends after a single report.
    if (!level) {
      Problem(m_Level, "a level template needs a Level component");
      return false;
    }
    if (!level->m_PlayerSpot) Problem(m_Level, "Level.m_PlayerSpot is empty: the player has no start spot");
    for (const CurrencyData* kind : level->m_LevelCurrencies) {
      // Kinds are matched by save key rather than by address, and a kind listed twice simply
      // collapses into one entry.
      if (kind) m_Offered.insert(kind->m_SaveKey);
      else Problem(m_Level, "Level.m_LevelCurrencies holds an empty entry");
    }
    CheckBubbleSpots();
    CheckPlacedUnits();
    CheckResources();
    CheckMissions(*level);
    // These checkers write to the shared error list themselves, so their result must be folded
    // into m_Sound by hand. Each call stands in its own statement so that one failing never keeps
    // the next from running.
    if (!CombatCheck::Check(m_Level, m_File, m_Errors)) m_Sound = false;
    if (!HubCheck::Check(m_Level, m_File, m_Errors)) m_Sound = false;
    if (!MachineCheck::Check(m_Level, m_File, m_Errors)) m_Sound = false;
    if (!StructureCheck::Check(m_Level, m_File, m_Errors)) m_Sound = false;
    if (!WorkerCheck::Check(m_Level, m_File, m_Errors)) m_Sound = false;
    CheckSpaceship();
    CheckRepairables();
    CheckMiniMap();
    return m_Sound;
  }

 private:
  // Adds the error and lowers the verdict together. The checks in this class report through here,
  // so none of them can record a problem and still let the level pass.
  void Problem(const eng::Object& _Object, const std::string& _Message) {
    m_Errors.Add(m_File, _Object.Path(), _Message);
    m_Sound = false;
  }

  // _What is the start of a sentence that each branch completes, so callers must word it to fit.
  // "level 1's need" with an unoffered kind Wood becomes "level 1's need is Wood, which the planet
  // does not offer". The null test comes first because the second branch reads the save key.
  void CheckKind(const eng::Object& _Object, const CurrencyData* _Kind, const std::string& _What) {
    if (!_Kind) Problem(_Object, _What + " names no currency kind");
    else if (!m_Offered.count(_Kind->m_SaveKey))
      Problem(_Object, _What + " is " + _Kind->m_SaveKey + ", which the planet does not offer (Level.m_LevelCurrencies)");
  }

  // A planet can only be left by its spaceship: one of either kind, every step of it payable.
  void CheckSpaceship() {
    const auto newShips = m_Level.GetComponentsInChildren<Revivable_NewSpaceship>(true);
    const auto oldShips = m_Level.GetComponentsInChildren<Revivable_SpaceShip>(true);
    if (newShips.empty() && oldShips.empty()) Problem(m_Level, "the planet has no spaceship: it could never be left");
    for (const Revivable_NewSpaceship* ship : newShips) {
      if (ship->m_Steps.empty()) Problem(ship->GetObject(), "Revivable_NewSpaceship.m_Steps is empty: the ship can never be repaired");
      for (std::size_t i = 0; i < ship->m_Steps.size(); ++i) {
        const NeedCurrency* need = ship->m_Steps[i].m_NeedCurrency.Get();
        const std::string field = "Revivable_NewSpaceship.m_Steps/" + std::to_string(i) + "/m_NeedCurrency";
        if (!need) {
          Problem(ship->GetObject(), field + " is empty: that step can never be paid");
          // Without a need there is nothing further to read for this step, but the remaining steps
          // are still examined.
          continue;
        }
        if (need->m_Needs.empty()) Problem(need->GetObject(), "step " + std::to_string(i) + "'s need asks for nothing");
        for (const NeedCurrency::Need& n : need->m_Needs) CheckKind(need->GetObject(), n.m_Data, field + " asks for a kind that");
      }
      CheckExcludedPermaBonuses(*ship);
    }
    for (const Revivable_SpaceShip* ship : oldShips)
      if (!ship->m_NeedCurrency) Problem(ship->GetObject(), "Revivable_SpaceShip.m_NeedCurrency is empty: the ship can never be repaired");
  }

  // Every structure that waits for payment must be payable with what the planet offers, also with
  // metal switched off remotely.
  void CheckRepairables() {
    for (const Revivable_Repairable* structure : m_Level.GetComponentsInChildren<Revivable_Repairable>(true)) {
      // A structure that starts repaired never waits for payment, so its need may be empty or
      // missing.
      if (structure->m_RepairedAtStart) continue;
      const NeedCurrency* need = structure->m_NeedCurrency.Get();
      if (!need) {
        Problem(structure->GetObject(), "Revivable_Repairable.m_NeedCurrency is empty: it could never be repaired");
        continue;
      }
      if (need->m_Needs.empty()) Problem(need->GetObject(), "the repair need asks for nothing");
      // Starts false for an empty need, which would otherwise also be reported as asking only for
      // Metal, since the loop below would never lower the flag.
      bool onlyMetal = !need->m_Needs.empty();
      for (const NeedCurrency::Need& n : need->m_Needs) {
        // Money and gems are the player's own, earned everywhere: only planet resources must be offered here.
        if (!n.m_Data || n.m_Data->IsPlanetResource()) CheckKind(need->GetObject(), n.m_Data, "the repair need asks for a kind that");
        // One entry of another kind, or an empty entry, clears the flag for good: Metal and Metal
        // keeps it true, Metal and Wood makes it false.
        onlyMetal = onlyMetal && n.m_Data && n.m_Data->m_SaveKey == "Metal";
      }
      if (onlyMetal) Problem(need->GetObject(), "the repair need asks only for Metal: with metal switched off it could never be paid");
    }
  }

  // A step leaves out permanent bonuses by their record's id: a name that is no record leaves out nothing.
  void CheckExcludedPermaBonuses(const Revivable_NewSpaceship& _Ship) {
    const eng::DataLibrary* library = eng::DataLibrary::Of(_Ship.GetObject().GetWorld());
    // Names can't be resolved without a library in the object's world, so the test is skipped
    // instead of reporting every name. CheckAll installs one before it builds the level.
    if (!library) return;
    for (std::size_t i = 0; i < _Ship.m_Steps.size(); ++i) {
      const std::vector<std::string>& excluded = _Ship.m_Steps[i].m_ExcludedPermaBonuses;
      for (std::size_t j = 0; j < excluded.size(); ++j)
        if (!library->Find<PermaBonusData>(excluded[j]))
          Problem(_Ship.GetObject(), "Revivable_NewSpaceship.m_Steps/" + std::to_string(i) + "/m_ExcludedPermaBonuses/" + std::to_string(j) +
                                         " names '" + excluded[j] + "', which is no permanent bonus record");
    }
  }

  // The in-game map places the astronaut by the planet's extent and lights each zone's overlay by
  // its bubbles (the overlay number's range is a field rule).
  void CheckMiniMap() {
    for (const MiniMap* map : m_Level.GetComponentsInChildren<MiniMap>(true)) {
      if (map->m_Size <= 0) Problem(map->GetObject(), "MiniMap.m_Size must be above 0: the astronaut's marker could not be placed");
      for (std::size_t i = 0; i < map->m_MiniMapZones.size(); ++i) {
        const MiniMap_Zone* zone = map->m_MiniMapZones[i].Get();
        const std::string field = "MiniMap.m_MiniMapZones/" + std::to_string(i);
        if (!zone) {
          Problem(map->GetObject(), field + " is empty");
          continue;
        }
        if (zone->m_AssociatedBubble.empty())
          Problem(zone->GetObject(), "MiniMap_Zone.m_AssociatedBubble is empty: the zone would never light up");
      }
    }
  }

  // Spot names must be unique over the whole level, need names only within their own spot. Each
  // level of a spot must then have a need that asks for something, in kinds the planet offers.
  void CheckBubbleSpots() {
    std::map<std::string, int> names;
    for (const BubbleSpot* spot : m_Level.GetComponentsInChildren<BubbleSpot>(true)) {
      const eng::Object& object = spot->GetObject();
      // Comparing with exactly 2 reports a shared name once, at the second spot: three spots of
      // one name count 1, 2, 3 and give a single error.
      if (++names[object.Name()] == 2) Problem(object, "bubble spot name '" + object.Name() + "' is used twice; spots save under their name");
      // Created anew for each spot, so two spots may each hold a need of the same name. Unlike the
      // spot names above, every repeat is reported: three equal names give two errors.
      std::set<std::string> needNames;
      for (const NeedCurrency* need : object.GetComponentsInChildren<NeedCurrency>(true))
        if (!needNames.insert(need->GetObject().Name()).second)
          Problem(need->GetObject(), "two needs of this bubble spot are named '" + need->GetObject().Name() + "'");
      for (std::size_t i = 0; i < spot->m_Levels.size(); ++i) {
        if (i == 0 && spot->m_InflatedAtStart) continue;  // the level it is born with is free
        const NeedCurrency* need = spot->m_Levels[i].m_NeedCurrency.Get();
        const std::string level = "level " + std::to_string(i);
        if (!need) {
          Problem(object, level + " has no need: it could never be paid");
          continue;
        }
        if (need->m_Needs.empty()) Problem(need->GetObject(), level + "'s need asks for nothing");
        for (const NeedCurrency::Need& n : need->m_Needs) CheckKind(need->GetObject(), n.m_Data, level + "'s need");
      }
    }
  }

  // Only savable units matter here, since the clash is about the key their collection is saved
  // under. The same name is fine under differently named parents.
  void CheckPlacedUnits() {
    std::set<std::string> keys;
    for (const Currency* unit : m_Level.GetComponentsInChildren<Currency>(true)) {
      if (!unit->m_IsSavable) continue;
      const eng::Object& object = unit->GetObject();
      const std::string parent = object.Parent() ? object.Parent()->Name() : std::string();
      // The joined text is what gets compared, not the pair, so "C" under "A_B" and "B_C" under
      // "A" clash as well: both give "A_B_C". A unit without a parent contributes an empty first
      // part.
      if (!keys.insert(parent + "_" + object.Name()).second)
        Problem(object, "another placed unit under '" + parent + "' is also named '" + object.Name() + "'; their collection would share one save key");
    }
  }

  void CheckResources() {
    for (const GrindCurrency* resource : m_Level.GetComponentsInChildren<GrindCurrency>(true))
      CheckKind(resource->GetObject(), resource->m_CurrencyData, "the resource's kind");
  }

  // Counts matches that don't overlap, resuming after each one. In "%v / %v" it finds 0, resumes
  // at 2, finds 5, resumes at 7 and stops with 2. _Pattern must not be empty: the search would
  // then never move forward.
  static int Occurrences(const std::string& _Text, const std::string& _Pattern) {
    int n = 0;
    for (std::size_t at = _Text.find(_Pattern); at != std::string::npos; at = _Text.find(_Pattern, at + _Pattern.size())) ++n;
    return n;
  }

  void CheckMissionList(const std::vector<eng::Ref<GoalStep>>& _List, const std::string& _Field) {
    // Local to one call, so a step may stand in both mission lists but not twice in the same one.
    std::set<const GoalStep*> listed;
    for (std::size_t i = 0; i < _List.size(); ++i) {
      const std::string at = "Level." + _Field + "[" + std::to_string(i) + "]";
      const GoalStep* step = _List[i].Get();
      if (!step) {
        Problem(m_Level, at + " is no goal step");
        continue;
      }
      if (!listed.insert(step).second)
        Problem(m_Level, at + " lists " + step->GetObject().Name() + " again: a step runs once per list");
      // Runs for a repeated step too, because its conditions are judged by its place in the list.
      CheckBeginConditions(*step, _List, i, at);
    }
  }

  // A step that waits for a structure to come to life needs an earlier step of its list that brings
  // it to life, or the track would stop there (a structure alive from the start is fine too).
  void CheckBeginConditions(const GoalStep& _Step, const std::vector<eng::Ref<GoalStep>>& _List, std::size_t _Index,
                            const std::string& _At) {
    for (std::size_t c = 0; c < _Step.m_BeginConditions.size(); ++c) {
      const auto* condition = dynamic_cast<const GoalCondition_Revived*>(_Step.m_BeginConditions[c].Get());
      // Stays null for an empty condition, for one of another type and for one that names no
      // revivable. None of these can be traced to an earlier step here, so they are passed over.
      const Revivable* revivable = condition ? condition->m_Revivable.Get() : nullptr;
      if (!revivable || IsAliveAtStart(*revivable)) continue;
      bool met = false;
      // Looks only at entries before _Index, so a step can't satisfy its own condition: the step
      // at index 2 is served by 0 or 1. Holes in the list are reported elsewhere but still present
      // here, hence the null test.
      for (std::size_t j = 0; j < _Index && !met; ++j)
        met = _List[j] && _List[j]->GetRevivedObject() == &revivable->GetObject();
      if (!met)
        Problem(_Step.GetObject(), "m_BeginConditions/" + std::to_string(c) + " waits for " + revivable->GetObject().Name() +
                                       ", which no step before " + _At + " brings to life: the track would stop there");
    }
  }

  // Any revivable that is neither a bubble spot nor a repairable structure counts as not alive, so
  // a step waiting for it needs an earlier step that revives it.
  static bool IsAliveAtStart(const Revivable& _Revivable) {
    if (const auto* bubble = dynamic_cast<const BubbleSpot*>(&_Revivable)) return bubble->m_InflatedAtStart;
    if (const auto* structure = dynamic_cast<const Revivable_Repairable*>(&_Revivable)) return structure->m_RepairedAtStart;
    return false;
  }

  // The two lists are checked separately because only one of them is played, so a step in one
  // can't prepare the ground for a step in the other.
  void CheckMissions(const Level& _Level) {
    CheckMissionList(_Level.m_GoalSteps, "m_GoalSteps");
    CheckMissionList(_Level.m_SmallBubbleTuto, "m_SmallBubbleTuto");
    if (_Level.m_HasSmallBubbleTuto && _Level.m_SmallBubbleTuto.empty())
      Problem(m_Level, "Level.m_HasSmallBubbleTuto is set but Level.m_SmallBubbleTuto is empty");
    std::map<std::string, int> names;
    // Goes through the level's GoalStep components rather than the lists: a step in both lists is
    // examined once, and one in neither is examined too.
    for (const GoalStep* step : m_Level.GetComponentsInChildren<GoalStep>(true)) {
      const eng::Object& object = step->GetObject();
      if (++names[object.Name()] == 2)
        Problem(object, "mission name '" + object.Name() + "' is used twice; missions save as reached under their name");
      if (const std::string missing = step->GetMissingReference(); !missing.empty())
        Problem(object, missing + " is empty: the mission would end at once");
      if (const std::string problem = step->GetDataProblem(); !problem.empty()) Problem(object, problem);
      const std::string& text = step->GetWordingFormat();
      // Only a surplus is an error. With two values filled in, a text holding one "%v" passes and
      // a text holding three is reported. The icons below follow the same rule.
      if (const int values = Occurrences(text, "%v"); values > step->GetWordingValueCount())
        Problem(object, "the text holds " + std::to_string(values) + " \"%v\" but this kind fills in " +
                            std::to_string(step->GetWordingValueCount()));
      if (const int icons = Occurrences(text, "%i"); icons > step->GetWordingIconCount())
        Problem(object, "the text holds " + std::to_string(icons) + " \"%i\" but this kind fills in " +
                            std::to_string(step->GetWordingIconCount()));
    }
  }

  const eng::Object& m_Level;
  const std::string& m_File;
  eng::DataErrors& m_Errors;
  std::set<std::string> m_Offered;
  // Only ever goes from true to false. The verdict can't be read from m_Errors, which may already
  // hold problems of other levels.
  bool m_Sound = true;
};

}  // namespace

bool LevelCheck::Check(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors) {
  return Checker(_Level, _File, _Errors).Run();
}

void LevelCheck::CheckAll(const eng::DataLibrary& _Library, eng::DataErrors& _Errors) {
  for (const LevelData* data : _Library.LoadAll<LevelData>("Levels")) {
    // Reported without skipping the planet: its level template is still built and checked below.
    if (!data->m_MetaPlanetTemplate)
      _Errors.Add("data/records/Levels/" + data->Id() + ".json", "/m_MetaPlanetTemplate",
                  "the planet has no look on the map of planets");
    const eng::Template* level = data->m_LevelTemplate;
    if (!level) continue;  // reported where the record is read: the field is required
    // Built in a scratch world; its hooks run there without the game around them, so their log
    // lines are held back.
    eng::World world;
    // Must come before the build and the check, since the checks look the library up through the
    // world of the level's objects.
    _Library.Install(world);
    eng::DataErrors buildErrors;
    // Declared outside the if, so it lasts to the end of the iteration and covers the check and
    // the shutdown as well as the build.
    eng::LogCapture quiet;
    // A template that yields no root object is not checked. Errors are filed under the template's
    // own file, not the planet record's.
    if (eng::Object* root = level->Build(world, nullptr, buildErrors)) Check(*root, level->File(), _Errors);
    // Comes after Check has returned, because the checks hold plain pointers into the objects of
    // this world.
    world.Shutdown();
  }
}

namespace {
// Constructed during static initialization, before main, so the check is registered without any
// other code here having to call it.
const eng::DataCheck::Registration s_CheckLevels("levels", &LevelCheck::CheckAll);
}  // namespace

}  // namespace game
