// The astronaut on a small round planet: phases and states, walking on the navigation mesh with the
// joystick, oxygen inside and outside a bubble, death and respawn, and the loops that pay, collect,
// grind and shoot, against fake receivers, providers, resources and attackers.
#include "game/player/Player.h"

#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereVolume.h"
#include "engine/ui/Label.h"
#include "game/world/bubbles/IOxygenArea.h"
#include "game/world/bubbles/IRevivedBubble.h"
#include "game/combat/IAttack.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/FSMManager.h"
#include "game/economy/grinding/IGrindable.h"
#include "game/economy/grinding/IGrindingTool.h"
#include "game/economy/grinding/IToolProvider.h"
#include "game/player/input/InputManager.h"
#include "game/player/input/VisualJoystick.h"
#include "game/world/level/Level.h"
#include "game/economy/needs/INeedCurrency.h"
#include "game/player/PlayerStack.h"
#include "game/save/SaveManager.h"
#include "game/economy/zones/ICollectCurrency.h"
#include "game/economy/zones/ITrigger.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

using State = Player::State;

// ---------------------------------------------------------------------------------------------
// Fakes of the systems the player meets

// A round breathable area.
class FakeOxygenArea : public eng::Component, public IOxygenArea {
 public:
  glm::vec3 center{0};
  float radius = 0;
  // Measures on x and z alone, so height does not matter. The margin widens the circle: with
  // radius 2 and margin 0.5 a point 2.4 away is inside, and the edge itself is outside.
  bool IsPositionInside(const glm::vec3& _P, float _Margin) const override {
    return glm::length(glm::vec2(_P.x - center.x, _P.z - center.z)) < radius + _Margin;
  }
  float GetFogOffset() const override { return 0; }
};

// A respawn candidate. The test clears `inflated` to get a bubble that is closest but must be
// passed over, and the position follows the object's transform.
class FakeBubble : public eng::Component, public IRevivedBubble {
 public:
  bool inflated = true;
  bool IsInflated() const override { return inflated; }
  glm::vec3 GetBubblePosition() const override { return GetTransform().Position(); }
};

// Counts each notification, so a test can tell a missed one from a repeated one. `active` and
// `safe` are plain switches that the player reads back.
class FakeTrigger : public eng::Component, public ITrigger {
 public:
  bool active = true, safe = false;
  int enters = 0, stops = 0, exits = 0;
  std::function<void()> onStop;
  bool IsActive() const override { return active; }
  void OnEnter() override { ++enters; }
  void OnStopInside() override {
    // Counted before the hook runs, because the hook may teleport the player from inside this
    // call.
    ++stops;
    if (onStop) onStop();
  }
  void OnExit() override { ++exits; }
  bool IsSafeZone() const override { return safe; }
};

// Wants `wanted` units of one kind and records what it receives.
class FakeReceiver : public eng::Component, public INeedCurrency {
 public:
  const CurrencyData* kind = nullptr;
  int wanted = 0, received = 0, calls = 0;
  bool CanGiveCurrency() const override { return wanted > received; }
  // Kinds are told apart by address, not by content, so `kind` must point at the same CurrencyData
  // object that the player's stack uses.
  bool CanGiveCurrency(const CurrencyData& _Kind) const override { return &_Kind == kind && CanGiveCurrency(); }
  // True only if the whole amount still fits: with 30 wanted and 25 received, 5 is accepted and 6
  // is refused.
  bool CanGiveCurrency(const CurrencyData& _Kind, int _Amount) const override {
    return CanGiveCurrency(_Kind) && GetCurrencyNeededAmount(_Kind) >= _Amount;
  }
  int GetCurrencyNeededAmount(const CurrencyData& _Kind) const override { return &_Kind == kind ? wanted - received : 0; }
  // One unit can stand for several, so the total grows by the amount and not by one. The receiver
  // ends the unit's life here; nothing may use it afterwards.
  void GiveCurrency(Currency& _Unit, int _Amount) override {
    received += _Amount;
    ++calls;
    _Unit.Destroy();
  }
};

// Hands out `count` units of its template.
class FakeProvider : public eng::Component, public ICollectCurrency {
 public:
  const eng::Template* unit = nullptr;
  const CurrencyData* kind = nullptr;
  int count = 0, picked = 0;
  bool HasCurrency() const override { return count > 0; }
  // The count goes down before the unit is built, so `count` and `picked` always add up to the
  // starting stock. An empty provider returns null.
  Currency* PickCurrency() override {
    if (count <= 0) return nullptr;
    --count;
    ++picked;
    eng::Object* o = GetWorld().Instantiate(*unit, GetTransform().Position(), glm::quat(1, 0, 0, 0));
    Currency* c = o ? o->GetComponent<Currency>() : nullptr;
    // The shared unit template names no kind, so the new unit gets it here, before the caller sees
    // it.
    if (c) c->m_CurrencyData = kind;
    return c;
  }
};

// A resource with `stages` counted hits left; every hit completes a stage.
class FakeResource : public eng::Component, public IGrindable {
 public:
  const CurrencyData* kind = nullptr;
  int stages = 3, hits = 0, lastCount = -1, lastMinReward = -1;
  const CurrencyData* GetCurrencyData() const override { return kind; }
  glm::vec3 GetTriggerPosition() const override { return GetTransform().Position(); }
  glm::vec3 GetGrindPosition() const override { return GetTransform().Position(); }
  bool CanBeGrinded() const override { return stages > 0; }
  // Records what the player asked for and returns true for each hit. `stages` is lowered without a
  // floor; CanBeGrinded turns false once it reaches zero.
  bool GrindHit(const glm::vec3&, int _Count, int _MinReward, bool) override {
    ++hits;
    lastCount = _Count;
    lastMinReward = _MinReward;
    --stages;
    return true;
  }
  void GrindHitPassive(const glm::vec3&) override {}
};

// Does not swing by itself: it only remembers who plays it and whether it is golden, so the tests
// land the hits by calling GrindHit on the player.
class FakeTool : public eng::Component, public IGrindingTool {
 public:
  IGrinder* grinder = nullptr;
  bool golden = false;
  void Play(IGrinder& _Grinder) override { grinder = &_Grinder; }
  void SetGolden(bool _Golden) override { golden = _Golden; }
};

// Answers with the same template whatever the kind is, and with null until the test sets `tool`.
class FakeToolProvider : public eng::Component, public IToolProvider {
 public:
  const eng::Template* tool = nullptr;
  const eng::Template* GetToolTemplate(const CurrencyData&) const override { return tool; }
};

// A target that never fights back or loses health. It dies only when the test sets `dead`, which
// keeps the choice of target apart from damage.
class FakeAttacker : public eng::Component, public IAttack {
 public:
  bool dead = false;
  int GetAttackTeam() const override { return 1; }
  glm::vec3 GetAttackPosition() const override { return GetTransform().Position(); }
  glm::vec3 GetAttackTarget() const override { return GetTransform().Position() + glm::vec3(0, 0.5f, 0); }
  bool IsDead() const override { return dead; }
  void TakeDamage(IAttack*, float) override {}
  float GetToleranceDistance() const override { return 0.5f; }
};

// The tool of the fake tool catalogue, built from a template.
class FakeTemplatedTool : public FakeTool {
 public:
  static void BindFields(eng::Fields<FakeTemplatedTool>&) {}
};
// The grinding test names this type as a string in its template's JSON, so the component has to be
// known by that name and not just as a C++ class.
ENG_COMPONENT(FakeTemplatedTool);

// ---------------------------------------------------------------------------------------------
// The fixture: a planet of radius 8 with a navigation mesh and a start spot, a joystick whose tilt
// the test sets, the save store, and the player with its stack (money, tickets, wood, gems).

class PlayerTest : public testing_support::GameTest {
 protected:
  // The templates come first because the kinds keep a pointer to one of them. Errors from the
  // three templates gather in one list and are reported together.
  PlayerTest() {
    eng::DataErrors errors;
    unitTemplate = library.AddTemplate("test_unit", R"({"name": "Unit", "components": [{"type": "Currency"}]})", errors);
    toolTemplate = library.AddTemplate("test_tool", R"({"name": "Tool"})", errors);
    textTemplate = library.AddTemplate(
        "test_text", R"({"name": "Text", "children": [{"name": "Label", "components": [{"type": "Label"}]}]})", errors);
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    // The four kinds share one template; what sets them apart is the data filled in below.
    for (CurrencyData* kind : {&money, &tickets, &wood, &gems}) kind->m_Template = unitTemplate;
    money.m_SaveKey = "Money";
    money.m_IsSoftCurrency = true;
    tickets.m_SaveKey = "RVTicket";
    tickets.m_IsHardCurrency = true;
    wood.m_SaveKey = "Wood";
    wood.m_IsInBag = wood.m_IsLosable = wood.m_CanBeSold = true;
    wood.m_SellingPrice = 3;
    gems.m_SaveKey = "Gems";
    gems.m_IsInBag = gems.m_CanBeSold = true;  // sellable but not losable
    gems.m_SellingPrice = 10;
    // Above the player's grind level of 1 set in SetUp, so gems are the kind that cannot be ground
    // yet.
    gems.m_MinToolLevel = 4;
  }

  // The world belongs to the base class and would outlive this class's members. Shutting it down
  // here ends the objects while the templates and currency kinds they point to still exist.
  ~PlayerTest() override { world.Shutdown(); }

  void SetUp() override {
    // The batch spans the whole setup, because many fields, such as the player's stack and body,
    // are filled in only after their component has been added.
    eng::World::CreationBatch batch(world);
    eng::Object& managers = world.CreateObject("Managers");
    managers.AddComponent<SaveManager>();

    eng::Object& planet = world.CreateObject("Planet");
    planet.AddComponent<eng::NavMesh>();
    eng::Object& ground = world.CreateObject("Ground", &planet);
    // A cylinder of height 1 centred at -0.5 has its top at y 0, the height at which the tests
    // place everything.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    auto& surface = ground.AddComponent<eng::NavSurface>();
    surface.m_Cylinder = true;
    surface.m_Radius = 8;
    surface.m_Height = 1;
    eng::Object& spot = world.CreateObject("PlayerSpot", &planet);
    // The distances in the tests are worked out from this spot: an object at {4, 0, -2} is three
    // units along x, or 0.6 seconds at full tilt.
    spot.GetTransform().SetPosition({1, 0, -2});
    level = &planet.AddComponent<Level>();
    level->m_PlayerSpot = &spot;
    level->m_LevelCurrencies = {&wood, &gems};

    eng::Object& input = world.CreateObject("Input");
    input.AddComponent<InputManager>();
    joystick = &input.AddComponent<VisualJoystick>();
    joystick->SetEnabled(false);  // the test sets its output

    eng::Object& p = world.CreateObject("Player");
    p.AddComponent<eng::PhysicsBody>().SetKinematic(true);
    // Together with the default radius of 1 in Place, this gives a reach of 1.4: the two spheres
    // overlap while their centres are closer than that.
    p.AddComponent<eng::SphereVolume>().m_Radius = 0.4f;
    eng::Object& hand = world.CreateObject("Hand", &p);
    eng::Object& stackObject = world.CreateObject("Stack", &p);
    stack = &stackObject.AddComponent<PlayerStack>();
    stack->m_MoneyData = &money;
    stack->m_RVTicketData = &tickets;
    stack->m_NbCurrencyGivenMax = 10;
    player = &p.AddComponent<Player>();
    player->m_Stack = stack;
    player->m_Rigidbody = p.GetComponent<eng::PhysicsBody>();
    player->m_RightHandTr = &hand;
    player->m_HoverboardGo = &world.CreateObject("Hoverboard", &p);
    // Shorter than the 0.2 seconds that the hoverboard test waits before it expects the board to
    // be hidden.
    player->m_HoverboardTransitionDuration = 0.1f;
    player->m_MoneyData = &money;
    player->m_MinGrindLevelEffectTemplate = textTemplate;
    // Round numbers keep the sums easy: a full life of 10 lasts ten seconds outside a bubble at 1
    // per second, and inside one it comes back at 5 per second.
    player->m_LifeBase = 10;
    player->m_Speed = 5;
    player->m_DecreaseLifeSpeed = 1;
    player->m_RegenLifeSpeed = 5;
    player->m_BubbleRadiusRange = {1, 3};
    player->m_AttackRangeBase = 6;
    player->m_AttackFirerate = 0.4f;
    player->m_GrindHitCount = 2;
    player->m_GrindLevel = 1;
  }

  // Emits the signal directly, so no state machine keeps track of the phase. The caller must pass
  // an old phase that fits the one before.
  void Phase(GamePhase _Old, GamePhase _New) { FSMManager::onGamePhaseChanged.Emit(_Old, _New); }
  // Loads the planet and starts play, as the game flow does.
  void StartGame() {
    // One frame runs before the first phase and one after the last, while the three phases
    // themselves follow each other with no frame between them.
    Frame();
    Phase(GamePhase::INITIALIZE, GamePhase::LOADING);
    Phase(GamePhase::LOADING, GamePhase::START_TRANSITION);
    Phase(GamePhase::START_TRANSITION, GamePhase::GAME);
    Frame();
  }
  // The tilt stays in force until it is set again. Its x drives the player along world x and its y
  // along world z.
  void Stick(glm::vec2 _Tilt) { joystick->m_Position = _Tilt; }
  // Walks with a tilt for a while, then stands still.
  void Walk(glm::vec2 _Tilt, float _Seconds) {
    Stick(_Tilt);
    Seconds(_Seconds);
    Stick({0, 0});
    // The two frames at rest let the player notice that it has stopped. Paying, collecting,
    // grinding and the desk start from standing still, and tests check for them right after a
    // walk.
    Frames(2);
  }
  // Sixty frames make a second, rounded to the nearest whole frame: 0.44 seconds is 26 frames and
  // 0.06 seconds is 4.
  void Seconds(float _Seconds) { Frames(static_cast<int>(std::lround(_Seconds * 60))); }
  glm::vec3 Position() const { return player->GetTransform().Position(); }

  // An object at a position with a trigger volume on a layer and a component of type T.
  template <class T>
  T& Place(const char* _Name, glm::vec3 _Position, const char* _Layer, float _Radius = 1) {
    eng::Object& o = world.CreateObject(_Name);
    // Kept inactive while it is put together, so that position, layer, volume and component are in
    // place when it wakes. The caller sets the component's own fields after this returns, and
    // should do so before the next frame.
    o.SetActive(false);
    o.GetTransform().SetPosition(_Position);
    // With a null layer the object gets no volume, so the player cannot meet it by touch. That
    // suits things it finds in other ways, such as bubbles and attackers.
    if (_Layer) {
      o.SetLayer(std::string_view(_Layer));
      o.AddComponent<eng::SphereVolume>().m_Radius = _Radius;
    }
    T& t = o.AddComponent<T>();
    o.SetActive(true);
    return t;
  }
  FakeOxygenArea& Bubble(glm::vec3 _Center, float _Radius) {
    FakeOxygenArea& area = Place<FakeOxygenArea>("Bubble", _Center, nullptr);
    // The area keeps its own copy of the centre; moving the object later does not move the
    // breathable circle.
    area.center = _Center;
    area.radius = _Radius;
    return area;
  }
  eng::DataLibrary library;
  const eng::Template* unitTemplate = nullptr;
  const eng::Template* toolTemplate = nullptr;
  const eng::Template* textTemplate = nullptr;
  // The addresses of these members are the identity of each kind, in the stack, in the fakes and
  // in the sales. A copy would count as another kind.
  CurrencyData money, tickets, wood, gems;
  Level* level = nullptr;
  VisualJoystick* joystick = nullptr;
  PlayerStack* stack = nullptr;
  Player* player = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Phases, states, walking

TEST_F(PlayerTest, PhasesMoveThePlayerThroughItsStates) {
  Frame();
  struct Case {
    GamePhase from, to;
    State state;
    bool playing;
  };
  // The rows form one chain, each starting at the phase where the row above ended. The player
  // carries its state from row to row, so they cannot be reordered.
  const Case cases[] = {
      {GamePhase::INITIALIZE, GamePhase::LOADING, State::NOTHING, false},
      {GamePhase::LOADING, GamePhase::START_TRANSITION, State::NOTHING, false},
      {GamePhase::START_TRANSITION, GamePhase::GAME, State::IDLE, true},
      {GamePhase::GAME, GamePhase::WAITING_TO_LAUNCH, State::GO_TO_SPACESHIP, false},
      {GamePhase::WAITING_TO_LAUNCH, GamePhase::LAUNCH, State::NOTHING, false},
  };
  // Opened before the phases run: the fixture sets no spaceship, and the warning about it comes
  // while WAITING_TO_LAUNCH is handled.
  eng::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(GamePhaseName(c.to));
    Phase(c.from, c.to);
    EXPECT_EQ(player->GetState(), c.state);
    EXPECT_EQ(player->IsPlaying(), c.playing);
    if (c.to == GamePhase::START_TRANSITION) {
      EXPECT_EQ(Position(), glm::vec3(1, 0, -2)) << "at the start spot";
    }
  }
  EXPECT_TRUE(log.Contains("no spaceship", eng::LogLevel::Warning));
  Phase(GamePhase::LAUNCH, GamePhase::META_VIEW);
  EXPECT_FALSE(player->GetObject().ActiveSelf()) << "hidden during the map of planets";
}

TEST_F(PlayerTest, TheJoystickWalksThePlayerOnTheMeshAndStandingStillIsIdle) {
  StartGame();
  struct Case {
    glm::vec2 tilt;
    State state;
    glm::vec3 direction;  // of the displacement over one second; zero: none
  };
  const Case cases[] = {
      {{0.005f, 0}, State::IDLE, {0, 0, 0}},  // at or below the dead tilt: standing still
      {{1, 0}, State::RUN, {1, 0, 0}},
      {{0, -0.5f}, State::RUN, {0, 0, -1}},
      {{-0.6f, 0.6f}, State::RUN, glm::normalize(glm::vec3(-1, 0, 1))},
      {{0, 0}, State::IDLE, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tilt.x << "," << c.tilt.y);
    Stick(c.tilt);
    const glm::vec3 before = Position();
    // Half a second for each row: a full tilt covers 2.5 units, half a tilt 1.25, and the
    // diagonal, whose length is about 0.85, some 2.1.
    Seconds(0.5f);
    EXPECT_EQ(player->GetState(), c.state);
    const glm::vec3 moved = Position() - before;
    if (c.direction == glm::vec3(0)) {
      EXPECT_LT(glm::length(moved), 1e-3f);
    } else {
      // A dot product of 0.99 allows about eight degrees of error. Had the player not moved,
      // normalizing would give no valid number and the check would fail, as it should.
      EXPECT_GT(glm::dot(glm::normalize(moved), c.direction), 0.99f);
      // Speed 5 and the slowest animation at half a tilt: the distance follows the tilt.
      EXPECT_NEAR(glm::length(moved), 5 * 0.5f * glm::length(c.tilt), 0.3f);
    }
  }
}

TEST_F(PlayerTest, ThePlayerCannotLeaveTheMeshNorMoveWhileBlocked) {
  StartGame();
  Stick({1, 0});
  Seconds(4);  // 20 units of walking on a planet of radius 8
  EXPECT_LT(Position().x, 8.01f);
  // Along the line z = -2 the rim lies at the square root of 64 - 4, about x = 7.75, so the two
  // bounds enclose it. Unchecked, the walk would end at x = 21.
  EXPECT_GT(Position().x, 7);

  // The stick is still fully tilted here, so the idle state below comes from the block and not
  // from a released joystick.
  player->SetBlocked(true, false);
  const glm::vec3 blockedAt = Position();
  Seconds(0.5f);
  EXPECT_EQ(Position(), blockedAt);
  EXPECT_EQ(player->GetState(), State::IDLE);
  // Turned inward before the block is lifted, as the player stands at the rim. Half a second then
  // gives 2.5 units, enough for the 2 asked for.
  Stick({-1, 0});
  player->SetBlocked(false, false);
  Seconds(0.5f);
  EXPECT_LT(Position().x, blockedAt.x - 2);
}

// ---------------------------------------------------------------------------------------------
// Oxygen, death and respawn

TEST_F(PlayerTest, OxygenDrainsOutsideTheBubblesAndRefillsInside) {
  StartGame();
  struct Case {
    const char* name;
    bool inBubble, blocked, goldenSuit, safeZone;
    float lifeAfterTwoSeconds;  // from 5 of 10
  };
  // Starting from 5, two seconds outside take 2 and leave 3. Inside, the refill would add 10 but
  // stops at the full 10. The other three rows neither drain nor refill.
  const Case cases[] = {
      {"outside", false, false, false, false, 3},  {"inside", true, false, false, false, 10},
      {"blocked", false, true, false, false, 5},   {"golden suit", false, false, true, false, 5},
      {"safe zone", false, false, false, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The upgrade fills the life to 10 again, so each row starts from 5 whatever the row before
    // left. The damage must come before SetBlocked, since a blocked player ignores it.
    player->OnUpgrade("Life", 1, 10, true);
    player->TakeDamage(nullptr, 5);
    eng::Object* bubble = c.inBubble ? &Bubble(Position(), 2).GetObject() : nullptr;
    eng::Object* safe = nullptr;
    if (c.safeZone) {
      FakeTrigger& zone = Place<FakeTrigger>("Safe", Position(), "Trigger");
      zone.safe = true;
      safe = &zone.GetObject();
    }
    player->SetGoldenSuit(c.goldenSuit, false);
    player->SetBlocked(c.blocked, false);
    Seconds(2);
    EXPECT_NEAR(player->GetLife(), c.lifeAfterTwoSeconds, 0.1f);
    EXPECT_EQ(player->IsInBubble(), c.inBubble);
    EXPECT_NE(player->GetState(), State::DIE);
    player->SetGoldenSuit(false, false);
    player->SetBlocked(false, false);
    for (eng::Object* o : {bubble, safe})
      if (o) world.Destroy(*o);
    // Gives the player time to forget the destroyed bubble or zone, so that the next row does not
    // begin in its shelter.
    Frames(2);
  }
}

TEST_F(PlayerTest, ThePersonalBubbleShrinksWithTheOxygen) {
  StartGame();
  EXPECT_FLOAT_EQ(player->GetBubbleRadius(), 3);
  // At half life the radius lies halfway through the range of 1 to 3: 1 + (3 - 1) * 0.5 = 2.
  Seconds(5);  // half of the oxygen gone
  EXPECT_NEAR(player->GetBubbleRadius(), 2, 0.05f);
}

TEST_F(PlayerTest, AtZeroOxygenThePlayerDiesAndRespawnsFullAtTheNearestRevivedBubble) {
  StartGame();
  // From the place of death at {1, 0, -2}, this one is about 10.6 units away, the next 5 and the
  // dead one 1. Picking the first registered or simply the closest would therefore show.
  FakeBubble& far = Place<FakeBubble>("FarBubble", {-6, 0, 6}, nullptr);
  FakeBubble& near = Place<FakeBubble>("NearBubble", {4, 0, 2}, nullptr);
  FakeBubble& nearest = Place<FakeBubble>("DeadBubble", {1, 0, -1}, nullptr);
  nearest.inflated = false;  // never inflated: no air there, never a respawn point
  for (FakeBubble* b : {&far, &near, &nearest}) level->RegisterBubbleSpot(*b);
  player->m_DecreaseLifeSpeed = 100;  // 1.67 of the 10 per frame: dead in six frames

  int frames = 0;
  // The frame limit ends the loop if the player never dies; the assertion after it then reports
  // the failure.
  while (player->GetState() != State::DIE && frames < 60) {
    Frame();
    ++frames;
    EXPECT_GE(player->GetLife(), -1) << "draining never goes below -1";
  }
  ASSERT_EQ(player->GetState(), State::DIE);
  EXPECT_LE(player->GetLife(), 0);
  EXPECT_TRUE(player->IsDead());
  Stick({1, 0});
  const glm::vec3 diedAt = Position();
  // The respawn falls between this wait and the next, so between about 2.9 and 3.1 seconds after
  // death.
  Seconds(2.9f);
  EXPECT_EQ(player->GetState(), State::DIE) << "the dead do not walk";
  EXPECT_EQ(Position(), diedAt);
  Stick({0, 0});
  // Back to the slow drain before the respawn. At 100 per second the fresh life would be gone in
  // six frames, and the next wait lasts twelve.
  player->m_DecreaseLifeSpeed = 1;
  Seconds(0.2f);
  EXPECT_EQ(player->GetState(), State::SPAWN);
  EXPECT_NEAR(glm::distance(Position(), glm::vec3(4, 0, 1)), 0, 0.15f) << "the near bubble, one unit in front";
  EXPECT_NEAR(player->GetLife(), 10, 0.2f) << "full again";
  Stick({0, 1});
  Seconds(0.1f);
  EXPECT_EQ(player->GetState(), State::RUN) << "walks again as soon as the joystick moves";
}

// ---------------------------------------------------------------------------------------------
// Triggers

TEST_F(PlayerTest, TriggersHearEnterStopAndExitAndAreForgottenWhenInactive) {
  StartGame();
  FakeTrigger& zone = Place<FakeTrigger>("Zone", {4, 0, -2}, "Trigger");
  FakeTrigger& porter = Place<FakeTrigger>("Porter", {4, 0, -2}, "Trigger");
  // A teleporter moves the player away from inside the stop notification.
  porter.onStop = [&] { player->Teleport({-4, 0, 3}); };
  Walk({1, 0}, 0.6f);
  EXPECT_EQ(zone.enters, 1);
  EXPECT_EQ(porter.enters, 1);
  EXPECT_EQ(porter.stops, 1);
  EXPECT_LE(zone.stops, 1) << "the teleport forgot the zone during the walk";
  EXPECT_NEAR(Position().x, -4, 0.1f);
  Frames(3);
  EXPECT_EQ(zone.exits, 1);
  EXPECT_EQ(porter.exits, 1);
  EXPECT_EQ(player->GetTriggerCount(), 0u);

  FakeTrigger& other = Place<FakeTrigger>("Other", {-2, 0, 3}, "Trigger");
  // 24 frames at full speed are two units, from the teleport's target at x = -4 to the centre of
  // the new trigger.
  Walk({1, 0}, 0.4f);
  EXPECT_EQ(player->GetTriggerCount(), 1u);
  EXPECT_EQ(other.stops, 1);
  other.active = false;
  Frame();
  EXPECT_EQ(player->GetTriggerCount(), 0u) << "inactive triggers are dropped";
}

// ---------------------------------------------------------------------------------------------
// Paying, collecting, picking up

TEST_F(PlayerTest, StandingByAReceiverPaysItAndRunningStopsThePayment) {
  StartGame();
  stack->SetMaxCapacity(100);
  stack->GiveCurrency(wood, 40);
  // The half-second walk ends at x = 3.5, half a unit from the house and well within reach.
  FakeReceiver& house = Place<FakeReceiver>("House", {4, 0, -2}, "NeedCurrency");
  house.kind = &wood;
  house.wanted = 30;
  Walk({1, 0}, 0.5f);
  EXPECT_TRUE(player->IsGivingCurrency());
  // Long enough for some units to arrive, yet too short for all 30, so the payment is caught
  // halfway.
  Seconds(0.06f);
  const int paidBeforeRunning = house.received;
  EXPECT_GT(paidBeforeRunning, 0);
  EXPECT_LT(paidBeforeRunning, 30);

  // A fifth of full speed moves about a third of a unit in the 20 frames that follow. The payment
  // thus stops because of the movement and not because the house is out of reach.
  Stick({0, 0.2f});  // a small step, still in reach
  Frames(2);
  EXPECT_FALSE(player->IsGivingCurrency());
  Seconds(0.3f);
  const int paidWhileRunning = house.received;
  Stick({0, 0});
  Seconds(1.5f);
  EXPECT_LE(paidWhileRunning - paidBeforeRunning, 3) << "the payment stops within a chunk of moving";
  EXPECT_EQ(house.received, 30) << "and resumes at the next stop";
  EXPECT_EQ(stack->GetCurrencyCount(wood), 10);
}

TEST_F(PlayerTest, StandingByAProviderCollectsFromItAndRunningStopsIt) {
  StartGame();
  stack->SetMaxCapacity(100);
  FakeProvider& machine = Place<FakeProvider>("Machine", {1, 0, 1}, "CollectCurrency");
  machine.unit = unitTemplate;
  machine.kind = &wood;
  machine.count = 40;
  Walk({0, 1}, 0.5f);
  EXPECT_TRUE(player->IsCollectingCurrency());
  Seconds(0.3f);
  // Well above the dead tilt, so it counts as running, but slow enough that the machine stays in
  // reach.
  Stick({0, 0.1f});
  Frames(2);
  EXPECT_FALSE(player->IsCollectingCurrency());
  const int pickedWhileStill = machine.picked;
  EXPECT_GT(pickedWhileStill, 2);
  Seconds(0.3f);
  EXPECT_LE(machine.picked - pickedWhileStill, 1) << "moving stops the collecting";
  Stick({0, 0});
  Seconds(3);
  EXPECT_EQ(machine.count, 0);
  EXPECT_EQ(stack->GetCurrencyCount(wood), 40);
}

TEST_F(PlayerTest, WalkingOverAUnitPicksItUpUnlessTheBagIsFull) {
  StartGame();
  stack->SetMaxCapacity(1);
  auto placeUnit = [&](const char* name, glm::vec3 at, const CurrencyData& kind) {
    Currency& unit = Place<Currency>(name, at, "Currency", 0.5f);
    unit.m_CurrencyData = &kind;
    // A Ref rather than a plain reference, because a picked unit is destroyed: the Ref then tests
    // false instead of dangling.
    return eng::Ref<Currency>(unit);
  };
  eng::Ref<Currency> first = placeUnit("Wood1", {3, 0, -2}, wood);
  eng::Ref<Currency> second = placeUnit("Wood2", {5, 0, -2}, wood);
  eng::Ref<Currency> cash = placeUnit("Cash", {7, 0, -2}, money);
  // 75 frames cover 6.25 units and end at x = 7.25, past all three units and short of the rim.
  Walk({1, 0}, 1.25f);
  // A picked unit first flies to the player; the wait lets it land and be destroyed before the
  // counts are read.
  Seconds(1);
  EXPECT_EQ(stack->GetCurrencyCount(wood), 1);
  EXPECT_FALSE(first) << "picked up, flown and destroyed";
  EXPECT_TRUE(second) << "the bag was full";
  EXPECT_GE(stack->GetBagFullEffectCount(), 1);
  EXPECT_EQ(stack->GetCurrencyCount(money), 1) << "kinds outside the bag are still picked up";
  EXPECT_FALSE(cash);
}

// ---------------------------------------------------------------------------------------------
// Grinding

TEST_F(PlayerTest, StandingByAResourceGrindsItWithTheKindsToolUntilItIsDepleted) {
  StartGame();
  FakeToolProvider& tools = Place<FakeToolProvider>("Tools", {0, 0, 0}, nullptr);
  eng::DataErrors errors;
  tools.tool = library.AddTemplate("fake_tool", R"({"name": "Tool", "components": [{"type": "FakeTemplatedTool"}]})", errors);
  // Set 0.8 to the side of the walking line. The player stops near x = 3.17, about 1.15 away, and
  // facing the tree then gives a forward z near 0.7, where the walk alone would leave it near 0.
  FakeResource& tree = Place<FakeResource>("Tree", {4, 0, -1.2f}, "Grindable");
  tree.kind = &wood;
  tree.stages = 2;
  int yields = 0;
  // The comparison adds 1 for this tree and 0 for another resource, so the sum also proves which
  // one was reported.
  player->onGrindCurrency.Connect([&](IGrindable& g) { yields += &g == &tree; });

  Walk({1, 0}, 0.44f);
  ASSERT_EQ(player->GetState(), State::GRIND);
  ASSERT_NE(player->GetGrindingTool(), nullptr);
  EXPECT_EQ(player->GetGrindingTool()->Parent(), player->m_RightHandTr.Get());
  EXPECT_EQ(player->GetGrindableCurrency(), &wood);
  EXPECT_GT(player->GetTransform().Forward().z, 0.5f) << "facing the resource";
  auto* tool = player->GetGrindingTool()->GetComponent<FakeTool>();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->grinder, player) << "the tool swings for the player";

  // The fake tool never strikes, so the test lands the hit. A plain hit carries the player's own
  // count of 2 and no minimum reward.
  player->GrindHit();
  EXPECT_EQ(tree.lastCount, 2);
  EXPECT_EQ(tree.lastMinReward, 0);
  // Switched in the middle of the grinding: the tool already in the hand must turn golden, not
  // just the next one.
  player->SetGoldenTool(true);
  EXPECT_TRUE(tool->golden);
  player->GrindHit();
  EXPECT_EQ(tree.lastCount, player->m_GoldenToolGrindCount);
  EXPECT_EQ(tree.lastMinReward, player->m_GoldenToolMinReward);
  EXPECT_EQ(yields, 2);

  eng::Ref<eng::Object> toolObject = player->GetGrindingTool();
  // The two hits used up both stages; the player finds out in its next frames, puts the tool away
  // and goes idle.
  Frames(2);
  EXPECT_EQ(player->GetState(), State::IDLE) << "depleted";
  EXPECT_FALSE(toolObject) << "the tool goes with the grinding";
}

TEST_F(PlayerTest, AToolLevelTooLowShowsOneNeedLevelTextAndThePlayerStaysIdle) {
  StartGame();
  // A tool is available here, so the tool level is the one thing that keeps the player from
  // grinding.
  Place<FakeToolProvider>("Tools", {0, 0, 0}, nullptr).tool = toolTemplate;
  FakeResource& vein = Place<FakeResource>("Vein", {4, 0, -2}, "Grindable");
  vein.kind = &gems;  // needs level 4
  Walk({1, 0}, 0.44f);
  // Standing on for thirty more frames would bring up further texts if the player showed one on
  // each attempt.
  Seconds(0.5f);
  EXPECT_EQ(player->GetState(), State::IDLE);
  int texts = 0;
  // This text is a root of the world, whereas the goal text below is a child of the player, so the
  // two are looked up differently.
  for (const auto& root : world.Roots())
    if (root->Name() == "Text") {
      ++texts;
      EXPECT_EQ(root->Find("Label")->GetComponent<eng::ui::Label>()->GetText(), "NEED LVL 4");
    }
  EXPECT_EQ(texts, 1);

  player->m_GoalNotReachEffect = textTemplate;
  player->PlayGoalNotReachedFX("Repair the bridge first");
  eng::Object* reason = player->GetObject().FindChild("Text");
  ASSERT_NE(reason, nullptr) << "floating texts ride on the player";
  EXPECT_EQ(reason->Find("Label")->GetComponent<eng::ui::Label>()->GetText(), "Repair the bridge first");
}

// ---------------------------------------------------------------------------------------------
// Attacking and damage

TEST_F(PlayerTest, ThePlayerAimsAtTheNearestLivingAttackerInRange) {
  StartGame();
  // With a range of 6, both are in reach: this one at 5.5 units and the near one at 3. Registering
  // the far one first shows that distance decides and not order.
  FakeAttacker& far = Place<FakeAttacker>("Far", {1, 0, 3.5f}, nullptr);
  FakeAttacker& near = Place<FakeAttacker>("Near", {1, 0, 1}, nullptr);
  player->RegisterAttacker(far);
  player->RegisterAttacker(near);
  player->RegisterAttacker(near);  // once only
  // The target is chosen during the player's update, so each change below needs a frame before it
  // can be checked.
  Frame();
  EXPECT_TRUE(player->IsAttacking());
  EXPECT_EQ(player->GetCurrentAttackTarget(), &near);
  near.dead = true;
  Frame();
  EXPECT_EQ(player->GetCurrentAttackTarget(), &far);
  // Twelve units away from the player, twice the range.
  far.GetTransform().SetPosition({1, 0, 10});  // out of range
  Frame();
  EXPECT_FALSE(player->IsAttacking());
  player->UnregisterAttacker(far);
  Frame();
  EXPECT_EQ(player->GetCurrentAttackTarget(), nullptr);
}

TEST_F(PlayerTest, DamageLowersOxygenUnlessBlockedAndKills) {
  StartGame();
  Bubble({1, 0, -2}, 3);  // no drain
  // With the drain held off by the bubble and the refill set to zero, damage is the only thing
  // left that changes the life, so the values can be compared exactly.
  player->m_RegenLifeSpeed = 0;
  const float life = player->GetLife();
  player->TakeDamage(nullptr, 4);
  EXPECT_FLOAT_EQ(player->GetLife(), life - 4);
  player->SetBlocked(true, false);
  player->TakeDamage(nullptr, 4);
  EXPECT_FLOAT_EQ(player->GetLife(), life - 4) << "ignored while blocked";
  player->SetBlocked(false, false);
  // At most 6 of the 10 are left, so 7 is deadly. No frame runs before the check: the state
  // changes within the call.
  player->TakeDamage(nullptr, 7);
  EXPECT_EQ(player->GetState(), State::DIE);
}

TEST_F(PlayerTest, AttackingSuspendsGrindingButNotPaying) {
  StartGame();
  stack->SetMaxCapacity(100);
  stack->GiveCurrency(wood, 10);
  Place<FakeToolProvider>("Tools", {0, 0, 0}, nullptr).tool = toolTemplate;
  // The tree and the house stand one unit to either side of the start spot, both within reach of
  // 1.4, so the player can grind and pay without walking.
  FakeResource& tree = Place<FakeResource>("Tree", {2, 0, -2}, "Grindable");
  tree.kind = &wood;
  FakeReceiver& house = Place<FakeReceiver>("House", {0, 0, -2}, "NeedCurrency");
  house.kind = &wood;
  house.wanted = 10;
  FakeAttacker& enemy = Place<FakeAttacker>("Enemy", {1, 0, 1}, nullptr);
  player->RegisterAttacker(enemy);
  Seconds(1);
  EXPECT_TRUE(player->IsAttacking());
  EXPECT_EQ(player->GetState(), State::IDLE) << "no grinding while shooting";
  EXPECT_EQ(house.received, 10) << "paying goes on";
  enemy.dead = true;
  // The tree still has its three stages, as the tool never strikes, so nothing but the attacker
  // was holding the grinding back.
  Seconds(0.2f);
  EXPECT_EQ(player->GetState(), State::GRIND);
}

TEST_F(PlayerTest, AtTheEndOfThePlanetThePlayerWalksToTheSpaceshipAndSellsHisResources) {
  StartGame();
  stack->SetMaxCapacity(100);
  stack->GiveCurrency(wood, 5);
  eng::Object& ship = world.CreateObject("Spaceship");
  ship.GetTransform().SetPosition({4, 0, -2});
  // Must be set before the phase changes, because the walk starts from there; without a spaceship
  // the player just logs a warning.
  level->m_SpaceshipTr = &ship;
  Phase(GamePhase::GAME, GamePhase::WAITING_TO_LAUNCH);
  EXPECT_EQ(player->GetState(), State::GO_TO_SPACESHIP);
  // Three units at speed 5 take 36 frames, and this waits 39, so the player has arrived but the
  // sale is left for the next wait.
  Seconds(0.65f);
  EXPECT_NEAR(glm::distance(Position(), glm::vec3(4, 0, -2)), 0, 1e-4f) << "three units at speed 5";
  Seconds(0.1f);
  EXPECT_EQ(stack->GetCurrencyCount(wood), 0);
  // Five wood at 3 each.
  EXPECT_EQ(stack->GetCurrencyCount(money), 15);
}

TEST_F(PlayerTest, StoppingInTheDeskZoneWalksToTheDeskSpotAndHoldsThePlayerThere) {
  StartGame();
  eng::Object& deskSpot = world.CreateObject("DeskSpot");
  deskSpot.GetTransform().SetPosition({4, 0, 1});
  // Half a turn points forward along -z, which tells the desk's own direction from the one the
  // player walked in, +z.
  deskSpot.GetTransform().SetEulerAngles({0, 180, 0});
  player->SetDeskSpot(&deskSpot);
  Place<FakeTrigger>("DeskZone", {4, 0, -2}, "Upgrade", 1.5f);
  Walk({1, 0}, 0.5f);
  EXPECT_TRUE(player->IsOnDesk());
  EXPECT_EQ(player->GetState(), State::GO_TO_DESK);
  // The way from about {3.5, 0, -2} is a little over 3 units, so some 0.6 seconds of this second
  // are walking.
  Seconds(1);
  EXPECT_EQ(player->GetState(), State::IDLE);
  EXPECT_NEAR(glm::distance(Position(), glm::vec3(4, 0, 1)), 0, 1e-4f);
  EXPECT_LT(player->GetTransform().Forward().z, -0.99f) << "turned like the desk spot";
  Stick({1, 0});
  Seconds(0.3f);
  EXPECT_NEAR(glm::distance(Position(), glm::vec3(4, 0, 1)), 0, 1e-4f) << "the joystick does nothing at the desk";
  // The stick is still tilted, so the player walks off as soon as the desk lets go: 1.5 units in
  // 0.3 seconds, from x = 4 to about 5.5.
  player->EnableDesk(false, false);
  Seconds(0.3f);
  EXPECT_FALSE(player->IsOnDesk());
  EXPECT_GT(Position().x, 5);
}

// ---------------------------------------------------------------------------------------------
// Bonuses

TEST_F(PlayerTest, TheHoverboardAddsItsSpeedAndAPermanentOneStays) {
  StartGame();
  // Leaves the stick tilted when it returns, so a following call or wait goes on running; a test
  // that needs a stop has to ask for one.
  auto runFor = [&](float _Direction, float _Seconds) {
    const float x = Position().x;
    Stick({_Direction, 0});
    Seconds(_Seconds);
    return std::abs(Position().x - x);
  };
  EXPECT_NEAR(runFor(1, 0.4f), 5 * 0.4f, 0.15f);
  // The board appears when running starts, so the player has to come to rest before the bonus is
  // switched on.
  Stick({0, 0});
  Frames(2);
  player->OnBonusActivated("HoverboardTimed", true, 2);
  EXPECT_NEAR(runFor(-1, 0.4f), 7 * 0.4f, 0.15f) << "speed plus the board's offset";
  EXPECT_TRUE(player->m_HoverboardGo->ActiveSelf()) << "the board shows when running starts";
  player->OnBonusActivated("HoverboardTimed", false);
  Seconds(0.2f);
  EXPECT_FALSE(player->m_HoverboardGo->ActiveSelf()) << "leaving the board while running";
  EXPECT_NEAR(runFor(1, 0.4f), 5 * 0.4f, 0.15f);

  // The last argument makes the board permanent. The call after it asks for removal in the
  // ordinary way and must have no effect.
  player->SetHoverboard(true, 2, true);
  player->SetHoverboard(false, 0, false);
  EXPECT_TRUE(player->IsHoverboard()) << "a permanent board cannot be taken away";
}

TEST_F(PlayerTest, TheGoldenSuitCelebratesThenKeepsTheOxygen) {
  StartGame();
  player->OnBonusActivated("SuitTimed", true);
  EXPECT_FALSE(player->IsPlaying()) << "the celebration holds the player";
  // Read during the celebration and compared exactly later, so neither the celebration nor the
  // second in the suit may cost any oxygen.
  const float life = player->GetLife();
  Seconds(player->m_GoldenSuitDuration + 0.1f);
  EXPECT_TRUE(player->IsPlaying());
  Seconds(1);
  EXPECT_FLOAT_EQ(player->GetLife(), life) << "outside every bubble, yet no oxygen is lost";
  player->OnBonusActivated("SuitTimed", false);
  Seconds(1);
  EXPECT_LT(player->GetLife(), life);
}

// ---------------------------------------------------------------------------------------------
// Sales and upgrades

TEST_F(PlayerTest, SalesPayOnlyForWhatIsRemovedAndNeverOverflow) {
  StartGame();
  stack->SetMaxCapacity(1000);
  stack->GiveCurrency(wood, 10);
  stack->GiveCurrency(gems, 2);
  // Wood gives 10 * 3 * 3 = 90 and gems 2 * 3 * 10 = 60. The last argument decides between a quote
  // and a real sale, which is why the wood count is checked next.
  EXPECT_EQ(player->SellCurrenciesAmount({&wood, &gems}, 3, false), 10 * 3 * 3 + 2 * 3 * 10) << "a quote sells nothing";
  EXPECT_EQ(stack->GetCurrencyCount(wood), 10);
  EXPECT_EQ(player->SellCurrenciesAmount({&wood, &gems}, 1, true), 30 + 20);
  EXPECT_EQ(stack->GetCurrencyCount(gems), 0) << "a kind that cannot be cleared is spent, not sold twice";
  // The same sale again pays nothing, since payment follows what was really removed.
  EXPECT_EQ(player->SellCurrenciesAmount({&wood, &gems}, 1, true), 0);
  EXPECT_EQ(stack->GetCurrencyCount(money), 50);

  stack->GiveCurrency(wood, 5);
  // Two of the five wood at 3 each add 6 to the 50 already earned.
  player->SellCurrency(wood, 2, 1, false, false, glm::vec3(0));
  EXPECT_EQ(stack->GetCurrencyCount(wood), 3);
  EXPECT_EQ(stack->GetCurrencyCount(money), 56);

  // Three wood at this price, times three, come to 18 billion, far beyond the largest int, so the
  // quote stops at that limit. The changed price stays within this test, as each test gets a
  // fixture of its own.
  wood.m_SellingPrice = 2'000'000'000;
  EXPECT_EQ(player->SellCurrenciesAmount({&wood}, 3, false), 2147483647) << "saturates instead of wrapping";
}

TEST_F(PlayerTest, UpgradesSetTheirValuesRoundedHalfToEven) {
  StartGame();
  struct Case {
    const char* key;
    float value;
    int level;
    // A function and not a value, because it must be read after the upgrade has been applied.
    std::function<double()> read;
    double expected;
  };
  // The halves show the rounding: 12.5 gives 12, 3.5 gives 4 and 2.5 gives 2, where rounding half
  // up would give 13, 4 and 3. Speed is not rounded. Grinding appears twice because one upgrade
  // sets both the hit count and the level.
  const Case cases[] = {
      {"Speed", 7.5f, 2, [&] { return player->m_Speed; }, 7.5},
      {"Life", 25, 3, [&] { return player->GetLife(); }, 25},
      {"Stacking", 12.5f, 2, [&] { return stack->GetMaxCapacity(); }, 12},
      {"Grinding", 3.5f, 5, [&] { return player->m_GrindHitCount; }, 4},
      {"Grinding", 3.5f, 5, [&] { return player->m_GrindLevel; }, 5},
      {"FireRate", 2.5f, 4, [&] { return player->m_FirePower; }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Takes the level before the value, the reverse of their order in Case.
    player->OnUpgrade(c.key, c.level, c.value, true);
    EXPECT_DOUBLE_EQ(c.read(), c.expected);
  }
  // The Life upgrade raises the base as well as the current life read in the table.
  EXPECT_FLOAT_EQ(player->GetLifeBase(), 25);
}

}  // namespace
}  // namespace game
