/*
 * Checks how currency lines on labels in the world are created, filled, hidden, wrapped and
 * removed, both for a plain label and for the hub's label with its several rows. The fixture
 * writes currency records and a line template to disk, loads them through the data library and
 * keeps pointers to what it finds. The tests then register kinds and send amounts by save key.
 * Registration has to come first, because an amount alone creates no line. Results are read back
 * from the scene: active objects, child counts and label texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/CurrencyLine.h"
#include "game/economy/currency/WorldCurrencyUI.h"
#include "game/economy/currency/WorldHUBCurrencyUI.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

// Exposes the camera's zoom reaction, which the camera rig calls.
class ZoomableLabel : public WorldCurrencyUI {
 public:
  using WorldCurrencyUI::OnCameraZoomFactorChanged;
};

class WorldCurrencyUITest : public testing_support::GameTest {
 protected:
  WorldCurrencyUITest() {
    // Four kinds as records (their ids are their file names) and a line template.
    const auto data = dir / "data";
    std::filesystem::create_directories(data / "records/Currencies");
    std::filesystem::create_directories(data / "templates");
    for (const char* id : {"Wood", "Metal", "Gold", "Fish"})
      std::ofstream(data / "records/Currencies" / (std::string(id) + ".json"))
          << R"({"type": "CurrencyData", "m_SaveKey": ")" << id << R"(", "m_Icon": ")" << id << R"(Icon"})";
    // Each temporary stream closes at the end of its statement, so the files are complete on disk
    // before the library loads them.
    std::ofstream(data / "templates/test_currency_line.json") << R"({"name": "Line",
        "components": [{"type": "CurrencyLine", "m_Icon": "./Icon", "m_CountText": "./Count"}],
        "children": [{"name": "Icon", "components": [{"type": "UiImage"}]},
                     {"name": "Count", "components": [{"type": "Label", "m_Rich": false}]}]})";
    // A fatal assertion cannot be used in a constructor, so a failed load is only recorded and the
    // lookups below still run.
    EXPECT_TRUE(library.Load(data)) << library.Errors().ToString();
    library.Install(world);
    m_LineTemplate = library.FindTemplate("test_currency_line");
    // Tests pick kinds by position: 0 is Wood, 1 Metal, 2 Gold and 3 Fish.
    for (const char* id : {"Wood", "Metal", "Gold", "Fish"}) kinds.push_back(library.Find<CurrencyData>(id));
  }

  // The batch stays open until the method returns, so the hub has its background, template, limit
  // and rows in place when it closes.
  WorldHUBCurrencyUI& MakeHub(int limit, int rows) {
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject("HubLabel");
    eng::Object& background = world.CreateObject("Background", &root);
    auto& hub = root.AddComponent<WorldHUBCurrencyUI>();
    hub.m_BackgroundGo.Reset(&background);
    hub.m_CurrencyLineTemplate = m_LineTemplate;
    hub.m_LimitBeforeNextLine = limit;
    for (int i = 0; i < rows; ++i) hub.m_Lines.emplace_back(&world.CreateObject("Row" + std::to_string(i), &root));
    return hub;
  }

  // The active lines of each row, by kind.
  static std::vector<std::vector<std::string>> Rows(const WorldHUBCurrencyUI& hub) {
    std::vector<std::vector<std::string>> rows;
    // An inactive row still adds an empty list, so an index in the result matches the index in
    // m_Lines.
    for (const auto& row : hub.m_Lines) {
      std::vector<std::string> names;
      if (row->ActiveSelf())
        for (const auto& child : row->Children())
          if (child->ActiveSelf()) names.push_back(child->Name());
      rows.push_back(names);
    }
    return rows;
  }
  // The line is used unchecked, so ask only for a kind that has one.
  static std::string Count(const WorldCurrencyUI& label, const std::string& name) {
    return label.GetLine(name)->m_CountText->GetText();
  }

  eng::DataLibrary library;
  const eng::Template* m_LineTemplate = nullptr;
  std::vector<const CurrencyData*> kinds;
};

TEST_F(WorldCurrencyUITest, LabelShowsOneLinePerKind) {
  eng::Object& root = world.CreateObject("Label");
  eng::Object& container = world.CreateObject("Lines", &root);
  auto& label = root.AddComponent<WorldCurrencyUI>();
  label.m_CurrencyLineTemplate = m_LineTemplate;
  label.m_CurrencyContainer.Reset(&container);

  label.RegisterCurrency(kinds[0]);
  label.RegisterCurrency(kinds[1]);
  label.RegisterCurrency(kinds[0]);  // a kind is registered once
  ASSERT_EQ(container.ChildCount(), 2u);
  EXPECT_EQ(label.GetLine("Wood")->m_Icon->GetSprite(), "WoodIcon");

  // A number is shortened for display, 12500 to 12.5K, while a text such as 2/8 is shown as given.
  label.SetCurrency("Wood", 12500);
  label.SetCurrency("Metal", std::string("2/8"));
  EXPECT_EQ(Count(label, "Wood"), "12.5K");
  EXPECT_EQ(Count(label, "Metal"), "2/8");
  // Hiding keeps the line: it can still be fetched by its key, unlike a hub line whose amount has
  // reached 0.
  label.EnableCurrency("Metal", false);
  EXPECT_FALSE(label.GetLine("Metal")->GetObject().ActiveSelf());

  eng::LogCapture log;
  label.RegisterCurrency(nullptr);
  EXPECT_TRUE(log.Contains("Currency Data Missing for register", eng::LogLevel::Error));
  label.SetCurrency("Gold", 3);  // never registered: told, nothing else
  EXPECT_TRUE(log.Contains("Gold", eng::LogLevel::Warning));
  EXPECT_EQ(container.ChildCount(), 2u);
}

TEST_F(WorldCurrencyUITest, ZoomScalesFromTheCapturedScale) {
  eng::Object& root = world.CreateObject("Label");
  // The scale is set before the label is added, because the label has captured it by the time
  // AddComponent returns.
  root.GetTransform().SetLocalScale(glm::vec3(0.02f));
  auto& label = root.AddComponent<ZoomableLabel>();
  EXPECT_EQ(label.m_BaseScale, glm::vec3(0.02f));
  // The factor applies to the captured scale: 0.02 times 1.5 is 0.03, and a factor of 1 then gives
  // 0.02 again. Scaling the current value instead would leave it at 0.03.
  label.OnCameraZoomFactorChanged(1.5f);
  EXPECT_FLOAT_EQ(root.GetTransform().LocalScale().x, 0.03f);
  label.OnCameraZoomFactorChanged(1);
  EXPECT_EQ(root.GetTransform().LocalScale(), glm::vec3(0.02f));
}

TEST_F(WorldCurrencyUITest, HubWrapsLinesAndClosesUpWhenOneEmpties) {
  WorldHUBCurrencyUI& hub = MakeHub(3, 2);
  EXPECT_FALSE(hub.m_BackgroundGo->ActiveSelf());  // nothing registered: nothing shown
  EXPECT_EQ(Rows(hub), (std::vector<std::vector<std::string>>{{}, {}}));

  for (auto& kind : kinds) hub.RegisterCurrency(kind);
  EXPECT_TRUE(hub.m_BackgroundGo->ActiveSelf());
  EXPECT_EQ(Rows(hub), (std::vector<std::vector<std::string>>{{"Wood", "Metal", "Gold"}, {"Fish"}}));

  hub.SetCurrency("Metal", 4);
  EXPECT_EQ(Count(hub, "Metal"), "4");
  // Zero removes Metal, and Fish moves up from the second row into the freed third place, which
  // leaves the second row empty and inactive.
  hub.SetCurrency("Metal", 0);
  EXPECT_FALSE(hub.HasCurrency("Metal"));
  EXPECT_EQ(Rows(hub), (std::vector<std::vector<std::string>>{{"Wood", "Gold", "Fish"}, {}}));
  EXPECT_FALSE(hub.m_Lines[1]->ActiveSelf());

  // The line is gone: a positive amount shows again only after a new registration.
  hub.SetCurrency("Metal", 6);
  EXPECT_FALSE(hub.HasCurrency("Metal"));
  hub.RegisterCurrency(kinds[1]);
  hub.SetCurrency("Metal", 6);
  // A kind registered again joins at the end and does not get its old place back: the first row is
  // full, so Metal opens the second.
  EXPECT_EQ(Rows(hub), (std::vector<std::vector<std::string>>{{"Wood", "Gold", "Fish"}, {"Metal"}}));

  for (const char* name : {"Wood", "Gold", "Fish", "Metal"}) hub.SetCurrency(name, 0);
  EXPECT_FALSE(hub.m_BackgroundGo->ActiveSelf());
  EXPECT_EQ(Rows(hub), (std::vector<std::vector<std::string>>{{}, {}}));
  // Rows skips hidden lines, so it can read empty while line objects still hang below the rows.
  // The child count after a frame shows that they are really gone.
  Frame();
  EXPECT_EQ(hub.m_Lines[0]->ChildCount() + hub.m_Lines[1]->ChildCount(), 0u);
}

TEST_F(WorldCurrencyUITest, HubRefusesLinesBeyondItsRows) {
  WorldHUBCurrencyUI& hub = MakeHub(0, 2);  // a limit of 0 counts as 1 per row
  eng::LogCapture log;
  // With one line per row and two rows, Wood and Metal fit and the other two are refused.
  for (auto& kind : kinds) hub.RegisterCurrency(kind);
  EXPECT_EQ(Rows(hub), (std::vector<std::vector<std::string>>{{"Wood"}, {"Metal"}}));
  EXPECT_TRUE(log.Contains("no row left for the currency Gold", eng::LogLevel::Error));
  EXPECT_FALSE(hub.HasCurrency("Fish"));
}

}  // namespace
}  // namespace game
