/*
 * Loads the game's own data directory into a library, installs it in the test world, and checks
 * the currency records and their unit templates against what the game code expects. A fixed table
 * of keys pins the flags of the kinds that rules refer to, while a second test walks whatever
 * records the library returns, so a newly added kind is checked there without editing the test.
 * The last test covers the two templates that carry the opposite savable setting to the kinds' own
 * units.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/ui/SpriteSetData.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/Currency_Diamond.h"
#include "game/economy/currency/Currency_Metal.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

// The shipped currency kinds: every rule that names a kind by its key finds it, and every unit
// template is wired to its own kind.
class CurrencyContentTest : public testing_support::GameTest {
 protected:
  CurrencyContentTest() {
    // A constructor cannot use ASSERT, so a failed load is reported here with the library's errors
    // and the test body still runs.
    EXPECT_TRUE(library.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << library.Errors().ToString();
    library.Install(world);
  }
  eng::DataLibrary library;
};

TEST_F(CurrencyContentTest, KindsCarryTheFlagsTheirRulesNeed) {
  struct Expect {
    const char* key;
    bool soft, hard, inBag, sold;
  };
  // The flags follow the struct's order: soft, hard, inBag, sold. Money alone is soft and RVTicket
  // alone is hard; the other six go in the bag and can be sold.
  const Expect kinds[] = {
      {"Money", true, false, false, false},  {"RVTicket", false, true, false, false},
      {"Wood", false, false, true, true},    {"Metal", false, false, true, true},
      {"Gold", false, false, true, true},    {"Diamond", false, false, true, true},
      {"Fish", false, false, true, true},    {"Plank", false, false, true, true},
  };
  for (const auto& k : kinds) {
    const auto* data = library.Find<CurrencyData>(k.key);
    ASSERT_NE(data, nullptr) << k.key;
    EXPECT_EQ(data->m_SaveKey, k.key);  // rules and mission texts name kinds by key
    EXPECT_EQ(data->m_IsSoftCurrency, k.soft) << k.key;
    EXPECT_EQ(data->m_IsHardCurrency, k.hard) << k.key;
    EXPECT_EQ(data->m_IsInBag, k.inBag) << k.key;
    EXPECT_EQ(data->m_CanBeSold, k.sold) << k.key;
    if (k.sold) {
      EXPECT_GT(data->m_SellingPrice, 0) << k.key;
      EXPECT_TRUE(data->m_IsLosable) << k.key;  // selling clears the carried amount
    }
    if (data->m_HasChest) {
      EXPECT_GT(data->GetChestReward(), 0) << k.key;
    }
  }
}

TEST_F(CurrencyContentTest, EveryKindHasAnIconAndAUnitOfItsOwn) {
  std::set<std::string> sprites;
  for (const auto* set : library.LoadAll<eng::ui::SpriteSetData>("Sprites"))
    for (const auto& e : set->m_Emoji) sprites.insert(e.m_Name);

  const auto kinds = library.LoadAll<CurrencyData>("Currencies");
  // The lower bound keeps the loop from passing on an empty list, and still lets kinds be added.
  ASSERT_GE(kinds.size(), 8u);
  for (const CurrencyData* data : kinds) {
    SCOPED_TRACE(data->Id());
    EXPECT_TRUE(sprites.count(data->m_Icon)) << "no sprite named " << data->m_Icon;
    ASSERT_NE(data->m_Template, nullptr);
    eng::Object* unitObject = world.Instantiate(*data->m_Template);
    ASSERT_NE(unitObject, nullptr);
    auto* unit = unitObject->GetComponent<Currency>();
    ASSERT_NE(unit, nullptr);
    // Compares addresses, so a template copied from another kind that still points at the old
    // record fails.
    EXPECT_EQ(unit->m_CurrencyData, data);
    EXPECT_FALSE(unit->m_IsSavable);  // produced units are never remembered
    EXPECT_TRUE(unit->m_ModelTr && unit->m_BaseModel && unit->m_Trigger);
    EXPECT_EQ(unitObject->Layer(), eng::Layers::ByName("Currency"));
    // A zero move duration lands a unit at once and a zero spin duration leaves it still, so both
    // must be positive for the motion to be seen.
    EXPECT_GT(unit->m_MoveDuration, 0);
    EXPECT_GT(unit->m_RotationDuration, 0);
    world.Destroy(*unitObject);
  }
  // The loop above asks only for a Currency; these two kinds also need their own component class.
  auto typeOf = [&](const char* id) { return world.Instantiate(*library.Find<CurrencyData>(id)->m_Template); };
  EXPECT_NE(typeOf("Metal")->GetComponent<Currency_Metal>(), nullptr);
  EXPECT_NE(typeOf("Diamond")->GetComponent<Currency_Diamond>(), nullptr);
}

// Without the savable flag, a unit collected from a level would be back after a reload.
TEST_F(CurrencyContentTest, PlacedExamplesAreRemembered) {
  for (const char* id : {"currency_wood_placed", "currency_metal_placed"}) {
    const eng::Template* placed = library.FindTemplate(id);
    ASSERT_NE(placed, nullptr) << id;
    eng::Object* object = world.Instantiate(*placed);
    ASSERT_NE(object, nullptr) << id;
    EXPECT_TRUE(object->GetComponent<Currency>()->m_IsSavable) << id;
  }
}

}  // namespace
}  // namespace game
