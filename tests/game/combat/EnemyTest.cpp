// The camp guards and their group: a guard the player may shoot once he is close, that fights back
// only once hit, pays its packs to the player and stays dead on later runs; the group's counter and
// its gate, which sinks away when the last guard falls, or is gone at once when the camp was beaten
// in an earlier run.
#include "game/combat/enemies/Enemy.h"

#include <glm/geometric.hpp>

#include "engine/nav/NavBlocker.h"
#include "engine/ui/Label.h"
#include "game/combat/Bullet.h"
#include "game/combat/LifeBar.h"
#include "game/combat/enemies/EnemyCollectible.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace game {
namespace {

using State = Enemy::State;

// Guards here belong to a camp and keep their death in the save store, so the object names given
// by the helpers are part of what is tested.
class EnemyTest : public testing_support::CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    eng::DataErrors errors;
    campGuard = library.AddTemplate("test_camp_guard", R"({"name": "CampGuard", "components": [{"type": "Animator"}, {"type": "Enemy", "m_Animator": ".",
        "m_LifeBar": "./LifeBar", "m_BulletTemplate": "test_bullet", "m_LifeBase": 2, "m_HitRadius": 0.7,
        "m_MoveSpeed": 3, "m_AttackFirerate": 1, "m_AttackRange": 5, "m_AttackOutRange": 9, "m_BulletSpeed": 10,
        "m_BulletDamage": 1}],
      "children": [{"name": "LifeBar", "components": [{"type": "LifeBar", "m_CanvasGroup": "./Group", "m_LifeFill": "./Group/Fill"}],
                    "children": [{"name": "Group", "components": [{"type": "Fader"}],
                                  "children": [{"name": "Fill", "components": [{"type": "UiImage"}]}]}]}]})", errors);
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
  }

  // A camp of `_Count` guards in a row south of the origin, with a gate and a counter.
  EnemyCollectible& MakeCamp(int _Count) {
    // The rewards, names and references are set before the batch ends. A camp that was already
    // beaten must come out of this function with its gate gone, so nothing may be left to fill in
    // afterwards.
    eng::World::CreationBatch batch(world);
    eng::Object& camp = world.CreateObject("Camp", &level->GetObject());
    EnemyCollectible& group = camp.AddComponent<EnemyCollectible>();
    for (int i = 0; i < _Count; ++i) {
      eng::Object* o = world.Instantiate(*campGuard, {2.f * i, 0, -3}, glm::quat(1, 0, 0, 0), &camp);
      // The names of the camp and the guard form the save key: Camp and Camp_Enemy_1 give
      // Enemy_Camp_Camp_Enemy_1. They must be the same in a later run, or the saved death would
      // not be found.
      o->SetName("Camp_Enemy_" + std::to_string(i + 1));
      Enemy* enemy = o->GetComponent<Enemy>();
      // The order matters: the gold is paid at the moment of death and the money follows shortly
      // after.
      enemy->m_Rewards = {{&gold, 2}, {&money, 5}};
      group.m_Enemies.emplace_back(enemy);
    }
    eng::Object& gate = world.CreateObject("Gate", &camp);
    // The height of 2 is the starting value against which the sinking is measured.
    gate.GetTransform().SetLocalScale({1, 2, 1});
    gate.AddComponent<eng::NavBlocker>().m_Size = {4, 2, 1};
    eng::Object& counter = world.CreateObject("Counter", &camp);
    group.m_CounterContainer = &counter;
    group.m_CounterText = &world.CreateObject("Text", &counter).AddComponent<eng::ui::Label>();
    group.m_BlockerTr = &gate;
    group.m_DestroyDuration = 0.5f;
    return group;
  }
  std::vector<Enemy*> Guards() const { return world.FindAll<Enemy>(false); }

  const eng::Template* campGuard = nullptr;
};

TEST_F(EnemyTest, TheClosePlayerTargetsAnIdleGuardThatFightsBackOnlyOnceHit) {
  StartGame();
  // Without a bullet template the player still picks targets but fires no bullets. Damage then
  // comes just from the test's own calls, and a bullet found in the world belongs to a guard.
  player->m_BulletTemplate = nullptr;
  MakeCamp(1);
  Enemy& guard = *Guards().front();
  const glm::vec3 home = guard.GetTransform().Position();
  struct Step {
    glm::vec3 playerAt;
    bool attacker;
  };
  // Attack range 5, give-up range 9.
  const Step steps[] = {{{0, 0, 6}, false}, {{0, 0, 1.5f}, true}, {{0, 0, 5}, true}, {{0, 0, 6.1f}, false}};
  // The guard stands at z = -3, so the distances are 9, 4.5, 8 and 9.1. The player becomes an
  // attacker within 5 and stays one until he is beyond 9. At 8 the result is true because the step
  // before came close enough, so the order of the steps matters.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.playerAt.z);
    PlacePlayer(s.playerAt);
    Frames(2, kDt);
    EXPECT_EQ(guard.IsPlayerAttacker(), s.attacker);
    EXPECT_EQ(player->GetCurrentAttackTarget(), s.attacker ? &guard : nullptr);
  }
  EXPECT_EQ(guard.GetState(), State::IDLE);
  EXPECT_EQ(guard.GetTransform().Position(), home) << "it neither moves nor shoots before it is hit";
  EXPECT_EQ(world.FindAll<Bullet>(false).size(), 0u);

  // A distance of 4 lies within the attack range of 5, so the blow makes the guard shoot instead
  // of chase.
  PlacePlayer({0, 0, 1});
  guard.TakeDamage(player, 1);
  EXPECT_EQ(guard.GetState(), State::ATTACKING);
  EXPECT_EQ(guard.GetCurrentTarget(), player);
  Frame(kDt);
  EXPECT_EQ(world.FindAll<Bullet>(false).size(), 1u) << "hit, it shoots back";
}

TEST_F(EnemyTest, AKilledGuardPaysItsTwoPacksApartAndIsSavedDead) {
  StartGame();
  player->m_BulletTemplate = nullptr;
  PlacePlayer({0, 0, 10});
  MakeCamp(1);
  Enemy& guard = *Guards().front();
  // Money is compared with the count before the kill, so the check does not depend on what the
  // stack holds at the start.
  const int money0 = stack->GetCurrencyCount(money);
  int died = 0;
  guard.onDied.Connect([&](Enemy&, bool _Immediate) {
    ++died;
    EXPECT_FALSE(_Immediate);
  });
  guard.TakeDamage(player, 1);
  // One damage on a life of 2 leaves half the bar.
  EXPECT_NEAR(guard.m_LifeBar->GetFillAmount(), 0.5f, 1e-5f);
  guard.TakeDamage(player, 1);
  // The guard is already dead by now. This blow must raise no second onDied and pay no second
  // reward.
  guard.TakeDamage(player, 1);
  EXPECT_EQ(died, 1);
  EXPECT_EQ(stack->GetCurrencyCount(gold), 2) << "the first pack at once";
  EXPECT_EQ(stack->GetCurrencyCount(money), money0);
  // 15 frames, just past the 0.2 s between the two packs.
  Seconds(0.25f);
  EXPECT_EQ(stack->GetCurrencyCount(money), money0 + 5) << "the second 0.2 s later";
  Seconds(1);
  EXPECT_EQ(stack->GetCurrencyCount(gold), 2) << "paid once";
  // A saved state of 1 means dead, and the key below shows how it is built from the names of
  // parent and guard.
  EXPECT_EQ(save->GetObjectState(Enemy::c_SavePrefix, guard.GetObject(), true), 1);
  EXPECT_EQ(SaveManager::ObjectStateKey(Enemy::c_SavePrefix, guard.GetObject(), true), "Enemy_Camp_Camp_Enemy_1");
}

TEST_F(EnemyTest, TheBeatenCampOpensItsGateAnimatedThenAtOnceOnTheNextRun) {
  StartGame();
  player->m_BulletTemplate = nullptr;
  PlacePlayer({0, 0, 10});
  EnemyCollectible& camp = MakeCamp(2);
  eng::ui::Label* counter = camp.m_CounterText.Get();
  EXPECT_EQ(counter->GetText(), "0/2");
  int killed = 0;
  camp.onEnemyKilled.Connect([&] { ++killed; });
  // A Ref turns false once its object is destroyed, which lets the test ask about the gate after
  // its removal. A raw pointer would dangle.
  eng::Ref<eng::Object> gate(camp.m_BlockerTr.Get());
  std::vector<Enemy*> guards = Guards();
  // 5 damage kills a guard of life 2 in one blow.
  guards[0]->TakeDamage(player, 5);
  EXPECT_EQ(counter->GetText(), "1/2");
  EXPECT_EQ(camp.GetNumberKilled(), 1);
  EXPECT_TRUE(camp.m_CounterContainer->ActiveSelf());
  // The last kill sets the text to 2/2 and hides the counter in the same call, with no frame in
  // between.
  guards[1]->TakeDamage(player, 5);
  EXPECT_EQ(killed, 2);
  EXPECT_EQ(counter->GetText(), "2/2");
  EXPECT_FALSE(camp.m_CounterContainer->ActiveSelf());
  // Half of the 0.5 s that the gate takes to sink, so its height must lie strictly between start
  // and end. After 0.4 s more it has been removed.
  Seconds(0.25f);
  ASSERT_TRUE(gate);
  EXPECT_LT(gate->GetTransform().LocalScale().y, 2.f) << "the gate sinks";
  EXPECT_GT(gate->GetTransform().LocalScale().y, 0.001f);
  Seconds(0.4f);
  EXPECT_FALSE(gate) << "and is removed";

  // The next run: both guards are gone at once, and so is the gate, without sinking.
  world.Destroy(camp.GetObject());
  // The frame lets the destroyed camp go before another one with the same names, and so the same
  // save keys, is built.
  Frame(kDt);
  // Reload hands back the store for the next run, so the fixture's pointer has to be set again
  // before it is used.
  save = &Reload();
  EnemyCollectible& again = MakeCamp(2);
  EXPECT_EQ(again.GetNumberKilled(), 2);
  EXPECT_EQ(again.m_CounterText->GetText(), "2/2");
  EXPECT_FALSE(again.m_BlockerTr) << "the gate is gone before the first frame";
  EXPECT_EQ(again.RunningRoutineCount(), 0u) << "without sinking";
  Frame(kDt);
  EXPECT_TRUE(Guards().empty());
  // A radius of 100 reaches across the whole planet of radius 30, so a null result means that no
  // target is left anywhere, not just none nearby.
  EXPECT_EQ(attacks->FindNearestAttack(0, {0, 0, -3}, 100), nullptr) << "a dead guard is never a target";
  // Two guards with 2 gold each were paid in the first run, and loading them as dead adds nothing.
  EXPECT_EQ(stack->GetCurrencyCount(gold), 4) << "nor paid again";
}

TEST_F(EnemyTest, ASavedStateOtherThanOneIsAlive) {
  StartGame();
  // Just the value 1 stands for dead. The neighbours 0 and 2 and a negative number must all leave
  // the guard alive.
  for (int state : {0, 2, -1}) {
    SCOPED_TRACE(state);
    {
      // The inner scope ends the batch before the frame below. The state is stored inside it,
      // after SetName because the key is made from the name, so it is in place when the guard
      // reads it.
      eng::World::CreationBatch batch(world);
      eng::Object& camp = world.CreateObject("Camp", &level->GetObject());
      eng::Object* o = world.Instantiate(*campGuard, {0, 0, -3}, glm::quat(1, 0, 0, 0), &camp);
      o->SetName("Camp_Enemy_1");
      save->SetObjectState(Enemy::c_SavePrefix, *o, true, state);
    }
    Frame(kDt);
    ASSERT_EQ(Guards().size(), 1u);
    EXPECT_FALSE(Guards().front()->IsDead());
    // Removed on each pass, so the next one finds exactly one guard and can reuse the same names.
    world.Destroy(*level->GetObject().FindChild("Camp"));
    Frame(kDt);
  }
}

}  // namespace
}  // namespace game
