// The guards of the shipped first planet, end to end: the astronaut walks up to the east far
// island's guard, shoots it dead and picks up its gold, and a new guard comes once he has gone; he
// beats the south camp (with the fire-power upgrade), its gate sinks and the way onto the south
// bridge's deck opens, and the next run shows the camp empty and the gate gone from the start. Also
// a picture of a fight (build/screenshots/planet1_fight.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <glm/geometric.hpp>

#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/storage/SaveSerializer.h"
#include "engine/ui/UiSystem.h"
#include "game/combat/Bullet.h"
#include "game/combat/enemies/Enemy.h"
#include "game/combat/enemies/EnemyCollectible.h"
#include "game/combat/enemies/EnemySpot.h"
#include "game/combat/enemies/NewEnemy.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/FSMManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/save/SaveManager.h"
#include "tests/game/framework/ShippedGameTest.h"
#include "tests/game/framework/OffscreenShot.h"

namespace game {
namespace {

class CombatPlanetTest : public testing_support::ShippedGameTest {
 protected:
  void SetUp() override {
    LoadShippedData();
    if (HasFatalFailure()) return;
    gold = data.Find<CurrencyData>("Gold");
    ASSERT_NE(gold, nullptr);
    StartGame();
  }

  template <class T>
  T* Named(const std::string& _Name) const {
    for (T* t : world.FindAll<T>(false))
      if (t->GetObject().Name() == _Name) return t;
    return nullptr;
  }
  void Seconds(float _Seconds) { Frames(static_cast<int>(_Seconds * 60 + 0.5f)); }

  // Walks over every loose unit of the kind lying within `_Radius` of `_Around`, as a player picks up
  // what a guard dropped there (the planet has other gold lying about).
  int PickUp(const CurrencyData& _Kind, const glm::vec3& _Around, float _Radius) {
    int picked = 0;
    std::vector<eng::Ref<Currency>> units;
    for (Currency* unit : world.FindAll<Currency>(false)) units.emplace_back(unit);
    for (const eng::Ref<Currency>& ref : units) {
      Currency* unit = ref.Get();
      if (!unit || unit->m_CurrencyData != &_Kind || unit->IsCollected() || unit->IsPassive()) continue;
      const eng::TriggerVolume* trigger = unit->m_Trigger.Get();
      if (!trigger || !trigger->IsActiveAndEnabled()) continue;
      if (glm::distance(unit->GetTransform().Position(), _Around) > _Radius) continue;
      player->Teleport(unit->GetTransform().Position());
      for (int i = 0; i < 4; ++i) Frame();
      ++picked;
    }
    return picked;
  }

  // True when the south bridge's north end, behind the camp's gate, is walkable ground.
  bool DeckOpen() {
    return eng::NavSystem::Of(world).FindNearestPoint({1, 0, -21.6f}, 0.3f).has_value();
  }

  const CurrencyData* gold = nullptr;
};

TEST_F(CombatPlanetTest, TheEastFarGuardFightsToDeathPaysGoldAndComesBackOnceThePlayerLeft) {
  EnemySpot* spot = Named<EnemySpot>("EnemySpot_EF_1");
  ASSERT_NE(spot, nullptr);
  NewEnemy* guard = spot->GetEnemy();
  ASSERT_NE(guard, nullptr);
  ASSERT_EQ(guard->GetState(), NewEnemy::State::IDLE);
  eng::Ref<NewEnemy> first(guard);
  const float lifeBefore = player->GetLife();
  // A permanent bonus shortens the wait for the next guard (to a fifth of its 30 s).
  SaveManager::Instance()->SetEnemyRespawnTimeMultiplier(0.2f);
  spot->OnPermaBonusActivated(EnemySpot::c_RespawnBonusKey);
  const float delay = spot->GetRuntimeRespawnDelay();
  ASSERT_GT(delay, 0);

  // The player steps into the guard's ring: it notices him, and he shoots back until it falls.
  player->Teleport(spot->GetTransform().Position() + glm::vec3(-3, 0, 0));
  bool sawFight = false;
  for (int frame = 0; frame < 60 * 20 && first && !first->IsDead(); ++frame) {
    Frame();
    sawFight = sawFight || first->GetState() == NewEnemy::State::ATTACKING;
  }
  ASSERT_TRUE(first);
  EXPECT_TRUE(sawFight);
  EXPECT_TRUE(first->IsDead()) << "one guard falls to a player who fights back";
  EXPECT_FALSE(player->IsDead());
  EXPECT_LT(player->GetLife(), lifeBefore) << "it did shoot back";

  // Its gold lands on a ring around where it fell (at most 2.2 away) and is picked up.
  const int goldBefore = stack->GetCurrencyCount(*gold);
  const glm::vec3 fell = first->GetTransform().Position();
  Seconds(1);
  EXPECT_EQ(PickUp(*gold, fell, 3), first->m_BaseRewardAmount);
  Seconds(1);
  EXPECT_EQ(stack->GetCurrencyCount(*gold), goldBefore + first->m_BaseRewardAmount);

  // Standing in the spot, no new guard comes; once he walks away, one does.
  player->Teleport(spot->GetTransform().Position() + glm::vec3(-1, 0, 0));
  Seconds(delay + 1);
  EXPECT_EQ(spot->GetEnemy(), nullptr);
  player->Teleport({0, 0, 0});
  Seconds(0.5f);
  ASSERT_NE(spot->GetEnemy(), nullptr);
  EXPECT_FALSE(spot->GetEnemy()->IsDead());
  EXPECT_FALSE(first) << "the dead one is gone";
}

TEST_F(CombatPlanetTest, TheSouthCampFallsItsGateOpensTheDeckAndStaysOpenOnTheNextRun) {
  EnemyCollectible* camp = Named<EnemyCollectible>("SouthCamp");
  ASSERT_NE(camp, nullptr);
  ASSERT_EQ(camp->GetEnemiesCount(), 3);
  EXPECT_FALSE(DeckOpen()) << "the gate closes the way";
  player->OnUpgrade("FireRate", 2, 3, false);

  player->Teleport(camp->GetTransform().Position() + glm::vec3(0, 0, 5));
  for (int frame = 0; frame < 60 * 40 && camp->GetRemainingCount() > 0 && !player->IsDead(); ++frame) Frame();
  EXPECT_EQ(camp->GetRemainingCount(), 0);
  EXPECT_FALSE(player->IsDead());
  Seconds(2);
  EXPECT_TRUE(DeckOpen()) << "the way onto the south bridge's deck is open";
  // The next run: the camp is empty and its gate gone from the first frame of play.
  StartGame();
  camp = Named<EnemyCollectible>("SouthCamp");
  ASSERT_NE(camp, nullptr);
  EXPECT_EQ(camp->GetRemainingCount(), 0);
  EXPECT_EQ(world.FindAll<Enemy>(false).size(), 0u);
  EXPECT_EQ(camp->GetObject().FindChild("SouthCampGate"), nullptr);
  EXPECT_TRUE(DeckOpen());
  // The level file holds the three deaths.
  eng::storage::SaveSerializer reader(dir);
  eng::storage::SaveSettings settings{SaveManager::c_LevelFile};
  reader.LoadIntoMemory(settings);
  for (const char* key : {"Enemy_SouthCamp_Camp_Enemy_1", "Enemy_SouthCamp_Camp_Enemy_2", "Enemy_SouthCamp_Camp_Enemy_3"}) {
    const eng::storage::SaveValue* value = reader.Find(key, settings);
    ASSERT_NE(value, nullptr) << key;
    ASSERT_TRUE(std::holds_alternative<std::int32_t>(*value)) << key;
    EXPECT_EQ(std::get<std::int32_t>(*value), 1) << key;
  }
}

TEST_F(CombatPlanetTest, WithoutTheFireRateUpgradeTheCampBeatsTheAstronaut) {
  EnemyCollectible* camp = Named<EnemyCollectible>("SouthCamp");
  ASSERT_NE(camp, nullptr);
  player->Teleport(camp->GetTransform().Position() + glm::vec3(0, 0, 5));
  for (int frame = 0; frame < 60 * 40 && camp->GetRemainingCount() > 0 && !player->IsDead(); ++frame) Frame();
  EXPECT_TRUE(player->IsDead());
  EXPECT_GT(camp->GetRemainingCount(), 0);
}

TEST_F(CombatPlanetTest, AFightOnScreenShowsTheGuardItsLifeBarBulletsBothWaysAndTheGauge) {
  EnemySpot* spot = Named<EnemySpot>("EnemySpot_EF_1");
  ASSERT_NE(spot, nullptr);
  eng::Ref<NewEnemy> guard(spot->GetEnemy());
  ASSERT_TRUE(guard);
  // Close enough that the astronaut's own bubble clears the fog around both of them.
  player->Teleport(spot->GetTransform().Position() + glm::vec3(2.6f, 0, 0.3f));
  Seconds(0.5f);  // the camera settles on the fight
  // Play on until shots fly both ways at once.
  // A shot counts once it is well on its way (a third of the way from the shooter).
  auto inFlight = [&](const char* _Name, const glm::vec3& _From) {
    for (Bullet* b : world.FindAll<Bullet>(false))
      if (b->GetObject().Name() == _Name && b->IsFlying() &&
          glm::distance(b->GetTransform().Position(), _From) > 0.8f)
        return true;
    return false;
  };
  bool bothWays = false;
  for (int frame = 0; frame < 60 * 6 && !bothWays && guard && !guard->IsDead(); ++frame) {
    Frame();
    bothWays = inFlight("Bullet_Guard", guard->GetTransform().Position()) &&
               inFlight("Bullet_Player", player->GetTransform().Position());
  }
  ASSERT_TRUE(bothWays);
  const testing_support::OffscreenShot shot = testing_support::ShootOffscreen(world, "planet1_fight", 1);
  if (shot.NoContext()) GTEST_SKIP() << "no GL context on this machine";
  // With OUTPOST_DOCS_SHOTS set to a folder, a half-size copy for the README (scripts/screenshots).
  if (shot.image && std::getenv("OUTPOST_DOCS_SHOTS"))
    shot.image->HalfSize().WritePng((std::filesystem::path(std::getenv("OUTPOST_DOCS_SHOTS")) / "planet1_fight.png").string());
  ASSERT_EQ(shot.status, 0);
  ASSERT_TRUE(shot.image);
  const eng::Image& image = *shot.image;
  // The guard's red suit and life bar stand out from the grass, sea and fog.
  int red = 0, total = 0;
  for (int y = 0; y < image.height; y += 4)
    for (int x = 0; x < image.width; x += 4) {
      const glm::vec4 p = image.Pixel(x, y);
      red += p.x > 0.6f && p.x > p.y + 0.3f && p.x > p.z + 0.3f;
      ++total;
    }
  EXPECT_GT(red, total / 800) << "the guard shows";
  // The oxygen gauge: a bright panel in the bottom left corner, clear of the top bar and the mission
  // panel (the picture's first rows are its top).
  int bright = 0;
  for (int y = image.height - 84; y < image.height - 28; y += 2)
    for (int x = 20; x < 260; x += 4) {
      const glm::vec4 p = image.Pixel(x, y);
      bright += p.x > 0.85f && p.y > 0.85f && p.z > 0.85f;
    }
  EXPECT_GT(bright, 100) << "the oxygen gauge shows";
}

}  // namespace
}  // namespace game
