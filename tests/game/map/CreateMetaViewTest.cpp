/*
 * Drives a real game manager into its map-of-planets phase and checks what it builds there, with
 * small recording components standing in for the planets, labels, links, ship and view. A save is
 * written to disk first, then the managers are created, and a phase change starts the map. The
 * fakes reach the manager through inline templates whose component type names match the registered
 * classes, and they store the arguments they are given. The first test follows the sequence from
 * the saved level through the camera scroll and the ship's launch to the loading request; the
 * second leaves the map templates out and expects the shortcut.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/storage/SaveSerializer.h"
#include "game/player/camera/MainCamera.h"
#include "game/framework/FSMManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/LevelData.h"
#include "game/map/MetaInterfaces.h"
#include "game/save/SaveManager.h"
#include "tests/game/framework/GameTestSupport.h"

namespace metatest {

// Stand-ins for the map pieces that record what the game manager asks of them.
class FakeMetaPlanet : public eng::Component, public game::IMetaPlanet {
 public:
  // The list keeps the order of the calls, so a test can tell the state set while the map is built
  // (first entry) from the later light-up (last entry).
  std::vector<std::pair<bool, bool>> calls;  // (active, immediate)
  int pulses = 0;
  void SetActive(bool _Active, bool _Immediate) override { calls.emplace_back(_Active, _Immediate); }
  void PlayPulse() override { ++pulses; }
  static void BindFields(eng::Fields<FakeMetaPlanet>&) {}
};

class FakeMetaInfos : public eng::Component, public game::IMetaPlanetInfos {
 public:
  int index = 0;
  std::string text;
  void SetName(int _Index, const std::string& _Text) override {
    index = _Index;
    text = _Text;
  }
  static void BindFields(eng::Fields<FakeMetaInfos>&) {}
};

class FakeMetaLink : public eng::Component, public game::IMetaPlanetLink {
 public:
  glm::vec3 from{0}, to{0};
  bool active = false;
  void Init(const glm::vec3& _FromPos, const glm::vec3& _ToPos, bool _IsActiveLink) override {
    from = _FromPos;
    to = _ToPos;
    active = _IsActiveLink;
  }
  static void BindFields(eng::Fields<FakeMetaLink>&) {}
};

class FakeMetaShip : public eng::Component, public game::IMetaSpaceShip {
 public:
  game::IMetaPlanet* target = nullptr;
  glm::vec3 fromPos{0}, toPos{0};
  // Stored instead of called, so the flight stays unfinished until the test invokes it and can
  // check that nothing loads before then.
  std::function<void()> onEnded;
  void Play(game::IMetaPlanet* _TargetPlanet, const glm::vec3& _FromPos, const glm::vec3& _ToPos, const glm::vec3&,
            const glm::vec3&, std::function<void()> _OnEnded) override {
    target = _TargetPlanet;
    fromPos = _FromPos;
    toPos = _ToPos;
    onEnded = std::move(_OnEnded);
  }
  static void BindFields(eng::Fields<FakeMetaShip>&) {}
};

class FakeMetaView : public eng::Component, public game::IMetaView {
 public:
  int loadings = 0;
  void PlayLoading() override { ++loadings; }
  static void BindFields(eng::Fields<FakeMetaView>&) {}
};

// These registrations let the "type" strings in the fixture's JSON templates resolve to the fakes;
// a name that differs between the two would leave the template without its component.
ENG_COMPONENT(FakeMetaPlanet);
ENG_COMPONENT(FakeMetaInfos);
ENG_COMPONENT(FakeMetaLink);
ENG_COMPONENT(FakeMetaShip);
ENG_COMPONENT(FakeMetaView);

}  // namespace metatest

namespace game {
namespace {

using namespace metatest;

class CreateMetaViewTest : public testing_support::GameTest {
 protected:
  // Uses EXPECT because gtest's fatal assertions cannot be used in a constructor. Both level
  // entries share one planet template, so a planet of the map carries the same fake whichever
  // entry it came from.
  CreateMetaViewTest() {
    eng::DataErrors errors;
    library.AddTemplate("Level_A", R"({"name": "Level_A"})", errors);
    library.AddTemplate("MetaPlanet", R"({"name": "MetaPlanet", "components": [{"type": "FakeMetaPlanet"}]})", errors);
    library.AddTemplate("MetaInfos", R"({"name": "MetaInfos", "components": [{"type": "FakeMetaInfos"}]})", errors);
    library.AddTemplate("MetaLink", R"({"name": "MetaLink", "components": [{"type": "FakeMetaLink"}]})", errors);
    library.AddTemplate("MetaShip", R"({"name": "MetaShip", "components": [{"type": "FakeMetaShip"}]})", errors);
    EXPECT_TRUE(errors.Empty());
    for (LevelData& data : levels) {
      data.m_LevelTemplate = library.FindTemplate("Level_A");
      data.m_MetaPlanetTemplate = library.FindTemplate("MetaPlanet");
    }
  }

  // Writes the saved level straight to the player file through a serializer of its own. Both tests
  // call it before AddManagers, so the progress is on disk by the time the SaveManager is created.
  void WriteLevel(int level) {
    eng::storage::SaveSerializer writer(dir);
    eng::storage::SaveSettings player{SaveManager::c_PlayerFile};
    writer.Save("Level", std::int32_t{level}, player);
    writer.Save("GameplayStarted", true, player);
    writer.WriteToDisk(player);
  }

  // Builds the scene around the manager under test. With withMapPieces false the label, link and
  // ship templates stay unset, while the planet template in the level data is still there.
  GameManager& AddManagers(bool withMapPieces) {
    eng::Object& managers = world.CreateObject("Managers");
    save = &managers.AddComponent<SaveManager>();
    fsm = &managers.AddComponent<FSMManager>();
    world.CreateObject("MainCamera").AddComponent<MainCamera>();
    view = &world.CreateObject("MetaView").AddComponent<FakeMetaView>();
    eng::Object& holder = world.CreateObject("GameManager");
    // The holder is inactive while the component is added and filled in, so the manager only comes
    // to life once its levels, templates and offsets are set. Activating it earlier would start it
    // with defaults.
    holder.SetActive(false);
    GameManager& game = holder.AddComponent<GameManager>();
    // Two level entries are enough for a map of eleven planets, and three names for eleven labels:
    // neither list bounds the size of the map.
    game.m_Levels = {&levels[0], &levels[1]};
    game.m_FakePlanetNames = {"Kepler", "Vega", "Lyra"};
    game.m_MetaPlanetXOffset = 4;
    game.m_MetaPlanetNameXOffset = 6;
    game.m_MetaPlanetZOffset = 10;
    game.m_MetaCameraStartZOffset = 3;
    game.m_MetaSpaceshipStartZOffset = 7;
    game.m_MetaPlanetRadius = 2;
    game.m_MetaTransitionDuration = 0.5f;
    if (withMapPieces) {
      game.m_MetaPlanetInfos = library.FindTemplate("MetaInfos");
      game.m_MetaPlanetLink = library.FindTemplate("MetaLink");
      game.m_MetaSpaceShip = library.FindTemplate("MetaShip");
    }
    holder.SetActive(true);
    return game;
  }

  // Runs until the launch phase is reached, then asks for the map.
  void EnterMetaView() {
    Frames(3);
    fsm->ChangePhase(GamePhase::META_VIEW);
  }

  eng::DataLibrary library;
  LevelData levels[2];
  SaveManager* save = nullptr;
  FSMManager* fsm = nullptr;
  FakeMetaView* view = nullptr;
};

// Level 3 gives 3 + 8 = 11 planets and 10 links between neighbours. Planet 1 is finished, planet 2
// has just been finished and planet 3 is the one to fly to.
TEST_F(CreateMetaViewTest, MapHoldsThePlanetsLabelsAndLinksOfTheSaveAndFliesToTheNextPlanet) {
  InstallServices();
  Frame();
  WriteLevel(3);
  GameManager& game = AddManagers(true);
  EnterMetaView();

  const auto& planets = game.GetMetaPlanets();
  ASSERT_EQ(planets.size(), 11u);
  std::vector<FakeMetaPlanet*> fakes;
  for (const auto& ref : planets) fakes.push_back(ref->GetComponent<FakeMetaPlanet>());
  // Planet 1 finished long ago is lit at once; planet 2 (just finished) and those ahead are dark.
  ASSERT_EQ(fakes[0]->calls.size(), 1u);
  EXPECT_EQ(fakes[0]->calls[0], std::make_pair(true, true));
  EXPECT_EQ(fakes[1]->calls[0], std::make_pair(false, true));
  EXPECT_EQ(fakes[2]->calls[0], std::make_pair(false, true));

  std::vector<FakeMetaInfos*> labels = world.FindAll<FakeMetaInfos>();
  ASSERT_EQ(labels.size(), 11u);
  // Labels count from 1 while the name list counts from 0: planet 3 takes entry 2, "Lyra", and
  // planet 4 wraps round to entry 0, "Kepler".
  EXPECT_EQ(labels[2]->index, 3);
  EXPECT_EQ(labels[2]->text, "Lyra");
  EXPECT_EQ(labels[3]->text, "Kepler");  // the name list is read in a loop

  std::vector<FakeMetaLink*> links = world.FindAll<FakeMetaLink>();
  ASSERT_EQ(links.size(), 10u);
  int active = 0;
  for (const FakeMetaLink* link : links) active += link->active;
  // Only links up to the next planet are active: 1 to 2 and 2 to 3. Link 1 joins planet 2 at x 4,
  // z 20 with planet 3 at x -4, z 30, from an x offset of 4 that changes side and a z step of 10.
  EXPECT_EQ(active, 2);
  EXPECT_EQ(links[1]->from, glm::vec3(4, 0, 20));
  EXPECT_EQ(links[1]->to, glm::vec3(-4, 0, 30));

  // The camera scroll (1 s delay + 0.5 s) lights planet 2 up and launches the spaceship.
  EXPECT_EQ(world.FindFirst<FakeMetaShip>(), nullptr);
  // At 60 frames a second this is 2 s, which leaves half a second of margin after the 1.5 s that
  // the delay and the scroll take.
  Frames(120);
  EXPECT_EQ(fakes[1]->calls.back(), std::make_pair(true, false));
  FakeMetaShip* ship = world.FindFirst<FakeMetaShip>();
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->target, static_cast<IMetaPlanet*>(fakes[2]));
  // The ship leaves and arrives on the planets' surfaces, so the distance from either centre is
  // the radius of 2. The exact points depend on the camera, hence a distance check and not a
  // position.
  EXPECT_NEAR(glm::distance(ship->fromPos, glm::vec3(4, 0, 20)), 2.f, 1e-4f);
  EXPECT_NEAR(glm::distance(ship->toPos, glm::vec3(-4, 0, 30)), 2.f, 1e-4f);
  ASSERT_TRUE(ship->onEnded);
  EXPECT_EQ(view->loadings, 0);
  // Landing is what asks for the loading screen; the count goes from 0 to 1 only when the stored
  // callback runs.
  ship->onEnded();
  EXPECT_EQ(view->loadings, 1);
}

TEST_F(CreateMetaViewTest, WithoutTheMapPiecesTheNextPlanetLoadsDirectlyAndTheLogSaysSo) {
  InstallServices();
  Frame();
  WriteLevel(2);
  GameManager& game = AddManagers(false);
  // The capture has to exist before the phase change, as the message is logged while the map is
  // being entered.
  eng::LogCapture log;
  EnterMetaView();
  EXPECT_TRUE(game.GetMetaPlanets().empty());
  EXPECT_TRUE(log.Contains("[GameManager] The map of planets cannot be shown (no planet label template); loading the next planet directly",
                           eng::LogLevel::Message));
}

}  // namespace
}  // namespace game
