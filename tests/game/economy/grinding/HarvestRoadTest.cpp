// The road of one harvest with the real astronaut and the shipped tree: standing by the tree he
// grinds it blow by blow, the wood jumps out around it, and walking over the units puts them in
// his stack.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/DataLibrary.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereVolume.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/FSMManager.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/economy/grinding/GrindableManager.h"
#include "game/economy/grinding/IGrindingTool.h"
#include "game/economy/grinding/IToolProvider.h"
#include "game/player/input/InputManager.h"
#include "game/player/input/VisualJoystick.h"
#include "game/world/level/Level.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/world/revive/Revivable.h"
#include "game/save/SaveManager.h"
#include "tests/game/framework/GameTestSupport.h"
#include "tests/game/world/level/RoundPlanet.h"

namespace game {

// A tool that lands a blow every 0.3 seconds while it is held.
class HarvestRoadTool : public eng::Component, public IGrindingTool {
 public:
  // Nothing to bind: the template text in SetUp gives this component its type and no fields.
  static void BindFields(eng::Fields<HarvestRoadTool>&) {}
  // Keeps a plain pointer and owns nothing, so the grinder must outlive the tool's ticks. Until
  // this is called the clock stands still and no blow lands.
  void Play(IGrinder& _Grinder) override { m_Grinder = &_Grinder; }
  void SetGolden(bool) override {}
  int m_Blows = 0;

 protected:
  // Adds up frame time and lands at most one blow per tick, however long the frame was.
  void OnTick() override {
    if (!m_Grinder) return;
    m_Clock += GetTime().Delta();
    if (m_Clock < 0.3f) return;
    // Back to zero rather than less 0.3, so the overshoot is lost and two blows are never closer
    // than 0.3 seconds.
    m_Clock = 0;
    ++m_Blows;
    // The tool passes no target or power; what the blow hits is up to the grinder.
    m_Grinder->GrindHit();
  }

 private:
  IGrinder* m_Grinder = nullptr;
  float m_Clock = 0;
};
// SetUp's template text refers to the tool by this name, so the class has to be known under it.
ENG_COMPONENT(HarvestRoadTool);

namespace {

// Answers each currency kind with the same tool, which keeps the blow rate in the test's hands. It
// holds a plain pointer to a template that the data library keeps.
class ToolCatalogue : public eng::Component, public IToolProvider {
 public:
  const eng::Template* m_Tool = nullptr;
  const eng::Template* GetToolTemplate(const CurrencyData&) const override { return m_Tool; }
};

class HarvestRoadTest : public testing_support::GameTest {
 protected:
  // The loading is done here and not in a constructor because the ASSERT macros return from the
  // function, which a constructor does not allow. Data comes first: the level, the stack and the
  // tool below all take pointers from it.
  void SetUp() override {
    ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data"));
    data.Install(world);
    wood = data.Find<CurrencyData>("Wood");
    ASSERT_NE(wood, nullptr);
    eng::DataErrors errors;
    const eng::Template* tool = data.AddTemplate("harvest_road_tool", R"({"name": "Axe", "components": [{"type": "HarvestRoadTool"}]})", errors);
    ASSERT_NE(tool, nullptr);

    // Stays open to the end of SetUp, so the player's references are filled in within the same
    // batch that creates him.
    eng::World::CreationBatch batch(world);
    eng::Object& managers = world.CreateObject("Managers");
    managers.AddComponent<SaveManager>();
    managers.AddComponent<GrindableManager>();
    managers.AddComponent<ToolCatalogue>().m_Tool = tool;
    eng::Object& input = world.CreateObject("Input");
    input.AddComponent<InputManager>();
    joystick = &input.AddComponent<VisualJoystick>();
    joystick->SetEnabled(false);  // the test tilts it

    level = &testing_support::RoundPlanet(world, 9, {wood});

    eng::Object& p = world.CreateObject("Player");
    // Kinematic, so forces and collisions do not move him; the test places him with Teleport.
    p.AddComponent<eng::PhysicsBody>().SetKinematic(true);
    p.AddComponent<eng::SphereVolume>().m_Radius = 0.4f;
    eng::Object& hand = world.CreateObject("Hand", &p);
    stack = &world.CreateObject("Stack", &p).AddComponent<PlayerStack>();
    stack->m_MoneyData = data.Find<CurrencyData>("Money");
    stack->m_RVTicketData = data.Find<CurrencyData>("RVTicket");
    player = &p.AddComponent<Player>();
    player->m_Stack = stack;
    player->m_Rigidbody = p.GetComponent<eng::PhysicsBody>();
    player->m_RightHandTr = &hand;
    player->m_MoneyData = stack->m_MoneyData;
    // The test's wait counts on a stage taking as many blows as its m_HitCount, so the player's
    // own figures are kept at one.
    player->m_GrindHitCount = 1;
    player->m_GrindLevel = 1;
  }
  // The world belongs to the base class and would outlive the data member. Shutting it down here
  // ends its objects while the templates and currency kinds they point to still exist.
  ~HarvestRoadTest() override { world.Shutdown(); }

  // Walks through the phases by hand, each change starting from the phase the last one ended in.
  // The objects from SetUp get one frame before the first change and one after the last.
  void StartGame() {
    Frame();
    FSMManager::onGamePhaseChanged.Emit(GamePhase::INITIALIZE, GamePhase::LOADING);
    FSMManager::onGamePhaseChanged.Emit(GamePhase::LOADING, GamePhase::START_TRANSITION);
    FSMManager::onGamePhaseChanged.Emit(GamePhase::START_TRANSITION, GamePhase::GAME);
    Frame();
  }
  // Turns seconds into frames at 60 a second, rounded to the nearest: 0.5 gives 30.5, cut to 30.
  // Without the added half, a product just under a whole number would lose a frame.
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

  eng::DataLibrary data;
  const CurrencyData* wood = nullptr;
  Level* level = nullptr;
  VisualJoystick* joystick = nullptr;
  PlayerStack* stack = nullptr;
  Player* player = nullptr;
};

TEST_F(HarvestRoadTest, TheAstronautHarvestsATreeAndPicksUpTheWood) {
  // The tree is put 1.5 units from the origin, where the player was left. The quaternion takes w
  // first, so this is no rotation.
  eng::Object* treeObject = world.Instantiate(*data.FindTemplate("res_tree"), glm::vec3(1.5f, 0, 0), glm::quat(1, 0, 0, 0),
                                              &level->GetObject());
  ASSERT_NE(treeObject, nullptr);
  GrindCurrency& tree = *treeObject->GetComponent<GrindCurrency>();
  tree.m_Revivable->Init(true);  // inside a saved bubble
  StartGame();
  // Set after the phase changes, so nothing they set off can replace it.
  stack->SetMaxCapacity(20);
  Seconds(0.5f);
  ASSERT_EQ(player->GetState(), Player::State::GRIND) << "standing by a live tree starts the tool";

  const int firstStageBlows = tree.m_Steps[0].m_HitCount;
  // One blow per 0.3 seconds plus a small margin: a stage of 3 blows would wait 1 second, or 60
  // frames. Part of the first interval may already have passed in the half second above.
  Seconds(0.3f * static_cast<float>(firstStageBlows) + 0.1f);
  EXPECT_EQ(tree.GetStepIndex(), 1) << "the first stage falls after its blows";
  // Held as references and not raw pointers, because units vanish once picked up and the checks
  // below must still be able to ask about them.
  std::vector<eng::Ref<Currency>> units;
  for (Currency* unit : world.FindAll<Currency>(false)) units.emplace_back(unit);
  ASSERT_EQ(units.size(), static_cast<std::size_t>(tree.m_Steps[0].m_Reward));
  Seconds(1);  // the units land and wait to be picked

  // Walk over every unit: each one ends up in the stack (standing by the tree he may grind on).
  const int before = stack->GetCurrencyCount(*wood);
  for (const eng::Ref<Currency>& unit : units) {
    // Standing near one unit may have picked up others too, so those gone or already on their way
    // are passed over.
    if (!unit || unit->IsCollected()) continue;
    player->Teleport(unit->GetTransform().Position());
    Seconds(0.6f);
  }
  for (const eng::Ref<Currency>& unit : units) EXPECT_FALSE(unit) << "picked up, flown in and gone";
  // At least the first stage's reward, since further blows during the walk can add wood.
  EXPECT_GE(stack->GetCurrencyCount(*wood) - before, tree.m_Steps[0].m_Reward);
}

}  // namespace
}  // namespace game
