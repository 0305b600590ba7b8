// The mission panel: placeholders are plain replacements in order, the needed-resources lines
// follow their counts, and a tap replays the camera move once per move.
#include <gtest/gtest.h>

#include "engine/data/DataLibrary.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/CurrencyLine.h"
#include "tests/game/missions/MissionTestSupport.h"

namespace game {
namespace {

class GoalViewTest : public testing_support::MissionTest {};

TEST_F(GoalViewTest, PlaceholdersAreFilledInOrder) {
  Start();
  struct Case {
    std::string format;
    std::vector<int> values;
    std::string icon;
    std::string shown;
  };
  const Case cases[] = {
      {"Collect %v/%v %i", {3, 10}, "Wood", "Collect 3/10 <sprite name=\"Wood\">"},
      {"A%nB%nC", {}, "", "A\nB%nC"},
      {"Sell and%nCut %v trees\\nnow", {4}, "", "Sell and\nCut 4 trees\nnow"},
      {"No break \\n here", {}, "", "No break \\n here"},
      {"Only %v", {1, 2}, "Fish", "Only 1"},
      {"100% %i", {}, "", "100% %i"},
      {"{0:00} %s %d", {7}, "", "{0:00} %s %d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    panel->SetWording(c.format);
    for (int v : c.values) panel->SetWordingValue(v);
    if (!c.icon.empty()) panel->SetWordingIcon(c.icon);
    EXPECT_EQ(panel->GetWording(), c.shown);
    EXPECT_EQ(panel->m_GoalText->GetText(), c.shown);
  }
}

TEST_F(GoalViewTest, NeededLinesFollowTheirCounts) {
  eng::DataLibrary data;
  ASSERT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << data.Errors().ToString();
  data.Install(world);
  Start();
  panel->m_RessourcesNeededLineTemplate = data.FindTemplate("currency_line");
  const CurrencyData* wood = data.Find<CurrencyData>("Wood");
  ASSERT_NE(wood, nullptr);

  panel->AddRessourcesNeededLine(0, *wood, false);
  EXPECT_EQ(panel->GetCurrencyLine("Wood"), nullptr) << "a line at 0 that never existed is not made";
  panel->AddRessourcesNeededLine(5, *wood, true);
  CurrencyLine* line = panel->GetCurrencyLine("Wood");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->GetObject().ActiveSelf());
  panel->AddRessourcesNeededLine(0, *wood, false);
  EXPECT_EQ(panel->GetCurrencyLine("Wood"), line) << "an emptied line is kept";
  EXPECT_FALSE(line->GetObject().ActiveSelf());
  panel->AddRessourcesNeededLine(2, *wood, false);
  EXPECT_TRUE(line->GetObject().ActiveSelf());
  panel->CleanCurrencyLines();
  Frame();
  EXPECT_EQ(panel->GetCurrencyLine("Wood"), nullptr);
}

// Two taps during one camera move replay it once; the first replay ever is saved and reported.
TEST_F(GoalViewTest, ATapReplaysTheMoveOncePerMove) {
  Start();
  MakeLevel(1).CheckGoals();
  int replays = 0;
  panel->onReplayPanCamera.Connect([&](bool) { ++replays; });
  panel->OnClick();
  panel->OnClick();
  EXPECT_EQ(replays, 1);
  EXPECT_TRUE(SaveManager::Instance()->GetHasTouchedPanCam());
  panel->CanReplayPanCam(true);  // the replayed move ended
  panel->OnClick();
  EXPECT_EQ(replays, 2);
  Frame();
  EXPECT_EQ(Events("DesignEvent"), 1);
}

// The panel hidden in the middle of a validation (the planet being left) still lets the mission end,
// once.
TEST_F(GoalViewTest, HidingThePanelDuringAValidationEndsItOnce) {
  Start();
  panel->m_ValidationDuration = 10;
  panel->Show();
  Frame();
  int ended = 0;
  panel->PlayValidation([&ended] { ++ended; });
  Frame();
  ASSERT_TRUE(panel->IsValidating());
  EXPECT_EQ(ended, 0);
  panel->Hide();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(panel->IsValidating());
  for (int i = 0; i < 30; ++i) Frame();
  panel->Hide();
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace game
