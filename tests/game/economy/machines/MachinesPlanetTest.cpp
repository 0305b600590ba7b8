// The machines of the shipped first planet, end to end: the astronaut pays the wood extractor's
// price, it fills, he takes what it made by standing next to it, it levels up, and the next run
// keeps all of it; the hourly gold mine and the plank converter stand on the centre island; and a
// picture of the working extractor with its stock widget (build/screenshots/planet1_extractor.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "game/economy/currency/CurrencyData.h"
#include "game/economy/machines/Converter.h"
#include "game/economy/machines/GenerateCurrency.h"
#include "game/economy/machines/GenerateCurrencyByHour.h"
#include "game/economy/machines/GenerateCurrencyUI.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/upgrades/WorldUpgradeUI.h"
#include "game/economy/zones/CurrencyZone_Dropable.h"
#include "game/economy/zones/CurrencyZone_Pickable.h"
#include "game/save/SaveManager.h"
#include "game/world/level/Level.h"
#include "game/world/revive/Revivable.h"
#include "tests/game/framework/OffscreenShot.h"
#include "tests/game/framework/ShippedGameTest.h"

namespace game {
namespace {

class MachinesPlanetTest : public testing_support::ShippedGameTest {
 protected:
  void SetUp() override {
    LoadShippedData();
    if (HasFatalFailure()) return;
    wood = data.Find<CurrencyData>("Wood");
    money = data.Find<CurrencyData>("Money");
    plank = data.Find<CurrencyData>("Plank");
    ASSERT_TRUE(wood && money && plank);
    StartGame();
  }
  template <class T>
  T* Named(const std::string& _Name) const {
    for (T* t : world.FindAll<T>(false))
      if (t->GetObject().Name() == _Name) return t;
    return nullptr;
  }
  void Seconds(float _Seconds) { Frames(static_cast<int>(_Seconds * 60 + 0.5f)); }
  // Stands where the machine's price is paid and its units are taken, on its south side.
  void StandBy(const eng::Component& _Machine) {
    player->Teleport(_Machine.GetTransform().Position() + glm::vec3(0, 0, -1.7f));
    Seconds(0.2f);
  }
  int Wood() const { return stack->GetCurrencyCount(*wood); }

  const CurrencyData *wood = nullptr, *money = nullptr, *plank = nullptr;
};

TEST_F(MachinesPlanetTest, TheWoodExtractorIsPaidFillsIsEmptiedLevelsUpAndIsKept) {
  GenerateCurrency* machine = Named<GenerateCurrency>("Extractor_Wood");
  ASSERT_NE(machine, nullptr);
  EXPECT_FALSE(machine->IsUnlocked());
  // The centre bubble's second level reaches it.
  machine->m_Revivable->Revive(false);
  // The price is scaled by the planet's multiplier for the machine.
  const int price = machine->m_NeedCurrency->GetNeeds().front().GetTotalCount();
  stack->GiveCurrency(*wood, price);
  StandBy(*machine);
  Seconds(4);
  ASSERT_TRUE(machine->IsUnlocked());
  EXPECT_EQ(Wood(), 0);
  ASSERT_NE(machine->GetCurrencyUI(), nullptr);
  EXPECT_TRUE(machine->GetCurrencyUI()->IsShown());
  // Walk away while it fills: one unit per 6 s, five places.
  player->Teleport(machine->GetTransform().Position() + glm::vec3(6, 0, -2));
  Seconds(31);
  EXPECT_EQ(machine->GetCount(), 5);
  EXPECT_EQ(machine->GetCurrencyUI()->GetShownText(), "5/5");
  EXPECT_EQ(SaveManager::Instance()->GetObjectCurrencyQuantity("Extractor", machine->GetObject(), false), 5);
  StandBy(*machine);
  Seconds(2);
  EXPECT_EQ(machine->GetCount(), 0);
  EXPECT_EQ(Wood(), 5);  // the units flew to the astronaut
  ASSERT_NE(machine->GetUpgradeUI(), nullptr);
  EXPECT_TRUE(machine->GetUpgradeUI()->IsEnabled());
  stack->GiveCurrency(*money, 50);
  machine->GetUpgradeUI()->OnButtonClicked();  // the widget's button
  EXPECT_EQ(machine->GetLevel(), 1);
  EXPECT_EQ(machine->GetMaxCapacity(), 8);
  Seconds(1);

  StartGame();  // the next run
  machine = Named<GenerateCurrency>("Extractor_Wood");
  ASSERT_NE(machine, nullptr);
  EXPECT_TRUE(machine->IsUnlocked());
  EXPECT_EQ(machine->GetLevel(), 1);
  EXPECT_EQ(Wood(), 5);
}

TEST_F(MachinesPlanetTest, TheMineAndTheConverterStandOnTheCentreIsland) {
  const Level* level = Level::Instance();
  ASSERT_NE(level, nullptr);
  bool hasPlank = false;
  for (const CurrencyData* kind : level->m_LevelCurrencies) hasPlank |= kind == plank;
  EXPECT_TRUE(hasPlank);
  GenerateCurrencyByHour* mine = Named<GenerateCurrencyByHour>("HourlyMine_Gold");
  Converter* converter = Named<Converter>("Converter_Plank");
  ASSERT_TRUE(mine && converter);
  // Within the centre bubble's last level (centre (0, 3), radius 17): the player meets them there.
  for (const eng::Component* c : {static_cast<const eng::Component*>(mine), static_cast<const eng::Component*>(converter)})
    EXPECT_LT(glm::distance(c->GetTransform().Position(), glm::vec3(0, 0, 3)), 13.0f) << c->GetObject().Name();
  EXPECT_FALSE(converter->m_TargetZone->IsEnabled());  // closed until repaired
}

TEST_F(MachinesPlanetTest, TheConverterTurnsPaidWoodIntoPlanks) {
  Converter* converter = Named<Converter>("Converter_Plank");
  ASSERT_NE(converter, nullptr);
  converter->Revive(false);
  for (const NeedCurrency::Need& need : converter->m_NeedCurrency->GetNeeds())
    stack->GiveCurrency(*need.m_Data, need.GetTotalCount());
  StandBy(*converter);
  Seconds(5);
  ASSERT_TRUE(converter->IsRepaired());
  EXPECT_EQ(Wood(), 0);
  CurrencyZone_Dropable* input = converter->m_Needs.front().m_CurrencyZone.Get();
  ASSERT_NE(input, nullptr);
  stack->GiveCurrency(*wood, 6);
  // Paid in as the astronaut pays when he stops on the pad (a teleport does not stop him anew).
  stack->GiveCurrency(*input);
  Seconds(3);
  EXPECT_EQ(Wood(), 0);  // six places, six units paid in
  player->Teleport(converter->GetTransform().Position() + glm::vec3(0, 0, 4));
  Seconds(2 * (0.5f + converter->m_GenDuration) + 2);
  EXPECT_EQ(converter->m_TargetZone->GetNbSpotTaken(), 2);
}

TEST_F(MachinesPlanetTest, PictureOfTheWorkingExtractor) {
  GenerateCurrency* machine = Named<GenerateCurrency>("Extractor_Wood");
  ASSERT_NE(machine, nullptr);
  machine->m_Revivable->Revive(false);
  stack->GiveCurrency(*wood, machine->m_NeedCurrency->GetNeeds().front().GetTotalCount());
  StandBy(*machine);
  Seconds(3);
  ASSERT_TRUE(machine->IsUnlocked());
  player->Teleport(machine->GetTransform().Position() + glm::vec3(3.5f, 0, -2.5f));
  Seconds(13);
  const testing_support::OffscreenShot shot = testing_support::ShootOffscreen(world, "planet1_extractor", 1);
  if (shot.NoContext()) GTEST_SKIP() << "no GL context on this machine";
  ASSERT_EQ(shot.status, 0);
  ASSERT_TRUE(shot.image);
  // With OUTPOST_DOCS_SHOTS set to a folder, a half-size copy for the README (scripts/screenshots).
  if (std::getenv("OUTPOST_DOCS_SHOTS"))
    shot.image->HalfSize().WritePng((std::filesystem::path(std::getenv("OUTPOST_DOCS_SHOTS")) / "planet1_extractor.png").string());
  EXPECT_EQ(machine->GetCurrencyUI()->GetShownText(), "2/5");
  // The stock widget's dark blue plate is drawn: the same view without it has far less of that blue.
  auto plate = [](const eng::Image& _Image) {
    int n = 0;
    for (int y = 0; y < _Image.height; y += 2)
      for (int x = 0; x < _Image.width; x += 2) {
        const glm::vec4 p = _Image.Pixel(x, y) * 255.0f;
        n += p.z > 90 && p.z < 140 && p.x > 35 && p.x < 70 && p.y > 50 && p.y < 90;
      }
    return n;
  };
  const int with = plate(*shot.image);
  machine->GetCurrencyUI()->SetEnabled(false);
  const testing_support::OffscreenShot without = testing_support::ShootOffscreen(world, "planet1_extractor_bare", 1);
  ASSERT_TRUE(without.image);
  EXPECT_GT(with - plate(*without.image), 300) << "the stock widget shows";
}

}  // namespace
}  // namespace game
