// The tools in the astronaut's hand with the shipped data: standing by the shipped tree he takes
// the axe from the tool catalogue, cuts the tree blow by blow at the axe's pace and the wood ends up
// in his stack; the golden tool shines from its first frame; by the fishing spot he casts the rod,
// and the float goes with the rod when he stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/platform/Platform.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereVolume.h"
#include "engine/render/MaterialData.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/FSMManager.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/economy/grinding/GrindableManager.h"
#include "game/player/input/InputManager.h"
#include "game/player/input/VisualJoystick.h"
#include "game/world/level/Level.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/world/revive/Revivable.h"
#include "game/save/SaveManager.h"
#include "game/player/tools/ToolManager.h"
#include "game/player/tools/Tool_Cut.h"
#include "game/player/tools/Tool_FishingRod.h"
#include "game/player/tools/Tool_FishingRodStopper.h"
#include "tests/game/framework/GameTestSupport.h"
#include "tests/game/framework/feedback/FeedbackTestSupport.h"
#include "tests/game/framework/OffscreenShot.h"
#include "tests/game/world/level/RoundPlanet.h"

namespace game {
namespace {

// Harvesting is driven here at two scales: most tests build a small world by hand around the
// loaded data, and the last one runs the whole Game scene. In the fixture, SetUp wires managers,
// level and player, Place then puts a resource 1.5 units from the origin, and StartGame moves the
// phases on to GAME. The tests keep to that order, then step frames and compare the resource's hit
// count and step index with what the tool in the hand is doing. The raw pointers are filled in
// SetUp and are good until the world shuts down.
class ToolHarvestTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data"));
    data.Install(world);
    sounds = &testing_support::AddRecordingAudio(world);
    InstallServices({"B_SFX_IMPLEMENTATION=true"});
    wood = data.Find<CurrencyData>("Wood");
    // A fatal assert in SetUp makes GoogleTest skip the test body, so the tests can use these
    // pointers without checking them again.
    ASSERT_NE(wood, nullptr);

    // The batch lives until SetUp returns, so everything below is created inside it, including the
    // player's fields, which are assigned only after AddComponent.
    eng::World::CreationBatch batch(world);
    eng::Object& managers = world.CreateObject("Managers");
    managers.AddComponent<SaveManager>();
    managers.AddComponent<SoundManager>().m_Sounds = testing_support::WholeBankTable();
    managers.AddComponent<GrindableManager>();
    managers.AddComponent<ToolManager>();
    eng::Object& input = world.CreateObject("Input");
    input.AddComponent<InputManager>();
    input.AddComponent<VisualJoystick>().SetEnabled(false);

    level = &testing_support::RoundPlanet(world, 9, {wood, data.Find<CurrencyData>("Fish")});

    eng::Object& p = world.CreateObject("Player");
    p.AddComponent<eng::PhysicsBody>().SetKinematic(true);
    p.AddComponent<eng::SphereVolume>().m_Radius = 0.4f;
    eng::Object* model = world.Instantiate(*data.FindTemplate("astronaut"), &p);
    ASSERT_NE(model, nullptr);
    // The grip is a new object under the model's right arm. The player gets it as m_RightHandTr,
    // and the first test checks that the tool's parent is exactly this object.
    hand = &world.CreateObject("Hand", model->Find("Body/ArmR"));
    stack = &world.CreateObject("Stack", &p).AddComponent<PlayerStack>();
    stack->m_MoneyData = data.Find<CurrencyData>("Money");
    stack->m_RVTicketData = data.Find<CurrencyData>("RVTicket");
    player = &p.AddComponent<Player>();
    player->m_Stack = stack;
    player->m_Rigidbody = p.GetComponent<eng::PhysicsBody>();
    player->m_Animator = model->GetComponent<eng::Animator>();
    player->m_RightHandTr = hand;
    player->m_MoneyData = stack->m_MoneyData;
    // The tests count one hit per blow: the tree is expected to take as many blows as its step's
    // m_HitCount, and one cast to leave a hit count of 1. A larger value would upset both.
    player->m_GrindHitCount = 1;
    player->m_GrindLevel = 1;
  }
  // The data member is destroyed right after this body, before anything the base class holds, so
  // the world has to let go of its objects here, while their templates and records still exist.
  ~ToolHarvestTest() override { world.Shutdown(); }

  // Expects the id of a loaded template whose root carries a GrindCurrency with its m_Revivable
  // set. The object becomes a child of the level.
  GrindCurrency& Place(const char* _Template) {
    eng::Object* object =
        world.Instantiate(*data.FindTemplate(_Template), glm::vec3(1.5f, 0, 0), glm::quat(1, 0, 0, 0), &level->GetObject());
    GrindCurrency& resource = *object->GetComponent<GrindCurrency>();
    resource.m_Revivable->Init(true);  // inside a saved bubble
    return resource;
  }
  // The fixture adds no FSMManager of its own, so the phase changes are emitted by hand, each
  // starting from the phase where the one before ended. Call it after Place, so that the resource
  // is there for the whole sequence.
  void StartGame() {
    Frame();
    FSMManager::onGamePhaseChanged.Emit(GamePhase::INITIALIZE, GamePhase::LOADING);
    FSMManager::onGamePhaseChanged.Emit(GamePhase::LOADING, GamePhase::START_TRANSITION);
    FSMManager::onGamePhaseChanged.Emit(GamePhase::START_TRANSITION, GamePhase::GAME);
    Frame();
  }
  // Counts 60 frames to the second and rounds to the nearest: 0.33 s is 19.8 frames and runs 20,
  // where a bare cast would run 19. Meant for positive times.
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  // Null both when the hand is empty and when the tool there is of another kind, so one non-null
  // assert covers both.
  template <class T>
  T* ToolInHand() const {
    eng::Object* tool = player->GetGrindingTool();
    return tool ? tool->GetComponent<T>() : nullptr;
  }

  eng::DataLibrary data;
  eng::audio::RecordingAudioOutput* sounds = nullptr;
  const CurrencyData* wood = nullptr;
  Level* level = nullptr;
  eng::Object* hand = nullptr;
  PlayerStack* stack = nullptr;
  Player* player = nullptr;
};

TEST_F(ToolHarvestTest, TheAstronautCutsTheTreeBlowByBlowAndTheWoodLandsInHisStack) {
  GrindCurrency& tree = Place("res_tree");
  StartGame();
  stack->SetMaxCapacity(20);
  Frames(2);
  ASSERT_EQ(player->GetState(), Player::State::GRIND) << "standing by a live tree starts the tool";
  Tool_Cut* axe = ToolInHand<Tool_Cut>();
  ASSERT_NE(axe, nullptr) << "the shipped axe is in his hand";
  EXPECT_EQ(player->GetGrindingTool()->Parent(), hand);
  EXPECT_TRUE(axe->IsPlaying());
  EXPECT_FALSE(axe->IsGolden());

  // Each blow is one counted hit on the tree, one grind period apart.
  const int blows = tree.m_Steps[0].m_HitCount;
  std::vector<int> blowFrames;
  int seen = tree.GetHitCount();
  // Stops at the first change of stage. The limit of 600 frames, ten seconds, turns a tree that
  // takes no blows into a failed count below instead of an endless loop.
  for (int frame = 0; frame < 600 && tree.GetStepIndex() == 0; ++frame) {
    Frame();
    // The blow that ends the stage shows in the step index, so it is recorded even if the hit
    // counter has started over and reads the same as before. A frame is recorded once, however
    // much changed in it.
    if (tree.GetHitCount() != seen || tree.GetStepIndex() != 0) blowFrames.push_back(frame);
    seen = tree.GetHitCount();
  }
  ASSERT_EQ(static_cast<int>(blowFrames.size()), blows);
  EXPECT_EQ(tree.GetStepIndex(), 1) << "the first stage falls after its blows";
  // The period in frames, for example 0.5 s gives 30. Blows fall on whole frames, so a gap of 29
  // or 31 would still pass; the extra 0.01 allows for float rounding. The wait before the first
  // blow is not measured.
  const float period = axe->m_GrindFrequency * 60;
  for (std::size_t i = 1; i < blowFrames.size(); ++i)
    EXPECT_NEAR(static_cast<float>(blowFrames[i] - blowFrames[i - 1]), period, 1.01f) << "blow " << i;
  // Every blow is heard, nearly at full volume from the astronaut's own hand.
  int heard = 0;
  // Starts of other clips are passed over. The total must match exactly, so a blow heard twice
  // fails just as a silent one does.
  for (const auto& e : sounds->Events())
    if (e.kind == eng::audio::RecordingAudioOutput::EventKind::Start && e.clip == axe->m_HitSound) {
      ++heard;
      EXPECT_GT(e.volume, 0.85f);
      EXPECT_LE(e.volume, 1.0f);
    }
  EXPECT_EQ(heard, blows);

  // Refs rather than raw pointers, because the units are destroyed once collected and a Ref then
  // tests false. They are gathered before any pickup, so their number can be compared with the
  // whole reward.
  std::vector<eng::Ref<Currency>> units;
  for (Currency* unit : world.FindAll<Currency>(false)) units.emplace_back(unit);
  ASSERT_EQ(units.size(), static_cast<std::size_t>(tree.m_Steps[0].m_Reward));
  Seconds(1);  // the units land and wait to be picked
  const int before = stack->GetCurrencyCount(*wood);
  for (const eng::Ref<Currency>& unit : units) {
    // Standing at one unit may also bring in its neighbours, so those already gone or on their way
    // are skipped; the null test has to come first.
    if (!unit || unit->IsCollected()) continue;
    player->Teleport(unit->GetTransform().Position());
    Seconds(0.6f);
  }
  for (const eng::Ref<Currency>& unit : units) EXPECT_FALSE(unit) << "picked up, flown in and gone";
  EXPECT_GE(stack->GetCurrencyCount(*wood) - before, tree.m_Steps[0].m_Reward);
}

TEST_F(ToolHarvestTest, WithTheGoldenToolOnTheAxeIsGoldenFromItsFirstFrame) {
  Place("res_tree");
  // Set before the game starts, so the axe is taken with the bonus already on.
  player->SetGoldenTool(true);
  StartGame();
  Frames(2);
  Tool_Cut* axe = ToolInHand<Tool_Cut>();
  ASSERT_NE(axe, nullptr);
  EXPECT_TRUE(axe->IsGolden());
  eng::ModelLibrary& models = eng::RenderSettings::Of(world).Models();
  for (const ToolRenderer& r : axe->m_Renderers)
    EXPECT_EQ(r.m_Renderer->SharedMaterial(static_cast<std::size_t>(r.m_MatIndex)), models.GetMaterial(*r.m_GoldenMat));
  // No frame runs between this call and the checks, so the change has to reach the tool already in
  // his hand at once.
  player->SetGoldenTool(false);  // the bonus ends while he cuts
  for (const ToolRenderer& r : axe->m_Renderers)
    EXPECT_EQ(r.m_Renderer->SharedMaterial(static_cast<std::size_t>(r.m_MatIndex)), models.GetMaterial(*r.m_NormalMat));
}

TEST_F(ToolHarvestTest, ByTheFishingSpotHeCastsOnceAPeriodAndTheFloatGoesWithTheRod) {
  GrindCurrency& spot = Place("res_fishing_spot");
  StartGame();
  stack->SetMaxCapacity(20);
  Frames(2);
  Tool_FishingRod* rod = ToolInHand<Tool_FishingRod>();
  ASSERT_NE(rod, nullptr) << "the shipped rod is in his hand";
  const float cast = rod->m_StartDuration + rod->m_LoopDuration + rod->m_EndDuration;
  Seconds(rod->m_StartDuration + 0.1f);
  ASSERT_NE(rod->GetStopper(), nullptr) << "the float is out";
  EXPECT_EQ(spot.GetHitCount(), 0);
  // The start part cancels out, so the two waits together make one cast plus 0.1 s. With parts of
  // 0.5, 2 and 0.5 s the checks fall at about 0.6 s, float out, and 3.1 s, cast over and recovery
  // begun.
  Seconds(cast - rod->m_StartDuration);
  EXPECT_EQ(spot.GetHitCount(), 1) << "one hit per cast";
  EXPECT_EQ(rod->GetStopper(), nullptr);
  // Counted from 0.1 s after the first cast's end, this lands about 0.2 s past the start part of
  // the second one.
  Seconds(Tool_FishingRod::c_RecoverDuration + rod->m_StartDuration + 0.1f);
  ASSERT_NE(rod->GetStopper(), nullptr) << "after the recovery he casts again";
  ASSERT_NE(rod->GetStopper()->GetCurrencyObject(), nullptr) << "the fish hangs under the float";

  // Taken while rod and float are both alive; after the state change the raw pointers could no
  // longer be asked whether their objects exist.
  const eng::Ref<Tool_FishingRod> oldRod(rod);
  const eng::Ref<Tool_FishingRodStopper> oldFloat(rod->GetStopper());
  player->ChangeState(Player::State::IDLE);  // grinding ends: the tool leaves his hand
  Frames(2);
  EXPECT_FALSE(oldRod);
  EXPECT_FALSE(oldFloat) << "the float goes with the rod";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The game scene as shipped: its tool catalogue puts the axe in the astronaut's hand by a live tree
// of the first planet, and the tree takes the blows.
class GameSceneToolsTest : public testing_support::GameTest {};

TEST_F(GameSceneToolsTest, OnTheFirstPlanetTheAstronautCutsALiveTreeWithTheAxe) {
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
  InstallServices();
  data.Install(world);
  ASSERT_TRUE(world.LoadScene("Game"));
  // The manager may not exist during the first frames, so its instance is tested before its phase
  // is read. The wait gives up after 600 frames.
  for (int i = 0; i < 600 && (!FSMManager::Instance() || FSMManager::Instance()->CurrentPhase != GamePhase::GAME); ++i)
    Frame();
  ASSERT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::GAME);
  ASSERT_NE(ToolManager::Instance(), nullptr);
  Player* player = Player::Instance();
  ASSERT_NE(player, nullptr);

  // The live tree nearest to the astronaut.
  const CurrencyData* wood = data.Find<CurrencyData>("Wood");
  GrindCurrency* tree = nullptr;
  float best = 1e9f;
  for (GrindCurrency* g : world.FindAll<GrindCurrency>(false)) {
    const float d = glm::distance(g->GetTransform().Position(), player->GetTransform().Position());
    // Only wood that can be ground right now competes. The comparison is strict, so of two equally
    // near trees the first found stays.
    if (g->GetCurrencyData() == wood && g->CanBeGrinded() && d < best) {
      best = d;
      tree = g;
    }
  }
  ASSERT_NE(tree, nullptr) << "the first planet has a live tree";
  glm::vec3 towardsPlayer = player->GetTransform().Position() - tree->GetTransform().Position();
  towardsPlayer.y = 0;
  // He is placed on the side he already stands on, at the tree's height: an offset of (3, 5, 4)
  // flattens to (3, 0, 4), becomes (0.6, 0, 0.8) and puts him at (0.78, 0, 1.04) from the tree.
  // Straight above or on the tree there is no direction to normalise, so a fixed one is used.
  towardsPlayer = glm::length(towardsPlayer) > 0.01f ? glm::normalize(towardsPlayer) : glm::vec3(0, 0, -1);
  player->Teleport(tree->GetTransform().Position() + towardsPlayer * 1.3f);
  // Read before any frame runs by the tree, so a stage that falls during the next 30 frames still
  // counts.
  const int stage = tree->GetStepIndex();
  for (int i = 0; i < 30; ++i) Frame();
  ASSERT_EQ(player->GetState(), Player::State::GRIND);
  eng::Object* tool = player->GetGrindingTool();
  ASSERT_NE(tool, nullptr);
  EXPECT_NE(tool->GetComponent<Tool_Cut>(), nullptr);
  EXPECT_EQ(tool->Name(), "Axe");
  // Leaves as soon as the stage changes, so further blows can't bring down a second one and spoil
  // the exact comparison with stage + 1.
  for (int i = 0; i < 240 && tree->GetStepIndex() == stage; ++i) Frame();
  EXPECT_EQ(tree->GetStepIndex(), stage + 1) << "the blows bring the tree's stage down";

  // A picture of the axe at work, kept for people to look at (nothing to draw with: no picture).
  const testing_support::OffscreenShot shot = testing_support::ShootOffscreen(world, "tools_in_game", 20);
  EXPECT_TRUE(shot.status == 0 || shot.NoContext()) << shot.status;
  // The data is local to this test and the world is not, so the world is shut down before the data
  // goes out of scope.
  world.Shutdown();
}

}  // namespace
}  // namespace game
