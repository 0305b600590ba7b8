#include "game/economy/upgrades/WorldUpgradeUI.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/economy/upgrades/LevelUpgradeData.h"
#include "game/economy/upgrades/StatUpgradeUI.h"
#include "game/player/camera/MainCamera.h"
#include "tests/game/economy/upgrades/UpgradeTestSupport.h"

namespace game {
namespace {

std::string ShippedTemplate(const std::string& _Name) {
  std::ifstream in(std::string(OUTPOST_SOURCE_DIR) + "/data/templates/upgrades/" + _Name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shipped upgrade widget over a machine type with three levels (20 then 40 money), placed on
// one machine; the player holds 50 money.
class WorldUpgradeUITest : public testing_support::UpgradeTest {
 protected:
  void SetUp() override {
    UpgradeTest::SetUp();
    eng::Object& cameraObject = world.CreateObject("MainCamera");
    eng::Camera& camera = cameraObject.AddComponent<eng::Camera>();
    camera.m_IsMain = true;
    rig = &cameraObject.AddComponent<MainCamera>();
    rig->m_Camera.Reset(&camera);
    eng::DataErrors errors;
    library.AddTemplate("stat_upgrade_text", ShippedTemplate("stat_upgrade_text"), errors);
    widgetTemplate = library.AddTemplate("world_upgrade_ui", ShippedTemplate("world_upgrade_ui"), errors);
    ASSERT_NE(widgetTemplate, nullptr) << errors.ToString();
    data.m_SaveKey = "Extractor";
    data.m_UnlockedAtStart = true;
    for (int price : {0, 20, 40}) {
      LevelUpgradeData::Step step;
      step.m_Values = {{LevelUpgrade::MACHINE_SPOTS, static_cast<float>(price)}};
      step.m_Need = {money, price};
      data.m_Steps.push_back(step);
    }
    machine = &world.CreateObject("Extractor_Wood");
    ui = WorldUpgradeUI::Create(widgetTemplate, *machine, {0, 2, 0}, {0, 0});
    ASSERT_NE(ui, nullptr);
    SetAmount(*ticket, 0);
    ui->onUpgraded.Connect([this](int _Level, bool _Paid) { granted.push_back({_Level, _Paid}); });
    Frame();
  }

  bool Shown(const char* _Path) {
    eng::Object* object = machine->GetWorld().Find(std::string("Extractor_Wood/WorldUpgradeUI/Panel/Container/") + _Path);
    return object && object->ActiveInHierarchy();
  }
  std::string Text(const eng::Ref<eng::ui::Label>& _Label) { return _Label.Get() ? _Label->GetText() : "?"; }
  void Press() { ui->m_Button->Click(); }
  int Level() { return data.GetLevel(*machine); }
  void SetAmount(const CurrencyData& _Kind, int _Amount) {
    stack->SpendCurrency(_Kind, stack->GetCurrencyCount(_Kind));
    stack->GiveCurrency(_Kind, _Amount);
  }
  int Tickets() const { return stack->GetCurrencyCount(*ticket); }

  LevelUpgradeData data;
  const eng::Template* widgetTemplate = nullptr;
  MainCamera* rig = nullptr;
  eng::Object* machine = nullptr;
  WorldUpgradeUI* ui = nullptr;
  std::vector<std::pair<int, bool>> granted;
};

// What the player sees and can press for every state of his wallet, his tickets, the adverts and
// the camera.
TEST_F(WorldUpgradeUITest, LooksFollowMoneyTicketsVideosAndTheBlockedPlayer) {
  using Look = WorldUpgradeUI::Look;
  struct Row {
    const char* name;
    int savedLevel, money, tickets;
    bool video, blocked;
    bool shown;
    Look look;
    bool pressable, price, loading, ticketMark, videoMark;
    const char* levelText;
  };
  const Row rows[] = {
      {"affordable", 0, 50, 0, false, false, true, Look::BUYABLE, true, true, false, false, false, "LVL 1"},
      {"affordable beats a ticket", 0, 50, 2, true, false, true, Look::BUYABLE, true, true, false, false, false, "LVL 1"},
      {"ticket", 1, 30, 1, false, false, true, Look::TICKET, true, false, false, true, false, "LVL 2"},
      {"video ready", 1, 30, 0, true, false, true, Look::VIDEO, true, true, false, false, true, "LVL 2"},
      {"no video yet", 1, 30, 0, false, false, true, Look::LOADING, false, true, true, false, true, "LVL 2"},
      {"player blocked", 0, 50, 0, false, true, true, Look::BUYABLE, false, true, false, false, false, "LVL 1"},
      {"maxed", 2, 50, 1, true, false, false, Look::BUYABLE, false, false, false, false, false, ""},
      {"saved past the steps", 7, 50, 0, true, false, false, Look::BUYABLE, false, false, false, false, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Save().SetObjectState(data.m_SaveKey, *machine, false, row.savedLevel);
    SetAmount(*money, row.money);
    SetAmount(*ticket, row.tickets);
    player->SetBlocked(row.blocked, false);
    ui->Bind(data, *machine, "RVMachineUpgrade");
    ui->Refresh(row.video);
    EXPECT_EQ(ui->IsEnabled(), row.shown);
    if (!row.shown) continue;
    EXPECT_EQ(ui->GetLook(), row.look);
    EXPECT_EQ(ui->m_Button->IsInteractable(), row.pressable);
    EXPECT_EQ(Shown("Button/Content/Price"), row.price);
    EXPECT_EQ(Shown("Button/Content/Icon"), row.price);
    EXPECT_EQ(Shown("Button/Content/Loading"), row.loading);
    EXPECT_EQ(Shown("Button/Content/Ticket"), row.ticketMark);
    EXPECT_EQ(Shown("Button/Content/Video"), row.videoMark);
    EXPECT_EQ(Text(ui->m_Level), row.levelText);
    EXPECT_EQ(Text(ui->m_CurrencyPrice), row.savedLevel == 0 ? "20" : "40");
  }
  // Released, the button can be pressed again.
  SetAmount(*money, 50);
  Save().SetObjectState(data.m_SaveKey, *machine, false, 0);
  ui->Refresh(false);
  player->SetBlocked(true, false);
  EXPECT_FALSE(ui->m_Button->IsInteractable());
  player->SetBlocked(false, false);
  EXPECT_TRUE(ui->m_Button->IsInteractable());
}

// Two taps in one frame, or a tap as the money runs short, buy at most one level; the level is
// saved and announced once per purchase, and the widget hides at the last level.
TEST_F(WorldUpgradeUITest, APurchaseSpendsOnce) {
  ui->Bind(data, *machine, "RVMachineUpgrade");
  Press();
  Press();
  EXPECT_EQ(Level(), 1);
  EXPECT_EQ(Money(), 30);
  EXPECT_EQ(granted, (std::vector<std::pair<int, bool>>{{1, true}}));
  EXPECT_EQ(Text(ui->m_Level), "LVL 2");
  EXPECT_EQ(ui->GetLook(), WorldUpgradeUI::Look::LOADING);
  Frame();
  Press();  // 30 money for a price of 40, no ticket, no video: nothing happens
  EXPECT_EQ(Level(), 1);
  EXPECT_EQ(Money(), 30);

  // A ticket pays for the next level in full and leaves the money alone.
  SetAmount(*ticket, 1);
  ui->Refresh();
  Frame();
  Press();
  EXPECT_EQ(Level(), 2);
  EXPECT_EQ(Money(), 30);
  EXPECT_EQ(Tickets(), 0);
  EXPECT_EQ(granted.back(), std::make_pair(2, false));
  EXPECT_FALSE(ui->IsEnabled());
  EXPECT_EQ(granted.size(), 2u);
}

// The video look asks for an advert under the owner's placement and grants nothing while no advert
// can be shown; a locked object is never charged.
TEST_F(WorldUpgradeUITest, VideosGoThroughTheAdvertDoorAndLockedObjectsPayNothing) {
  ui->Bind(data, *machine, "RVMachineUpgrade");
  SetAmount(*money, 5);
  ui->Refresh(true);
  ASSERT_EQ(ui->GetLook(), WorldUpgradeUI::Look::VIDEO);
  {
    eng::LogCapture log;
    Press();
    EXPECT_TRUE(log.Contains("RVMachineUpgrade", eng::LogLevel::Warning));
  }
  EXPECT_EQ(Level(), 0);
  EXPECT_TRUE(granted.empty());

  data.m_UnlockedAtStart = false;
  SetAmount(*money, 50);
  ui->Refresh(false);
  Frame();
  Press();
  EXPECT_EQ(Level(), 0);
  EXPECT_EQ(Money(), 50);
  data.Unlock(*machine);
  Frame();
  Press();
  EXPECT_EQ(Level(), 1);
}

// Without binding the widget only shows what its owner tells it and reports presses.
TEST_F(WorldUpgradeUITest, RawUseReportsPressesOnly) {
  int presses = 0;
  ui->onUpgradeButton.Connect([&] { ++presses; });
  ui->SetEnabled(true);
  ui->RefreshUpgrade(4, "Wood", 120, true, false);
  EXPECT_EQ(Text(ui->m_Level), "LVL 4");
  EXPECT_EQ(Text(ui->m_CurrencyPrice), "120");
  Press();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(Money(), 50);
  EXPECT_TRUE(granted.empty());
}

TEST_F(WorldUpgradeUITest, KeepsItsSizeOnScreenWhenTheCameraZooms) {
  const glm::vec3 base = ui->GetTransform().LocalScale();
  rig->onZoomFactorChanged.Emit(2.f);
  EXPECT_EQ(ui->GetTransform().LocalScale(), base * 2.f);
  rig->onZoomFactorChanged.Emit(1.f);
  EXPECT_EQ(ui->GetTransform().LocalScale(), base);
}

// Each level-up launches the texts one after the other; each rises 3 world units, grows, and goes
// back hidden to where it started.
TEST_F(WorldUpgradeUITest, StatTextsRiseOneAfterTheOther) {
  StatUpgradeUI& stats = *ui->m_StatUpgradeUI;
  ui->InitStatTexts({"Speed +", "Capacity +"});
  ASSERT_EQ(stats.m_TextRect.size(), 2u);
  for (const auto& text : stats.m_TextRect) {
    EXPECT_FALSE(text->GetObject().ActiveSelf());
  }
  EXPECT_EQ(stats.m_TextRect[1]->GetText(), "Capacity +");
  const auto position = [&](std::size_t _Index) {
    return stats.m_TextRect[_Index]->GetObject().GetComponent<eng::ui::UiRect>()->m_AnchoredPosition;
  };
  const glm::vec2 from = position(0);
  ui->LaunchUpgradeAnimation();
  Frame();
  EXPECT_TRUE(stats.m_TextRect[0]->GetObject().ActiveSelf());
  EXPECT_FALSE(stats.m_TextRect[1]->GetObject().ActiveSelf());
  Frames(static_cast<int>(stats.m_DelayBetweenText * 60) + 2);
  EXPECT_TRUE(stats.m_TextRect[1]->GetObject().ActiveSelf());
  // Near the top of its rise the first text is about 3 world units higher.
  Frames(static_cast<int>((stats.m_GoingUpDuration - stats.m_DelayBetweenText) * 60) - 6);
  ASSERT_TRUE(stats.m_TextRect[0]->GetObject().ActiveSelf());
  const float worldUnitsPerPanelUnit = stats.GetTransform().LossyScale().y;
  EXPECT_NEAR((position(0).y - from.y) * worldUnitsPerPanelUnit, StatUpgradeUI::c_RiseHeight, 0.3f);
  EXPECT_GT(stats.m_TextRect[0]->GetTransform().LocalScale().x, 1.f);
  Frames(static_cast<int>((stats.m_GoingUpDuration + stats.m_DelayBetweenText) * 60) + 4);
  EXPECT_FALSE(stats.IsAnimating());
  for (const auto& text : stats.m_TextRect) {
    EXPECT_FALSE(text->GetObject().ActiveSelf());
    EXPECT_EQ(text->GetTransform().LocalScale(), glm::vec3(1));
  }
  EXPECT_EQ(position(0), from);
}

}  // namespace
}  // namespace game
