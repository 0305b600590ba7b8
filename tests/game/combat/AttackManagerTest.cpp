// The register of combatants: which one is the nearest enemy of a team, and how guard rewards are
// paid to the player one pack after another.
#include "game/combat/AttackManager.h"

#include <fstream>
#include <sstream>

#include "tests/game/combat/CombatTestSupport.h"

namespace game {
namespace {

// Checks the register of combatants with dummies placed around the origin, then follows reward
// packs into the player's stack over time. The search is made for team 0, so dummies of team 1 are
// the enemies. Dummies are registered by hand, and the order of those calls matters because it
// settles ties.
class AttackManagerTest : public testing_support::CombatTest {};

TEST_F(AttackManagerTest, FindNearestAttackByTeamRangeDeathAndRegistrationOrder) {
  struct Entry {
    glm::vec3 position;
    int team;
    bool dead;
  };
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    // The range is inclusive: an enemy 5 away is found with range 5 but not with 4.9.
    float range;
    int expected;  // index into entries, -1 for none
  };
  const Case cases[] = {
      {"nearest of the other team", {{{0, 0, 4}, 1, false}, {{0, 0, 2}, 1, false}}, 10, 1},
      {"own team ignored", {{{0, 0, 1}, 0, false}, {{0, 0, 3}, 1, false}}, 10, 1},
      {"dead ignored", {{{0, 0, 1}, 1, true}, {{0, 0, 3}, 1, false}}, 10, 1},
      {"beyond range", {{{0, 0, 5}, 1, false}}, 4.9f, -1},
      {"exactly at range", {{{0, 0, 5}, 1, false}}, 5, 0},
      {"three-dimensional distance", {{{0, 4, 0}, 1, false}, {{3.5f, 0, 0}, 1, false}}, 10, 1},
      {"tie: earlier registered", {{{0, 0, 3}, 1, false}, {{3, 0, 0}, 1, false}, {{0, 0, -3}, 1, false}}, 10, 0},
  };
  StartGame();
  PlacePlayer({0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<testing_support::TargetDummy*> dummies;
    for (const Entry& e : c.entries) {
      testing_support::TargetDummy& d = Dummy(e.position, e.team);
      d.dead = e.dead;
      attacks->RegisterAttack(d);
      dummies.push_back(&d);
    }
    // Distance counts height as well: in the three-dimensional case the dummy 4 up loses to the
    // one 3.5 to the side, though it is nearer on the ground.
    IAttack* found = attacks->FindNearestAttack(0, {0, 0, 0}, c.range);
    EXPECT_EQ(found, c.expected < 0 ? nullptr : dummies[static_cast<std::size_t>(c.expected)]);
    // The dummies stay in the world after their case, so they must leave the register or they
    // would be found in the next one.
    for (testing_support::TargetDummy* d : dummies) attacks->UnregisterAttack(*d);
  }
  EXPECT_EQ(attacks->FindNearestAttack(0, {0, 0, 0}, 100), nullptr) << "unregistered combatants are gone";
}

TEST_F(AttackManagerTest, DestroyedCombatantsAreDropped) {
  StartGame();
  testing_support::TargetDummy& d = Dummy({0, 0, 1}, 1);
  attacks->RegisterAttack(d);
  // Registering the same combatant twice must leave one entry.
  attacks->RegisterAttack(d);
  EXPECT_EQ(attacks->GetAttackCount(), 1u) << "registered once";
  world.Destroy(d.GetObject());
  // The object is destroyed without being unregistered first; after this frame the register must
  // have dropped it by itself.
  Frame();
  EXPECT_EQ(attacks->FindNearestAttack(0, {0, 0, 0}, 100), nullptr);
  EXPECT_EQ(attacks->GetAttackCount(), 0u);
}

TEST_F(AttackManagerTest, RewardPacksArePaidOneAfterAnotherAndTracked) {
  InstallServices();
  StartGame();
  const int money0 = stack->GetCurrencyCount(money);
  attacks->GiveReward({0, 0, 5}, {{&gold, 4}, {&money, 10}, {&gold, -3}});
  EXPECT_EQ(stack->GetCurrencyCount(gold), 4) << "the first pack at once";
  EXPECT_EQ(stack->GetCurrencyCount(money), money0);
  // The looks at 0.1 s and 0.25 s lie on either side of the 0.2 s between packs.
  Seconds(0.1f);
  EXPECT_EQ(stack->GetCurrencyCount(money), money0);
  Seconds(0.15f);
  EXPECT_EQ(stack->GetCurrencyCount(money), money0 + 10) << "the second 0.2 s later";
  Seconds(0.5f);
  EXPECT_EQ(stack->GetCurrencyCount(gold), 4) << "a negative pack takes nothing";
  // The services are shut down before the file is read, so that the analytics events are on disk
  // by then.
  servicesScope.reset();
  services.reset();
  std::ifstream in(dir / "analytics.jsonl");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Ennemies"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("Gold"), std::string::npos);
}

}  // namespace
}  // namespace game
