#include "game/economy/desk/DeskManager.h"

#include <string>

#include <glm/geometric.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/economy/currency/CurrencyLine.h"
#include "game/economy/desk/Desk.h"
#include "game/economy/desk/DeskView.h"
#include "game/economy/desk/UpgradeButton.h"
#include "game/framework/FSMManager.h"
#include "game/framework/ShopPrompt.h"
#include "tests/game/economy/upgrades/UpgradeTestSupport.h"

namespace game {
namespace {

using testing_support::UpgradeTest;

// What one onUpgrade said, and what the save and the wallet held when it was raised.
float Flat(const glm::vec3& _A, const glm::vec3& _B) { return glm::length(glm::vec2(_A.x - _B.x, _A.z - _B.z)); }

struct Heard {
  std::string key;
  int level;
  float value;
  bool isInit;
  int moneyThen;
  int savedLevelThen;
};

// The desk manager over the character upgrades of planet 1, a player listening to it and a desk
// view whose rows are built from a small row template.
class DeskManagerTest : public UpgradeTest {
 protected:
  void BeforePlayer() override {
    eng::DataErrors errors;
    const eng::Template* line = library.AddTemplate("need_line", R"({"name": "Line",
      "components": [{"type": "CurrencyLine", "m_CountTmp": "./Count"}], "children": [{"name": "Count",
      "components": [{"type": "Label"}]}]})", errors);
    rowTemplate = library.AddTemplate("row", R"({"name": "Row",
      "components": [{"type": "UpgradeButton", "m_NeedLineTemplate": "need_line", "m_CurrentValueText": "./Current", "m_NewValueText": "./Next",
        "m_ValueArrowGo": "./Arrow", "m_NeedsContainerTr": "./Buy/Needs", "m_Button": "./Buy", "m_RVContainer": "./Buy/RV",
        "m_RVLoadingGo": "./Buy/RV/Loading", "m_RVVideoContainer": "./Buy/RV/Video", "m_RVTicketContainer": "./Buy/RV/Ticket", "m_UpgradeArrow": "./Hint"}],
      "children": [{"name": "Current", "components": [{"type": "Label"}]}, {"name": "Next", "components": [{"type": "Label"}]},
        {"name": "Arrow"}, {"name": "Hint"}, {"name": "Buy", "components": [{"type": "Button"}], "children": [{"name": "Needs"},
          {"name": "RV", "children": [{"name": "Loading"}, {"name": "Video"}, {"name": "Ticket"}]}]}]})", errors);
    ASSERT_TRUE(line && rowTemplate) << errors.ToString();
    desk = &world.CreateObject("DeskManager").AddComponent<DeskManager>();
    view = &world.CreateObject("DeskView").AddComponent<DeskView>();
    view->m_UpgradeButtonTemplate = rowTemplate;
    desk->onUpgrade.Connect([this](const UpgradeData& _Data, int _Level, float _Value, bool _IsInit) {
      heard.push_back({_Data.m_SaveKey, _Level, _Value, _IsInit, Money(), Save().GetUpgradeLevel(_Data.m_SaveKey)});
    });
  }

  // Planet 1's five upgrades, handed over out of order.
  void PlanetOne() {
    std::vector<const UpgradeData*> records;
    records.push_back(&Upgrade({"Life", {{0, 20}, {25, 25}}, true, 4}));
    records.push_back(&Upgrade({"FireRate", {{0, 1}, {100, 2}}, false, 5}));
    records.push_back(&Upgrade({"Stacking", {{0, 20}, {5, 30}, {40, 45}, {120, 60}}, false, 1}));
    records.push_back(&Upgrade({"Speed", {{0, 5}, {20, 5.5f}}, false, 3}));
    records.push_back(&Upgrade({"Grinding", {{0, 1}, {15, 2}, {80, 3}}, false, 2}));
    desk->SetRecords(records);
  }
  void EnterGame() { FSMManager::onGamePhaseChanged.Emit(GamePhase::LOADING, GamePhase::GAME); }
  const UpgradeData& Get(const std::string& _Key) { return *desk->GetUpgrade(_Key); }
  std::vector<std::string> Keys(bool _Init) const {
    std::vector<std::string> keys;
    for (const Heard& h : heard)
      if (h.isInit == _Init) keys.push_back(h.key);
    return keys;
  }
  std::vector<std::string> RowKeys() const {
    std::vector<std::string> keys;
    for (const auto& row : view->GetUpgradeButtons()) keys.push_back(row->GetUpgradeData()->m_SaveKey);
    return keys;
  }
  UpgradeButton& Row(std::size_t _Index) { return *view->GetUpgradeButtons().at(_Index).Get(); }

  DeskManager* desk = nullptr;
  DeskView* view = nullptr;
  const eng::Template* rowTemplate = nullptr;
  std::vector<Heard> heard;
};

// Entering GAME gives the player every shown upgrade in display order, as restored states: his
// opening speed, oxygen, bag, tool and fire power come from here.
TEST_F(DeskManagerTest, EnteringGameAnnouncesEveryUpgradeInOrder) {
  PlanetOne();
  Save().SetUpgradeLevel("Stacking", 2);
  Save().SetUpgradeLevel("Grinding", 1);
  EnterGame();
  EXPECT_EQ(Keys(true), (std::vector<std::string>{"Stacking", "Grinding", "Speed", "Life", "FireRate"}));
  EXPECT_TRUE(Keys(false).empty());
  EXPECT_EQ(RowKeys(), (std::vector<std::string>{"Stacking", "Grinding", "Speed", "Life", "FireRate"}));
  EXPECT_EQ(stack->GetMaxCapacity(), 45);
  EXPECT_EQ(player->m_GrindLevel, 1);
  EXPECT_EQ(player->m_GrindHitCount, 2);
  EXPECT_EQ(player->m_Speed, 5);
  EXPECT_EQ(player->GetLifeBase(), 20);
  EXPECT_EQ(player->m_FirePower, 1);
}

// On planets without enemies the fire-power upgrade neither shows nor reaches the player.
TEST_F(DeskManagerTest, TheNoEnemySwitchHidesFirePower) {
  InstallServices({"B_NO_METAL_NO_ENNEMIS=true"});
  PlanetOne();
  Save().SetUpgradeLevel("FireRate", 1);  // at its maximum
  EnterGame();
  EXPECT_EQ(Keys(true), (std::vector<std::string>{"Stacking", "Grinding", "Speed", "Life"}));
  EXPECT_EQ(RowKeys(), (std::vector<std::string>{"Stacking", "Grinding", "Speed", "Life"}));
  EXPECT_FALSE(desk->IsUpgradeMaxed("FireRate"));
  EXPECT_EQ(desk->GetUpgrade("FireRate"), nullptr);
}

// A purchase pays, saves the level, and then raises exactly one notification as a change.
TEST_F(DeskManagerTest, APurchaseIsAnnouncedOnceAfterPayingAndSaving) {
  PlanetOne();
  EnterGame();
  heard.clear();
  ASSERT_EQ(Money(), 50);
  EXPECT_TRUE(desk->Upgrade(Get("Stacking"), false));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].key, "Stacking");
  EXPECT_FALSE(heard[0].isInit);
  EXPECT_EQ(heard[0].level, 1);
  EXPECT_EQ(heard[0].value, 30);
  EXPECT_EQ(heard[0].moneyThen, 45);
  EXPECT_EQ(heard[0].savedLevelThen, 1);
  EXPECT_EQ(stack->GetMaxCapacity(), 30);

  // What cannot be paid is not bought, whatever the caller thought.
  stack->SpendCurrency(*money, Money() - 10);
  EXPECT_FALSE(desk->Upgrade(Get("Stacking"), false));  // 40
  EXPECT_EQ(Money(), 10);
  EXPECT_EQ(Save().GetUpgradeLevel("Stacking"), 1);
  EXPECT_EQ(heard.size(), 1u);
}

// Free levels raise the value, never the price; a grant past the last step fills up to it, an
// endless upgrade takes all, and a negative grant adds nothing.
TEST_F(DeskManagerTest, FreeLevels) {
  PlanetOne();
  EnterGame();
  struct Row {
    const char* key;
    int bought, grant, added;
  };
  const Row rows[] = {{"Stacking", 1, 3, 2}, {"Stacking", 0, 1, 1}, {"Life", 0, 3, 3}, {"Stacking", 0, -1, 0},
                      {"Stacking", 3, 1, 0}};
  for (const Row& row : rows) {
    const UpgradeData& data = Get(row.key);
    Save().SetUpgradeLevel(row.key, row.bought);
    Save().SetUpgradeBonusLevel(row.key, 0);
    const int price = data.GetNextPrice();
    heard.clear();
    eng::LogCapture log;
    EXPECT_EQ(desk->UpgradeBonus(data, row.grant, false), row.added > 0) << row.key << " " << row.grant;
    EXPECT_EQ(Save().GetUpgradeBonusLevel(row.key), row.added) << row.key << " " << row.grant;
    EXPECT_EQ(data.GetNextPrice(), price) << row.key;
    EXPECT_EQ(heard.size(), row.added > 0 ? 1u : 0u);
    if (row.grant < 0) {
      EXPECT_TRUE(log.Contains("adds nothing", eng::LogLevel::Warning));
    }
  }
  Save().SetUpgradeLevel("Stacking", 0);
  Save().SetUpgradeBonusLevel("Stacking", 0);
  desk->UpgradeBonus(Get("Stacking"), 1, false);
  EXPECT_EQ(stack->GetMaxCapacity(), 30);
  EXPECT_EQ(Get("Stacking").GetNextPrice(), 5);
}

// The bag and tool bonuses: quiet grants that fill what is left; the endless case adds nothing.
TEST_F(DeskManagerTest, BagAndToolBonuses) {
  PlanetOne();
  EnterGame();
  heard.clear();
  Save().SetUpgradeLevel("Stacking", 2);
  desk->OnBonusActivated("BagUpgrade", 5);
  EXPECT_EQ(Get("Stacking").GetLevelWithBonus(), 3);
  desk->OnBonusActivated("ToolMaxOut", 0);
  EXPECT_EQ(Get("Grinding").GetLevelWithBonus(), 2);
  EXPECT_EQ(Keys(true), (std::vector<std::string>{"Stacking", "Grinding"}));
  EXPECT_EQ(player->m_GrindHitCount, 3);

  std::vector<const UpgradeData*> endless{&Upgrade({"Grinding", {{0, 1}, {10, 2}}, true})};
  desk->SetRecords(endless);
  desk->InitUpgrades();
  eng::LogCapture log;
  desk->OnBonusActivated("ToolMaxOut", 0);
  EXPECT_EQ(Save().GetUpgradeBonusLevel("Grinding"), 2);  // unchanged
  EXPECT_TRUE(log.Contains("adds nothing", eng::LogLevel::Warning));
}

// The four looks of a row, by what the player holds.
TEST_F(DeskManagerTest, RowLooks) {
  PlanetOne();
  EnterGame();
  view->Show(false);
  Frame();
  using Look = UpgradeButton::Look;
  struct Case {
    const char* what;
    int money, tickets, bought;
    bool video;
    Look look;
    bool pressable;
  };
  const Case cases[] = {{"affordable", 50, 0, 0, false, Look::BUYABLE, true},
                        {"a ticket", 0, 1, 0, false, Look::TICKET, true},
                        {"a video", 0, 0, 0, true, Look::VIDEO, true},
                        {"nothing", 0, 0, 0, false, Look::LOADING, false},
                        {"at its maximum", 500, 1, 3, true, Look::MAXED, false}};
  for (const Case& c : cases) {
    stack->SpendCurrency(*money, Money());
    stack->SpendCurrency(*ticket, stack->GetCurrencyCount(*ticket));
    stack->GiveCurrency(*money, c.money);
    stack->GiveCurrency(*ticket, c.tickets);
    Save().SetUpgradeLevel("Stacking", c.bought);
    desk->OnRVAvailabilityChanged(c.video);
    UpgradeButton& row = Row(0);
    EXPECT_EQ(row.GetLook(), c.look) << c.what;
    EXPECT_EQ(row.m_Button->IsInteractable(), c.pressable) << c.what;
    EXPECT_EQ(row.m_NewValueText->GetObject().ActiveSelf(), c.look != Look::MAXED) << c.what;
    EXPECT_EQ(row.m_RVLoadingGo->ActiveSelf(), c.look == Look::LOADING) << c.what;
    EXPECT_EQ(row.m_RVTicketContainer->ActiveSelf(), c.look == Look::TICKET) << c.what;
    // Waiting for a video still tells the price to gather; a ticket pays in full.
    EXPECT_EQ(row.GetNeedLine()->GetObject().ActiveSelf(), c.look != Look::TICKET && c.look != Look::MAXED) << c.what;
  }
  EXPECT_EQ(Row(0).m_CurrentValueText->m_Text, "60");
}

// A tutorial narrows the tab to one upgrade and points at it; the full list comes back after.
TEST_F(DeskManagerTest, ATutorialFiltersTheTabAndPointsAtARow) {
  PlanetOne();
  EnterGame();
  desk->FilterUpgrade(Get("Grinding"));
  EXPECT_EQ(RowKeys(), std::vector<std::string>{"Grinding"});
  EXPECT_EQ(view->GetFirstUpgradeButton()->GetUpgradeData()->m_SaveKey, "Grinding");
  desk->InitUpgrades();
  EXPECT_EQ(RowKeys(), (std::vector<std::string>{"Stacking", "Grinding", "Speed", "Life", "FireRate"}));
  view->EnableUpgradeArrow(true, &Get("Speed"));
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(Row(i).m_UpgradeArrow->ActiveSelf(), i == 2) << i;
  view->EnableUpgradeArrow(false, &Get("Speed"));
  EXPECT_FALSE(Row(2).m_UpgradeArrow->ActiveSelf());
}

// Two taps on a row in one frame buy once; a ticket buys one free level and is spent.
TEST_F(DeskManagerTest, TappingARow) {
  PlanetOne();
  EnterGame();
  view->Show(false);
  Frame();
  heard.clear();
  eng::ui::Button& buy = *Row(0).m_Button.Get();
  buy.Click();
  buy.Click();
  EXPECT_EQ(Save().GetUpgradeLevel("Stacking"), 1);
  EXPECT_EQ(Money(), 45);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(Row(0).GetNeedLine()->m_CountTmp->m_Text, "40");

  Frame();
  stack->SpendCurrency(*money, Money());
  stack->SpendCurrency(*ticket, stack->GetCurrencyCount(*ticket));
  stack->GiveCurrency(*ticket, 1);
  desk->RefreshTab();
  buy.Click();
  EXPECT_EQ(stack->GetCurrencyCount(*ticket), 0);
  EXPECT_EQ(Save().GetUpgradeBonusLevel("Stacking"), 1);
  EXPECT_EQ(Save().GetUpgradeLevel("Stacking"), 1);
  Frame();
  buy.Click();  // nothing left to pay with
  EXPECT_EQ(Get("Stacking").GetLevelWithBonus(), 2);
}

// Opening the desk: at the desk both tabs and the upgrade tab, from the top bar the sell tab only;
// the desk hears it was reached and the player stands at its spot until the view is closed.
TEST_F(DeskManagerTest, OpeningAndClosingTheDesk) {
  PlanetOne();
  EnterGame();
  eng::Object& viewObject = view->GetObject();
  eng::Object& shop = world.CreateObject("Sell", &viewObject);
  eng::Object& upgrade = world.CreateObject("Upgrade", &viewObject);
  eng::Object& shopTab = world.CreateObject("SellTab", &viewObject);
  eng::Object& upgradeTab = world.CreateObject("UpgradeTab", &viewObject);
  view->m_ShopPanel.Reset(&shop);
  view->m_UpgradePanel.Reset(&upgrade);
  view->m_ShopButton.Reset(&shopTab.AddComponent<eng::ui::Button>());
  view->m_UpgradeButton.Reset(&upgradeTab.AddComponent<eng::ui::Button>());
  eng::Object& deskObject = world.CreateObject("Desk_Character");
  eng::Object& spot = world.CreateObject("Spot", &deskObject);
  spot.GetTransform().SetPosition({-5, 0, 1});
  Desk_Character& deskChar = deskObject.AddComponent<Desk_Character>();
  deskChar.m_DeskSpot.Reset(&spot);
  int reached = 0;
  deskChar.onReached.Connect([&] { ++reached; });
  // The shop hears each closing with where the desk was opened from.
  std::vector<std::string> prompts;
  eng::ScopedConnection prompt = ShopPrompt::OnStarterPackPrompt().Connect([&](const std::string& _Trigger) {
    prompts.push_back(_Trigger);
  });

  player->EnableDesk(true, false);
  EXPECT_TRUE(view->IsVisible());
  EXPECT_FALSE(view->IsShopTabSelected());
  EXPECT_TRUE(upgrade.ActiveSelf());
  EXPECT_TRUE(shopTab.ActiveSelf() && upgradeTab.ActiveSelf());
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(player->IsOnDesk());
  RunSeconds(4);
  EXPECT_EQ(Flat(player->GetTransform().Position(), spot.GetTransform().Position()), 0);
  view->OnCloseButton();
  EXPECT_FALSE(view->IsVisible());
  EXPECT_FALSE(player->IsOnDesk());

  player->EnableDesk(true, true);
  EXPECT_TRUE(view->IsVisible());
  EXPECT_TRUE(view->IsShopTabSelected());
  EXPECT_FALSE(upgrade.ActiveSelf());
  EXPECT_FALSE(shopTab.ActiveSelf() || upgradeTab.ActiveSelf());
  EXPECT_EQ(reached, 2);
  view->OnCloseButton();
  EXPECT_FALSE(player->IsOnDesk());
  EXPECT_EQ(prompts, (std::vector<std::string>{"CloseUpgradeMenu", "CloseBag"}));
}

}  // namespace
}  // namespace game
