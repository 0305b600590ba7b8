/*
 * Checks the places, counts and saving of currency zones: input zones that units are paid into and
 * output zones that units are picked up from. A unit reserves its place and enters the saved count
 * as soon as it sets off, but counts as available only after a flight of one second. Tests
 * therefore build a zone with MakeZone, fill it with Pay or FillSlot, and run the clock past that
 * second before they expect resting units. Restart destroys the zone and reloads, after which a
 * zone made again under the same name and key shows what was saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/ui/Label.h"
#include "game/economy/currency/CurrencyLine.h"
#include "game/economy/currency/WorldCurrencyUI.h"
#include "game/economy/zones/CurrencyZone_Dropable.h"
#include "game/economy/zones/CurrencyZone_Pickable.h"
#include "tests/game/economy/needs/NeedTestSupport.h"

namespace game {
namespace {

class CurrencyZoneTest : public testing_support::NeedTest {
 protected:
  CurrencyZoneTest() { Open(); }

  // A zone under a machine, with its places one metre apart along x.
  template <class Z>
  Z& MakeZone(int places, const std::string& name = "Input") {
    eng::World::CreationBatch batch(world);
    // The machine is looked up first so that a second zone, or one made after a restart, hangs
    // under the same parent.
    eng::Object* machine = world.Find("Machine");
    if (!machine) machine = &world.CreateObject("Machine");
    eng::Object& object = world.CreateObject(name, machine);
    auto& zone = object.AddComponent<Z>();
    zone.m_SaveKey = "Zone";
    zone.m_CurrencyType = wood;
    zone.m_ModelGo.Reset(&world.CreateObject("Model", &object));
    for (int i = 0; i < places; ++i) {
      eng::Object& place = world.CreateObject("Place" + std::to_string(i), &object);
      place.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 2});
      zone.m_SpotTrs.emplace_back(&place);
    }
    // Decided at compile time, so the assignment is not compiled for an output zone.
    if constexpr (std::is_same_v<Z, CurrencyZone_Dropable>) zone.m_CurrencyUITemplate = label;
    return zone;
  }
  // The zone passed in must not be used afterwards; callers make a new one with MakeZone.
  void Restart(CurrencyZone& zone) {
    world.Destroy(zone.GetObject());
    Reload();
  }
  // The label counts free places, not units: an input zone with three places and one unit paid
  // shows 2.
  static std::string FreeShown(const CurrencyZone_Dropable& zone) {
    return zone.GetCurrencyUI()->GetLine("Wood")->m_CountText->GetText();
  }
  static int Resting(const CurrencyZone& zone) {
    int n = 0;
    // A place reserved by a unit in flight is neither free nor resting, so it is left out here.
    for (const auto& spot : zone.GetDropSpots()) n += !spot.m_IsFree && !spot.m_IsMoving;
    return n;
  }
};

TEST_F(CurrencyZoneTest, AnInputZoneTakesOneUnitPerPaymentAndCountsItOnlyOnceItHasLanded) {
  auto& zone = MakeZone<CurrencyZone_Dropable>(3);
  EXPECT_TRUE(zone.CanGiveCurrency(*wood, 50));  // the amount is not considered
  eng::Ref<Currency> unit = Pay(zone, wood, 5);
  // The payment of 5 still takes a single place, leaving 2 of 3. That place is reserved and saved
  // at once, while the available amount stays 0 until the landing.
  EXPECT_EQ(zone.GetCurrencyNeededAmount(*wood), 2);
  EXPECT_EQ(zone.GetCurrencyAmount(*wood), 0);
  EXPECT_EQ(zone.GetSavedCount(), 1);
  EXPECT_EQ(FreeShown(zone), "2");
  RunSeconds(0.5f);
  EXPECT_EQ(zone.GetCurrencyAmount(*wood), 0);  // a flight lasts one second
  // This brings the total to 1.05 s, just past the end of the flight.
  RunSeconds(0.55f);
  EXPECT_EQ(zone.GetCurrencyAmount(*wood), 1);
  ASSERT_TRUE(unit);
  EXPECT_LT(glm::distance(unit->GetTransform().Position(), zone.m_SpotTrs[0]->GetTransform().Position()), 1e-4f);
  EXPECT_EQ(&unit->GetObject().Parent()->GetTransform(), &zone.GetTransform());
  EXPECT_FALSE(unit->m_Trigger->Enabled());  // paid units cannot be picked up again
  EXPECT_EQ(zone.GetCurrencyNeededAmount(*fish), 0);
  EXPECT_FALSE(zone.CanGiveCurrency(*fish));
}

TEST_F(CurrencyZoneTest, ConsumersTakeOnlyRestingUnitsAndLowerTheSavedCountThemselves) {
  auto& zone = MakeZone<CurrencyZone_Dropable>(4);
  zone.FillSlot(2);
  RunSeconds(1.1f);
  Pay(zone, wood, 1);  // still flying
  // Two units rest and one is flying, so one of the four places is free.
  EXPECT_EQ(FreeShown(zone), "1");
  EXPECT_TRUE(zone.HasCurrencyCount(*wood, 2));
  EXPECT_FALSE(zone.HasCurrencyCount(*wood, 3));
  // Five are asked for but only the two resting units are handed over. The one in flight keeps its
  // place, which gives a capacity of 4 - 1 = 3.
  std::vector<Currency*> taken = zone.PickCurrencyCount(*wood, 5);
  EXPECT_EQ(taken.size(), 2u);
  EXPECT_EQ(zone.GetCapacity(), 3);
  EXPECT_EQ(FreeShown(zone), "3");
  EXPECT_EQ(zone.GetCurrencyAmount(*wood), 0);
  // Picking leaves the saved count at 3. It drops to 1 only when the consumer reports the two
  // units through TookCurrency.
  EXPECT_EQ(zone.GetSavedCount(), 3);
  zone.TookCurrency(2);
  EXPECT_EQ(zone.GetSavedCount(), 1);
  RunSeconds(1.1f);
  EXPECT_EQ(zone.PickCurrencyCount(*wood, 1).size(), 1u);
  EXPECT_TRUE(zone.PickCurrencyCount(*fish, 1).empty());
}

TEST_F(CurrencyZoneTest, AFullOrDisabledZoneRefusesUnitsWithoutKeepingThem) {
  auto& zone = MakeZone<CurrencyZone_Dropable>(1);
  Pay(zone, wood, 1);
  // The only place is already reserved although its unit has not landed.
  EXPECT_FALSE(zone.CanGiveCurrency());
  eng::Ref<Currency> extra = Pay(zone, wood, 1);
  eng::Ref<Currency> wrong = Pay(zone, fish, 1);
  // Refused units are gone after this frame, and neither the saved count nor the places have
  // changed.
  Frame();
  EXPECT_FALSE(extra);
  EXPECT_FALSE(wrong);
  EXPECT_EQ(zone.GetSavedCount(), 1);
  EXPECT_EQ(zone.GetNbSpotTaken(), 1);

  auto& other = MakeZone<CurrencyZone_Dropable>(2, "Other");
  // Disabling a zone refuses payments and also hides its model and its label; enabling it again
  // brings the label back.
  other.SetEnabled(false);
  EXPECT_FALSE(other.CanGiveCurrency());
  EXPECT_FALSE(other.m_ModelGo->ActiveSelf());
  EXPECT_FALSE(other.GetCurrencyUI()->GetObject().ActiveSelf());
  other.SetEnabled(true);
  EXPECT_TRUE(other.CanGiveCurrency(*wood));
  EXPECT_TRUE(other.GetCurrencyUI()->GetObject().ActiveSelf());
}

TEST_F(CurrencyZoneTest, AfterARestartAZoneShowsItsUnitsInItsFirstPlacesAtOnce) {
  auto& zone = MakeZone<CurrencyZone_Pickable>(6);
  zone.FillSlot(4);
  EXPECT_EQ(zone.GetSavedCount(), 4);
  Restart(zone);
  Frame();
  auto& again = MakeZone<CurrencyZone_Pickable>(6);
  // No frame has run since the zone was made, so the saved units have to be resting already,
  // without a flight.
  EXPECT_EQ(Resting(again), 4);
  for (int i = 0; i < 6; ++i) {
    const auto& spot = again.GetDropSpots()[i];
    EXPECT_EQ(spot.m_IsFree, i >= 4) << i;
    if (i < 4) {
      EXPECT_LT(glm::distance(spot.m_Currency->GetTransform().Position(), again.m_SpotTrs[i]->GetTransform().Position()), 1e-4f) << i;
    }
  }
  EXPECT_EQ(again.GetSavedCount(), 4);
}

TEST_F(CurrencyZoneTest, ASavedCountThatDoesNotFitThePlacesIsCorrected) {
  struct Case {
    int saved;
    int expected;
  };
  // With three places, 99 is cut down to 3, -4 is raised to 0, and 2 is kept. The correction must
  // reach the saved count too, not just the units shown.
  for (const Case& c : {Case{99, 3}, Case{-4, 0}, Case{2, 2}}) {
    // This zone has no places. It only supplies the object under which the count is saved, before
    // the zone under test is made.
    auto& probe = MakeZone<CurrencyZone_Pickable>(0);
    SaveManager::Instance()->SaveObjectCurrencyQuantity("Zone", probe.GetObject(), true, c.saved);
    Restart(probe);
    Frame();
    auto& zone = MakeZone<CurrencyZone_Pickable>(3);
    EXPECT_EQ(Resting(zone), c.expected) << c.saved;
    EXPECT_EQ(zone.GetSavedCount(), c.expected) << c.saved;
    // Clears this case's zone away so that the next case starts with a new one.
    Restart(zone);
    Frame();
  }
}

TEST_F(CurrencyZoneTest, UnitsOfAnOutputZoneArePickedUpOneByOne) {
  auto& zone = MakeZone<CurrencyZone_Pickable>(3);
  int picked = 0;
  zone.onPickCurrency.Connect([&] { ++picked; });
  zone.FillSlot(5);  // only three fit
  EXPECT_EQ(zone.GetSavedCount(), 3);
  Currency* first = zone.GetDropSpots()[0].m_Currency.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->m_Trigger->Enabled());  // not while it flies
  RunSeconds(1.1f);
  EXPECT_TRUE(first->m_Trigger->Enabled());
  EXPECT_FALSE(first->m_BaseModel->ActiveSelf());

  // Collecting a unit of an output zone fires the signal once, frees the place and lowers the
  // saved count, with no call to TookCurrency.
  first->Collect();
  first->Destroy();
  EXPECT_EQ(picked, 1);
  EXPECT_TRUE(zone.GetDropSpots()[0].m_IsFree);
  EXPECT_EQ(zone.GetSavedCount(), 2);
  zone.FillSlot(1);  // the freed place is the first again
  EXPECT_FALSE(zone.GetDropSpots()[0].m_IsFree);
  EXPECT_EQ(zone.GetSavedCount(), 3);
}

TEST_F(CurrencyZoneTest, AZoneSwitchedOffLandsItsFlightsAtOnce) {
  auto& zone = MakeZone<CurrencyZone_Pickable>(2);
  zone.FillSlot(1);
  // The unit is still in flight here. Switching the object off must finish the flight, or the unit
  // would be left between places with its trigger disabled.
  zone.GetObject().SetActive(false);
  EXPECT_EQ(Resting(zone), 1);
  zone.GetObject().SetActive(true);
  EXPECT_TRUE(zone.GetDropSpots()[0].m_Currency->m_Trigger->Enabled());
}

}  // namespace
}  // namespace game
