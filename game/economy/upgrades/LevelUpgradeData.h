#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/FieldCodec.h"
#include "engine/data/Record.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CurrencyData;

// What a level value of a placed object means.
enum class LevelUpgrade : std::int32_t {
  MACHINE_FREQUENCY = 0,        // seconds per unit of an extractor
  MACHINE_SPOTS = 1,            // capacity of an extractor; units per claim of an hourly one
  HUB_WORKER_CAPACITY = 2,      // load of a HUB worker
  HUB_FOOD_DEPOT_CAPACITY = 3,  // food points
  HUB_CAPACITY = 4,             // units the HUB can hold
};
ENG_ENUM_NAMES(LevelUpgrade, "MACHINE_FREQUENCY", "MACHINE_SPOTS", "HUB_WORKER_CAPACITY", "HUB_FOOD_DEPOT_CAPACITY",
               "HUB_CAPACITY");

// The levels of one type of placed object (machines, the HUB, the food depot, worker houses):
// per level its values and the price of reaching it. Each object keeps its own level in the level
// file under m_SaveKey and the object's name, and its unlocked flag under m_SaveKey + "_Unlocked".
// Saved levels are clamped to the steps, so a file from a longer list of steps still loads.
class LevelUpgradeData : public eng::Record {
 public:
  struct Value {
    LevelUpgrade m_Upgrade = LevelUpgrade::MACHINE_FREQUENCY;
    float m_Value = 0;
    static void BindFields(eng::Fields<Value>& f);
  };
  struct CurrencyNeed {
    const CurrencyData* m_Data = nullptr;
    int m_Amount = 0;
    static void BindFields(eng::Fields<CurrencyNeed>& f);
    bool HasEnough() const;
  };
  struct Step {
    std::vector<Value> m_Values;
    CurrencyNeed m_Need;  // the price of reaching this level; never read for level 0
    static void BindFields(eng::Fields<Step>& f);
  };

  static constexpr const char* c_UnlockedSuffix = "_Unlocked";

  bool m_UnlockedAtStart = false;
  std::string m_SaveKey;
  std::vector<Step> m_Steps;

  static void BindFields(eng::Fields<LevelUpgradeData>& f);

  int GetLevel(const eng::Object& _Object) const;
  float GetValue(LevelUpgrade _Upgrade, const eng::Object& _Object) const;
  // The value as a whole number (capacities): rounded half to even, kept within [0, INT32_MAX].
  int GetWholeValue(LevelUpgrade _Upgrade, const eng::Object& _Object) const;
  bool IsMax(const eng::Object& _Object) const;
  // The price of the next level; an empty need at the last level.
  CurrencyNeed GetNextNeed(const eng::Object& _Object) const;
  bool CanUpgrade(const eng::Object& _Object) const;
  void SpendCurrencyNeeds(const eng::Object& _Object) const;
  // Level + 1, only below the last step.
  void Upgrade(const eng::Object& _Object) const;
  bool IsUnlocked(const eng::Object& _Object) const;
  void Unlock(const eng::Object& _Object) const;

 private:
  int LastIndex() const { return static_cast<int>(m_Steps.size()) - 1; }
};

}  // namespace game
