/*
 * Runs a converter that turns 3 wood and 2 gold into one output unit, and checks when it starts,
 * what it takes and what is saved. Make builds the machine with two input zones and one output
 * zone and keeps pointers to them; tests fill the zones by hand and let time run. A unit in
 * production has left its input spot but still counts in the input's saved count until the output
 * is made. That gap between Resting and GetSavedCount is what several checks rely on.
 */
#include "game/economy/machines/Converter.h"

#include <gtest/gtest.h>

#include <string>

#include "game/economy/zones/CurrencyZone_Dropable.h"
#include "game/economy/zones/CurrencyZone_Pickable.h"
#include "tests/game/economy/machines/MachineTestSupport.h"

namespace game {
namespace {

class ConverterTest : public testing_support::MachineTest {
 protected:
  // Builds a zone under the converter with its places one unit apart along z. The zones share one
  // save key and are told apart by their objects, so the object names must differ. It is called
  // inside Make's batch, so the fields are set before the zone is created.
  template <class Z>
  Z& Zone(eng::Object& parent, const std::string& name, const CurrencyData* kind, int places, float x) {
    eng::Object& object = world.CreateObject(name, &parent);
    object.GetTransform().SetLocalPosition({x, 0, 0});
    auto& zone = object.AddComponent<Z>();
    zone.m_SaveKey = "Zone";
    zone.m_CurrencyType = kind;
    for (int i = 0; i < places; ++i) {
      eng::Object& place = world.CreateObject("Place" + std::to_string(i), &object);
      place.GetTransform().SetLocalPosition({0, 0, static_cast<float>(i)});
      zone.m_SpotTrs.emplace_back(&place);
    }
    return zone;
  }
  // Wood 3 and gold 2 into planks (fish stands for them here), repaired from the start unless told.
  Converter& Make(bool repaired = true, int outputPlaces = 4) {
    eng::World::CreationBatch batch(world);
    eng::Object& object = world.CreateObject("Converter_Plank", levelObject);
    auto& need = world.CreateObject("Need", &object).AddComponent<NeedCurrency>();
    need.m_Needs.push_back({.m_Data = wood, .m_Count = 5});
    need.m_SaveWithParent = true;
    // There is room for two rounds of input: 6 wood and 4 gold against 3 and 2 for each unit made.
    woodZone = &Zone<CurrencyZone_Dropable>(object, "InputWood", wood, 6, -3);
    goldZone = &Zone<CurrencyZone_Dropable>(object, "InputGold", gold, 4, -6);
    output = &Zone<CurrencyZone_Pickable>(object, "Output", fish, outputPlaces, 3);
    eng::Object& turntable = world.CreateObject("Turntable", &object);
    auto& converter = object.AddComponent<Converter>();
    converter.m_RepairedAtStart = repaired;
    converter.m_NeedCurrency.Reset(&need);
    converter.m_Needs = {{eng::Ref<CurrencyZone_Dropable>(woodZone), 3}, {eng::Ref<CurrencyZone_Dropable>(goldZone), 2}};
    converter.m_TargetZone.Reset(output);
    converter.m_CurrencyContainer.Reset(&turntable);
    converter.m_GenDuration = 2;
    return converter;
  }
  // Counts the units lying still on their spots, leaving out those on the move.
  static int Resting(const CurrencyZone& zone) {
    int n = 0;
    for (const auto& spot : zone.GetDropSpots()) n += !spot.m_IsFree && !spot.m_IsMoving;
    return n;
  }

  CurrencyZone_Dropable* woodZone = nullptr;
  CurrencyZone_Dropable* goldZone = nullptr;
  CurrencyZone_Pickable* output = nullptr;
};

TEST_F(ConverterTest, ItWaitsForEveryInputAndTakesExactlyItsCounts) {
  Converter& converter = Make();
  converter.Init(true);
  woodZone->FillSlot(5);
  goldZone->FillSlot(1);
  RunSeconds(2);
  EXPECT_FALSE(converter.IsGenerating());  // one gold is missing
  // FillSlot adds to what is there: gold goes from 1 to 3, which covers the 2 needed.
  goldZone->FillSlot(2);
  RunSeconds(1.1f);
  ASSERT_TRUE(converter.IsGenerating());
  // Of 5 wood 3 are taken, and of 3 gold 2, which leaves 2 and 1 on the spots.
  EXPECT_EQ(Resting(*woodZone), 2);
  EXPECT_EQ(Resting(*goldZone), 1);
  EXPECT_EQ(woodZone->GetSavedCount(), 5);  // the saved counts drop only when the unit is made
  EXPECT_EQ(goldZone->GetSavedCount(), 3);
  // Production lasts 2 seconds; the rest gives the new unit time to reach the output zone.
  RunSeconds(2.6f);
  EXPECT_EQ(woodZone->GetSavedCount(), 2);
  EXPECT_EQ(goldZone->GetSavedCount(), 1);
  EXPECT_EQ(output->GetNbSpotTaken(), 1);
  EXPECT_EQ(output->GetSavedCount(), 1);
  RunSeconds(3);
  EXPECT_FALSE(converter.IsGenerating());  // what is left is not enough for another
}

TEST_F(ConverterTest, AFullOutputStopsIt) {
  Converter& converter = Make(true, 1);
  converter.Init(true);
  // The single output place is taken, so the machine must not start although its inputs are
  // complete.
  output->FillSlot(1);
  woodZone->FillSlot(3);
  goldZone->FillSlot(2);
  RunSeconds(2);
  EXPECT_FALSE(converter.IsGenerating());
  EXPECT_EQ(Resting(*woodZone), 3);
}

TEST_F(ConverterTest, QuittingMidCycleKeepsTheInputUnits) {
  Converter& converter = Make();
  converter.Init(true);
  woodZone->FillSlot(3);
  goldZone->FillSlot(2);
  RunSeconds(1.2f);
  ASSERT_TRUE(converter.IsGenerating());
  // The converter goes in mid-production, when its inputs have left their spots but are still in
  // the saved counts.
  world.Destroy(converter.GetObject());
  Frame();
  Restart();
  // Make also points woodZone, goldZone and output at the new zones; the old ones went with the
  // first converter.
  Converter& again = Make();
  Frame();
  EXPECT_EQ(woodZone->GetSavedCount(), 3);
  EXPECT_EQ(goldZone->GetSavedCount(), 2);
  EXPECT_EQ(output->GetSavedCount(), 0);
  again.Init(true);
  // The restored 3 wood and 2 gold are enough for a full cycle, which starts again from the
  // beginning.
  RunSeconds(4.5f);
  EXPECT_EQ(output->GetSavedCount(), 1);
}

TEST_F(ConverterTest, ItsZonesAreOpenExactlyWhenItIsRepaired) {
  Converter& converter = Make(false);
  Frame();
  EXPECT_FALSE(woodZone->IsEnabled());
  EXPECT_FALSE(output->IsEnabled());
  converter.Init(true);  // revived, not repaired
  EXPECT_FALSE(woodZone->IsEnabled());
  EXPECT_FALSE(goldZone->IsEnabled());
  // Five units of one wood each pay the need of 5; they fly in, hence the wait that follows.
  for (int i = 0; i < 5; ++i) converter.m_NeedCurrency->GiveCurrency(Unit(wood, {3, 0, 0}), 1);
  RunSeconds(1.5f);
  ASSERT_TRUE(converter.IsRepaired());
  EXPECT_TRUE(woodZone->IsEnabled());
  EXPECT_TRUE(goldZone->IsEnabled());
  EXPECT_TRUE(output->IsEnabled());
}

TEST_F(ConverterTest, AProductionBonusShortensTheProductionTimeWhileItRuns) {
  Converter& converter = Make();
  converter.OnBonusActivated("ProductionTimed", 0.5f, true);
  // The bonus value is a factor on the duration: 2 seconds times 0.5 gives 1.
  EXPECT_FLOAT_EQ(converter.GetProductionTime(), 1);
  converter.OnBonusActivated("ProductionTimed", 0.5f, false);
  EXPECT_FLOAT_EQ(converter.GetProductionTime(), 2);
}

}  // namespace
}  // namespace game
