// Which tool a grinder takes for a currency kind: the shipped tool records for every kind, the
// first record that harvests a kind winning, no tool for a kind nobody harvests, and the shipped
// tool templates being complete enough to swing, fish, sound and turn golden.
#include "game/player/tools/ToolManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialData.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/IGrindingTool.h"
#include "game/economy/grinding/IToolProvider.h"
#include "game/player/tools/ToolData.h"
#include "game/player/tools/Tool_Cut.h"
#include "game/player/tools/Tool_FishingRod.h"
#include "game/player/tools/Tool_FishingRodStopper.h"
#include "tests/game/framework/GameTestSupport.h"
#include "tests/support/TestFolder.h"

namespace game {
namespace {

// Follows the lookup from a currency kind to a tool record and on to its template, first with the
// loaded data and then with small records made inside the tests. The fixture installs the data
// before it adds the ToolManager, whose tool list is then expected to be filled with no further
// setup. The tests of the templates instantiate them straight into the world, without a player.
// Each test's world is shut down while the data it points into still exists.
class ShippedToolsTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data"));
    data.Install(world);
    manager = &world.CreateObject("ToolManager").AddComponent<ToolManager>();
  }
  ~ShippedToolsTest() override { world.Shutdown(); }

  eng::DataLibrary data;
  ToolManager* manager = nullptr;
};

TEST_F(ShippedToolsTest, EachResourceKindHasItsToolAndTheCurrenciesNone) {
  struct Case {
    const char* kind;
    const char* tool;  // template id, empty for none
  };
  const Case cases[] = {{"Wood", "tool_axe"},        {"Metal", "tool_pickaxe"}, {"Gold", "tool_pickaxe"},
                        {"Diamond", "tool_pickaxe"}, {"Fish", "tool_fishing_rod"}, {"Money", ""},
                        {"RVTicket", ""},            {"Plank", ""}};
  // Grinders find the catalogue the way the astronaut does: through the interface in the scene.
  const IToolProvider* provider = world.FindFirst<IToolProvider>(false);
  ASSERT_EQ(provider, manager);
  EXPECT_EQ(ToolManager::Instance(), manager);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const CurrencyData* kind = data.Find<CurrencyData>(c.kind);
    ASSERT_NE(kind, nullptr);
    const eng::Template* tool = provider->GetToolTemplate(*kind);
    // No template becomes an empty id, the table's mark for none, so one comparison serves both
    // outcomes. The next check holds GetTool to the same answer as GetToolTemplate.
    EXPECT_EQ(tool ? tool->Id() : std::string(), c.tool);
    EXPECT_EQ(manager->GetTool(*kind) != nullptr, *c.tool != '\0');
  }
}

TEST_F(ShippedToolsTest, EveryShippedToolSwingsSoundsAndTurnsGolden) {
  // Static, so the bank is synthesised once, and the lambda below can use it without a capture.
  static const eng::audio::SoundBank bank = eng::audio::SoundBank::Synthesise(8000);
  // A tool may go without a sound, but a key that is given has to be in the bank.
  const auto known = [](const std::string& key) { return key.empty() || bank.Find(key) != nullptr; };
  // Without this an empty catalogue would pass, since the loop would have nothing to check.
  ASSERT_EQ(manager->m_Tools.size(), 3u);
  for (const ToolData* record : manager->m_Tools) {
    SCOPED_TRACE(record->Id());
    ASSERT_NE(record->m_ToolTemplate, nullptr);
    EXPECT_FALSE(record->m_Currencies.empty());
    eng::Object* object = world.Instantiate(*record->m_ToolTemplate);
    ASSERT_NE(object, nullptr);
    Tool* tool = object->GetComponent<Tool>();
    ASSERT_NE(tool, nullptr) << "the root carries the tool";
    // Looking up the interface must lead to the same component as looking up Tool, so no second
    // grinding tool may sit on the root ahead of it.
    EXPECT_EQ(object->GetComponent<IGrindingTool>(), tool);
    ASSERT_FALSE(tool->m_Renderers.empty());
    // The capture starts after the tool is instantiated, so the warnings counted are those of
    // SetGolden alone.
    eng::LogCapture log;
    tool->SetGolden(true);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0) << "every tool renderer has its slot and materials";
    for (const ToolRenderer& r : tool->m_Renderers)
      EXPECT_EQ(r.m_Renderer->SharedMaterial(static_cast<std::size_t>(r.m_MatIndex)),
                eng::RenderSettings::Of(world).Models().GetMaterial(*r.m_GoldenMat));
    // Each kind of tool has its own requirements. A tool of a new class ends in the failure at the
    // bottom until it gets a branch here.
    if (auto* cut = dynamic_cast<Tool_Cut*>(tool)) {
      EXPECT_GT(cut->m_GrindFrequency, 0);
      ASSERT_FALSE(cut->m_PlayerStateHitPercents.empty());
      // Hit moments are fractions of a swing, from 0 up to but not including 1, in strictly rising
      // order: 0.2, 0.6 passes, while 0.6, 0.6 fails. The comparison starts at the second entry,
      // as i - 1 would wrap round at 0.
      for (std::size_t i = 0; i < cut->m_PlayerStateHitPercents.size(); ++i) {
        EXPECT_GE(cut->m_PlayerStateHitPercents[i], 0);
        EXPECT_LT(cut->m_PlayerStateHitPercents[i], 1);
        if (i > 0) {
          EXPECT_GT(cut->m_PlayerStateHitPercents[i], cut->m_PlayerStateHitPercents[i - 1]);
        }
      }
      EXPECT_FALSE(cut->m_PlayerStateName.empty());
      EXPECT_TRUE(known(cut->m_HitSound)) << cut->m_HitSound;
    } else if (auto* rod = dynamic_cast<Tool_FishingRod*>(tool)) {
      EXPECT_TRUE(rod->m_StartFishingSpot);
      EXPECT_TRUE(rod->m_Animator);
      ASSERT_NE(rod->m_FishingRodStopper, nullptr);
      ASSERT_NE(rod->m_FishingLine, nullptr);
      // The float and the line are templates of their own, so they are instantiated here to see
      // that each carries the component it is needed for.
      eng::Object* stopper = world.Instantiate(*rod->m_FishingRodStopper);
      ASSERT_NE(stopper->GetComponent<Tool_FishingRodStopper>(), nullptr);
      EXPECT_TRUE(stopper->GetComponent<Tool_FishingRodStopper>()->m_CurrencyContainerTr);
      eng::Object* line = world.Instantiate(*rod->m_FishingLine);
      EXPECT_NE(line->GetComponentInChildren<eng::LineRenderer>(true), nullptr);
      EXPECT_TRUE(known(rod->m_StartSound) && known(rod->m_EndSound));
    } else {
      ADD_FAILURE() << "a tool of no known kind";
    }
  }
}

TEST_F(ShippedToolsTest, TheFishIsCaughtWithItsOwnModel) {
  const CurrencyData* fishKind = data.Find<CurrencyData>("Fish");
  ASSERT_NE(fishKind->m_FishingTemplate, nullptr);
  eng::Object* stopperObject = world.Instantiate(*data.FindTemplate("tool_fishing_float"));
  auto* stopper = stopperObject->GetComponent<Tool_FishingRodStopper>();
  stopper->InitCurrency(fishKind);
  eng::Object* caught = stopper->GetCurrencyObject();
  ASSERT_NE(caught, nullptr);
  EXPECT_TRUE(caught->IsDescendantOf(*stopper->m_CurrencyContainerTr));
  // InitCurrency only prepares the catch: it hangs in the container switched off until
  // EnableCurrency shows it. The check after that asks for ActiveInHierarchy, which also needs
  // every parent to be active.
  EXPECT_FALSE(caught->ActiveSelf());
  stopper->EnableCurrency();
  EXPECT_TRUE(caught->ActiveInHierarchy());
  // A second cast with the same float replaces the catch rather than piling them up.
  stopper->InitCurrency(fishKind);
  // No frame has run since the second InitCurrency, so the earlier catch must have left the
  // container within the call itself.
  EXPECT_EQ(stopper->m_CurrencyContainerTr->ChildCount(), 1u);
}

TEST(ToolManagerTest, TheFirstToolThatHarvestsAKindWins) {
  eng::World world;
  CurrencyData wood, metal, gold;
  eng::DataLibrary data;
  eng::DataErrors errors;
  const eng::Template* axe = data.AddTemplate("axe", R"({"name": "Axe"})", errors);
  const eng::Template* saw = data.AddTemplate("saw", R"({"name": "Saw"})", errors);
  ToolData axeData, sawData, emptyData;
  axeData.m_ToolTemplate = axe;
  axeData.m_Currencies = {&wood};
  sawData.m_ToolTemplate = saw;
  sawData.m_Currencies = {&metal, &wood};
  ToolManager& manager = world.CreateObject("Tools").AddComponent<ToolManager>();
  // The order decides. The empty record comes first and must be passed over; wood is listed by
  // both axe and saw and goes to the axe; metal is only in the saw's list; gold is in none and
  // gives null.
  manager.m_Tools = {&emptyData, &axeData, &sawData};
  EXPECT_EQ(manager.GetTool(wood), &axeData);
  EXPECT_EQ(manager.GetToolTemplate(wood), axe);
  EXPECT_EQ(manager.GetTool(metal), &sawData);
  EXPECT_EQ(manager.GetTool(gold), nullptr);
  EXPECT_EQ(manager.GetToolTemplate(gold), nullptr);
  EXPECT_FALSE(emptyData.IsUsable(wood));
  // The world was declared first and would be destroyed last, after the records and templates its
  // manager points to, so it is shut down by hand.
  world.Shutdown();
}

// A tool record without its template is named in the log, and its kinds get no tool to grind with.
TEST(ToolManagerTest, AToolRecordWithoutTemplateIsReportedWithItsFile) {
  ::testing_support::TestFolder folder("tools");
  const auto dir = folder / "data";
  std::filesystem::create_directories(dir / "records" / "Currencies");
  std::filesystem::create_directories(dir / "records" / "Tools");
  std::ofstream(dir / "records" / "Currencies" / "Wood.json") << R"({"type": "CurrencyData", "m_SaveKey": "Wood"})";
  // The record leaves out m_ToolTemplate on purpose. Loading is still expected to succeed, so the
  // gap has to come to light later, when the manager is added.
  std::ofstream(dir / "records" / "Tools" / "Broken.json") << R"({"type": "ToolData", "m_Currencies": ["Wood"]})";
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(dir)) << data.Errors().ToString();
  eng::World world;
  data.Install(world);
  // Has to be in place before the manager is added, because the error is expected from that step
  // and is looked for right after it.
  eng::LogCapture log;
  ToolManager& manager = world.CreateObject("Tools").AddComponent<ToolManager>();
  EXPECT_TRUE(log.Contains("data/records/Tools/Broken.json: /m_ToolTemplate", eng::LogLevel::Error));
  const CurrencyData* wood = data.Find<CurrencyData>("Wood");
  ASSERT_NE(wood, nullptr);
  // The kind itself loads and is found, so the null comes from the unusable tool record and not
  // from a missing currency.
  EXPECT_EQ(manager.GetToolTemplate(*wood), nullptr);
  world.Shutdown();
}

}  // namespace
}  // namespace game
