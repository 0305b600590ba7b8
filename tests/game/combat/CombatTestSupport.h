/*
 * Builds the small world that the combat tests share and lets them drive it by hand. The
 * constructor registers templates and currency data, and SetUp then creates the planet, the attack
 * manager and the player from them. A test calls StartGame to run through the phases, places
 * combatants and the player, and steps time in frames of kDt. The raw pointers to world objects
 * are null until SetUp has run, so a derived fixture must call the base SetUp before it uses them.
 */
#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereVolume.h"
#include "game/combat/AttackManager.h"
#include "game/combat/IAttack.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/FSMManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/world/level/Level.h"
#include "tests/game/save/SaveTestSupport.h"
#include "tests/game/world/level/RoundPlanet.h"

namespace game::testing_support {

// A combatant that stands where the test puts it and counts what it takes.
class TargetDummy : public eng::Component, public IAttack {
 public:
  int team = 0;
  bool dead = false;
  float tolerance = 0.5f;
  float damage = 0;
  int hits = 0;
  IAttack* lastAttacker = nullptr;
  int GetAttackTeam() const override { return team; }
  glm::vec3 GetAttackPosition() const override { return GetTransform().Position(); }
  // The aim point lies half a unit above the standing position: a dummy at (2, 0, 0) is aimed at
  // in (2, 0.5, 0).
  glm::vec3 GetAttackTarget() const override { return GetTransform().Position() + glm::vec3(0, 0.5f, 0); }
  bool IsDead() const override { return dead; }
  // Only records the blow. Damage is summed and hits are counted even while dead is set, and dead
  // itself does not change here, so a test that wants a dead target sets the flag.
  void TakeDamage(IAttack* _Attacker, float _Damage) override {
    damage += _Damage;
    ++hits;
    lastAttacker = _Attacker;
  }
  float GetToleranceDistance() const override { return tolerance; }
};

// A flat round planet of radius 30 with a navigation mesh, the save store, the attack manager and
// the astronaut playing on it (life 10, gun range 6), money and a gold kind whose units are real Currency
// objects, and templates for a bullet and a guard (life 3, attack range 5, give-up range 9, aggro
// radius 4, a life bar and an aggro volume), so tests can patch what they need.
class CombatTest : public SaveTest {
 protected:
  static constexpr float kDt = 1.0f / 60;

  // Runs before SetUp because the player takes bulletTemplate there and the planet is handed the
  // address of gold. Both templates report into one error list, which is checked once at the end.
  CombatTest() {
    eng::DataErrors errors;
    bulletTemplate = library.AddTemplate("test_bullet", R"({"name": "Bullet", "components": [{"type": "Bullet"}]})", errors);
    money.m_SaveKey = "Money";
    money.m_IsSoftCurrency = true;
    gold.m_SaveKey = "Gold";
    gold.m_IsInBag = true;
    gold.m_Template = library.AddTemplate("test_gold", R"({"name": "Gold", "layer": "Currency", "components": [
        {"type": "SphereVolume", "m_Radius": 0.3}, {"type": "Currency", "m_Trigger": "."}]})", errors);
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
  }
  // Shut down here, while library, money and gold still exist. The world belongs to the base
  // class, which is destroyed after this class's members, and its objects hold pointers to those
  // members.
  ~CombatTest() override { world.Shutdown(); }

  void SetUp() override {
    // The batch stays open to the end of the function because the fields below are set after their
    // components have been added.
    eng::World::CreationBatch batch(world);
    save = &Open();
    level = &testing_support::RoundPlanet(world, 30, {&gold});
    attacks = &world.CreateObject("AttackManager").AddComponent<AttackManager>();

    eng::Object& p = world.CreateObject("Player");
    p.AddComponent<eng::PhysicsBody>().SetKinematic(true);
    p.AddComponent<eng::SphereVolume>().m_Radius = 0.4f;
    stack = &world.CreateObject("Stack", &p).AddComponent<PlayerStack>();
    stack->m_MoneyData = &money;
    player = &p.AddComponent<Player>();
    player->m_Stack = stack;
    player->m_Rigidbody = p.GetComponent<eng::PhysicsBody>();
    player->m_LifeBase = 10;
    player->m_AttackRangeBase = 6;
    player->m_AttackFirerate = 0.4f;
    player->m_BulletTemplate = bulletTemplate;
    player->m_BulletSpeed = 12;
    // With a drain of zero the player does not lose life over time, so a test may run for many
    // seconds. The oxygen test sets a positive speed instead.
    player->m_DecreaseLifeSpeed = 0;
  }

  // Loads the planet and starts play, as the game flow does.
  void StartGame() {
    Frame();
    // The signal is emitted directly. Each pair starts from the phase where the last one ended, so
    // listeners see one unbroken chain from INITIALIZE to GAME.
    for (auto [from, to] : {std::pair{GamePhase::INITIALIZE, GamePhase::LOADING},
                            std::pair{GamePhase::LOADING, GamePhase::START_TRANSITION},
                            std::pair{GamePhase::START_TRANSITION, GamePhase::GAME}})
      FSMManager::onGamePhaseChanged.Emit(from, to);
    Frame();
  }

  // The guard template with `_Fields` added to its NewEnemy (a JSON object body, may be empty).
  const eng::Template* GuardTemplate(const std::string& _Id, const std::string& _Fields = "") {
    eng::DataErrors errors;
    // The separating comma is added only when there are fields to add, as JSON allows no trailing
    // comma. Passing "m_X": 1 appends , "m_X": 1 after m_BaseRewardAmount.
    const std::string extra = _Fields.empty() ? "" : ", " + _Fields;
    // Paths such as ./LifeBar and ./Aggro name the child objects declared below, and test_bullet
    // is the id registered in the constructor. Renaming one side alone breaks the reference.
    const eng::Template* t = library.AddTemplate(_Id, R"({"name": "Guard", "components": [{"type": "Animator"}, {"type": "NewEnemy", "m_Animator": ".",
        "m_LifeBar": "./LifeBar", "m_BulletTemplate": "test_bullet", "m_TriggerCollider": "./Aggro",
        "m_BagModel": "./Bag", "m_LifeBase": 3, "m_HitRadius": 0.7, "m_MoveSpeed": 3, "m_AttackFirerate": 1,
        "m_AttackRange": 5, "m_AttackOutRange": 9, "m_BulletSpeed": 10, "m_BulletDamage": 1, "m_TriggerRadius": 4,
        "m_StartAttackDelay": 0.5, "m_BaseRewardAmount": 3)" + extra + R"(}],
      "children": [
        {"name": "LifeBar", "components": [{"type": "LifeBar", "m_CanvasGroup": "./Group", "m_LifeFill": "./Group/Fill"}],
         "children": [{"name": "Group", "components": [{"type": "Fader"}],
                       "children": [{"name": "Fill", "components": [{"type": "UiImage"}]}]}]},
        {"name": "Aggro", "layer": "Trigger", "components": [{"type": "SphereVolume"}]},
        {"name": "Bag"}]})", errors);
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    return t;
  }

  // T must sit on the root object of the template, since that is where it is looked up. The new
  // object becomes a child of the level.
  template <class T>
  T& Spawn(const eng::Template& _Template, const glm::vec3& _Position) {
    eng::Object* o = world.Instantiate(_Template, _Position, glm::quat(1, 0, 0, 0), &level->GetObject());
    EXPECT_NE(o, nullptr);
    return *o->GetComponent<T>();
  }

  TargetDummy& Dummy(const glm::vec3& _Position, int _Team = 0) {
    TargetDummy& d = world.CreateObject("Dummy").AddComponent<TargetDummy>();
    d.GetTransform().SetPosition(_Position);
    d.team = _Team;
    return d;
  }

  // Rounds to the nearest whole frame, so 0.25 s gives 15 frames and 0.35 s gives 21. Without the
  // added half, a quotient just below a whole number would lose a frame in the cast.
  void Seconds(float _Seconds) { Frames(static_cast<int>(_Seconds / kDt + 0.5f), kDt); }
  void PlacePlayer(const glm::vec3& _Position) { player->GetTransform().SetPosition(_Position); }

  std::vector<Currency*> Units() const { return world.FindAll<Currency>(false); }

  eng::DataLibrary library;
  const eng::Template* bulletTemplate = nullptr;
  CurrencyData money, gold;
  SaveManager* save = nullptr;
  Level* level = nullptr;
  AttackManager* attacks = nullptr;
  PlayerStack* stack = nullptr;
  Player* player = nullptr;
};

}  // namespace game::testing_support
