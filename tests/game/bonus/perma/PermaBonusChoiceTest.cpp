// The permanent-bonus choice on the shipped game: the records of data/records/PermaBonuses, the
// bonus manager, its view with one card per offered kind, the free pick and the paid ones (a ticket
// first, else a video), and what taking a kind changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ads/AdManager.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/perma/PermaBonusData.h"
#include "game/bonus/perma/PermaBonusData_EnemyReward.h"
#include "game/bonus/perma/PermaBonusData_UpgradeCostMultiplier.h"
#include "game/bonus/perma/PermaBonusView.h"
#include "game/bonus/perma/PermaChoiceButton.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/framework/FSMManager.h"
#include "game/save/SaveManager.h"
#include "game/services/ScriptedAdPresenter.h"
#include "tests/game/framework/ShippedGameTest.h"

namespace game {
namespace {

using services::AdOutcome;

// Plays the permanent-bonus choice through the running shipped game and checks the manager, the
// view and the save after each step. Open starts a choice on the manager with a callback that
// counts into calls, and Tap clicks a card's button and runs one frame, so a test sees what the
// manager made of the click. Tests that need certain kinds exclude the rest through AllBut; the
// others read the offer back from the manager instead of naming kinds. The last test skips the
// choice and applies bonus records of its own straight to the save.
class PermaBonusChoiceTest : public testing_support::ShippedGameTest {
 protected:
  // The singletons are fetched only once StartGame has run. A failed assert here keeps the test
  // body from running, so the tests use bonuses and view without a null check.
  void SetUp() override {
    LoadShippedData();
    StartGame();
    bonuses = BonusManager::Instance();
    view = PermaBonusView::Instance();
    ASSERT_NE(bonuses, nullptr);
    ASSERT_NE(view, nullptr);
    save = SaveManager::Instance();
  }

  // Every record but the ones named: the kinds a choice may offer are exactly those named.
  std::vector<std::string> AllBut(const std::vector<std::string>& _Kept) const {
    std::vector<std::string> excluded;
    // Walks the loaded records rather than a fixed list, so a record added to the data is excluded
    // too. An id in _Kept that matches no record goes unnoticed and only makes the offer smaller;
    // an empty _Kept excludes everything.
    for (const PermaBonusData* data : bonuses->GetPermaBonuses())
      if (std::find(_Kept.begin(), _Kept.end(), data->Id()) == _Kept.end()) excluded.push_back(data->Id());
    return excluded;
  }
  void Open(const std::vector<std::string>& _Excluded, int _Level = 0) {
    // Reset before the start, because with too few candidates the callback comes without any pick
    // and must still be counted.
    calls = 0;
    bonuses->StartPermaBonusChoice(_Level, _Excluded, [this] { ++calls; });
    Frames(30);  // the view fades in
  }
  PermaChoiceButton* Card(const PermaBonusData& _Data) const { return view->GetButton(_Data); }
  // Taps a card's button as a finger would.
  void Tap(const PermaBonusData& _Data) {
    // The asserts leave only Tap, not the test that called it: the failure is recorded and the
    // caller goes on.
    PermaChoiceButton* card = Card(_Data);
    ASSERT_NE(card, nullptr) << _Data.Id();
    ASSERT_TRUE(card->m_Button.Get());
    card->m_Button->Click();
    Frame();
  }
  std::vector<std::string> OfferedIds() const {
    std::vector<std::string> ids;
    for (const PermaBonusData* data : bonuses->GetPermaChoices()) ids.push_back(data->Id());
    // Sorted so that a comparison doesn't depend on the order of the cards; an expected list must
    // therefore be in alphabetical order too.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  int Tickets() const { return stack->GetCurrencyCount(*stack->m_RVTicketData); }

  BonusManager* bonuses = nullptr;
  PermaBonusView* view = nullptr;
  SaveManager* save = nullptr;
  // Times the end callback has run since the last Open. It should go from 0 to 1 and stay there,
  // however the choice ends.
  int calls = 0;
};

TEST_F(PermaBonusChoiceTest, EveryKindIsShippedOnceWithItsKeyAndCanBeOfferedAtTheStart) {
  std::vector<std::string> keys;
  for (const PermaBonusData* data : bonuses->GetPermaBonuses()) {
    keys.push_back(data->m_BonusKey);
    EXPECT_TRUE(data->CanAppear()) << data->Id() << " on a new save";
    EXPECT_FALSE(data->m_Title.empty() || data->m_Desc.empty() || data->m_Icon.empty() || data->m_PlayerChoosenText.empty()) << data->Id();
  }
  // Tied to the shipped data: adding or removing a record means changing this number.
  EXPECT_EQ(keys.size(), 14u);
  // One sort serves two checks: equal keys become neighbours for adjacent_find, and binary_search
  // below requires sorted input.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "a key is shared";
  // The keys the listeners compare.
  for (const char* key : {"PermaBonus_Chest", "PermaBonus_EnemyLife", "PermaBonus_EnemyRespawnTime", "PermaBonus_ExtractorCapacity",
                          "PermaBonus_ExtractorFrequency", "PermaBonus_ResourceRespawnTime"})
    EXPECT_TRUE(std::binary_search(keys.begin(), keys.end(), key)) << key;
}

TEST_F(PermaBonusChoiceTest, TheFreePickIsSavedTheStopButtonFollowsAndTheShipGoesOnOnce) {
  Open({}, 0);
  ASSERT_TRUE(bonuses->IsPermaChoiceOpen());
  EXPECT_TRUE(view->IsVisible());
  EXPECT_TRUE(player->IsBlocked());
  EXPECT_EQ(view->m_TitleText->GetText(), "Spaceship LVL 0");
  EXPECT_EQ(view->m_SubtitleText->GetText(), bonuses->m_PermaChoiceText);
  ASSERT_EQ(bonuses->GetPermaChoices().size(), 3u);
  EXPECT_EQ(view->GetDataList().size(), 3u);
  EXPECT_FALSE(view->IsLoseItButtonShown()) << "no stop before the free pick";
  for (const PermaBonusData* data : bonuses->GetPermaChoices()) {
    EXPECT_EQ(Card(*data)->GetLook(), PermaChoiceButton::Look::NORMAL);
    EXPECT_TRUE(Card(*data)->IsAvailable());
  }

  const float chestBefore = save->GetChestMultiplier();
  // Refers to the record itself, not to a slot in the offer, so its texts can still be compared
  // after the choice has closed.
  const PermaBonusData& pick = *bonuses->GetPermaChoices()[0];
  Tap(pick);
  EXPECT_TRUE(bonuses->IsPermaChoiceDone());
  EXPECT_EQ(Card(pick)->GetLook(), PermaChoiceButton::Look::CHOSEN);
  EXPECT_FALSE(Card(pick)->IsAvailable());
  EXPECT_EQ(view->m_SubtitleText->GetText(), bonuses->m_PermaChoiceMoreText);
  // Compares the multiplier only when the first card happens to be the chest kind; for another
  // pick this line checks nothing.
  if (pick.m_BonusKey == "PermaBonus_Chest") EXPECT_GT(save->GetChestMultiplier(), chestBefore);
  // At 60 frames a second the two-second wait is 120 frames. With the one frame run by Tap, the
  // first look comes after 61 frames and the second after 131, one on each side of that limit.
  Frames(60);
  EXPECT_FALSE(view->IsLoseItButtonShown()) << "the stop button waits two seconds";
  Frames(70);
  ASSERT_TRUE(view->IsLoseItButtonShown());
  EXPECT_EQ(calls, 0);

  view->m_LoseItButton->Click();
  Frames(30);
  EXPECT_EQ(calls, 1);
  // The astronaut shows what he took: the chosen kind's text rises over him.
  bool risen = false;
  for (const eng::ui::Label* label : player->GetObject().GetComponentsInChildren<eng::ui::Label>(true))
    risen = risen || label->GetText() == pick.m_PlayerChoosenText;
  EXPECT_TRUE(risen) << "\"" << pick.m_PlayerChoosenText << "\" over the astronaut";
  EXPECT_FALSE(bonuses->IsPermaChoiceOpen());
  EXPECT_FALSE(view->IsVisible());
  EXPECT_FALSE(player->IsBlocked());
  EXPECT_TRUE(view->GetDataList().empty());
  // Ending a choice that is already closed must do nothing; a second callback would send the ship
  // on twice.
  bonuses->EndPermaBonusChoice();
  EXPECT_EQ(calls, 1) << "the ship hears of the end once";
}

TEST_F(PermaBonusChoiceTest, TwoCandidatesOfferTwoAndChoosingBothClosesTheChoice) {
  Open(AllBut({"PermaBonus_Chest", "PermaBonus_UpgradeSpeed"}), 2);
  ASSERT_EQ(OfferedIds(), (std::vector<std::string>{"PermaBonus_Chest", "PermaBonus_UpgradeSpeed"}));
  EXPECT_EQ(view->m_TitleText->GetText(), "Spaceship LVL 2");
  // Both records are taken before the first tap, so they stay at hand after the choice has closed
  // itself.
  const PermaBonusData& first = *bonuses->GetPermaChoices()[0];
  const PermaBonusData& second = *bonuses->GetPermaChoices()[1];
  Tap(first);
  // Queued before the tap that asks for the video, so that the presenter has its answer ready. The
  // first tap was the free pick and needed none.
  adPresenter->QueueOutcome(AdOutcome::Finished);
  Tap(second);
  Frames(5);
  EXPECT_EQ(calls, 1) << "every offered kind chosen: the choice ends by itself";
  EXPECT_FALSE(bonuses->IsPermaChoiceOpen());
  ASSERT_FALSE(adPresenter->Requests().empty());
  // The placement name is built from the bonus key, not from the record's id.
  EXPECT_EQ(adPresenter->Requests().back().placementName, "PermaChoice_" + second.m_BonusKey);
}

TEST_F(PermaBonusChoiceTest, AnExcludedKindIsNeverOffered) {
  const std::vector<std::string> excluded = {"PermaBonus_Chest", "PermaBonus_UpgradeFirerate", "PermaBonus_EnemyReward"};
  // Repeated so that the exclusion is checked on several offers, each made after one more kind has
  // been taken in the same game.
  for (int round = 0; round < 8; ++round) {
    Open(excluded);
    for (const std::string& id : OfferedIds())
      EXPECT_EQ(std::find(excluded.begin(), excluded.end(), id), excluded.end()) << id << " offered in round " << round;
    Tap(*bonuses->GetPermaChoices()[0]);
    // Ends the choice directly, which spares the two-second wait for the stop button; the 30
    // frames then let the view close before the next round opens it.
    bonuses->EndPermaBonusChoice();
    Frames(30);
  }
}

TEST_F(PermaBonusChoiceTest, WithFewerThanTwoCandidatesTheShipGoesOnAtOnceAndNothingBlocks) {
  // Both counts below the minimum of two: one candidate, then none. The callback must still run,
  // or the ship would wait for a choice that never appears.
  for (const std::vector<std::string>& kept : {std::vector<std::string>{"PermaBonus_Chest"}, std::vector<std::string>{}}) {
    SCOPED_TRACE(kept.size());
    Open(AllBut(kept));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(bonuses->IsPermaChoiceOpen());
    EXPECT_FALSE(view->IsVisible());
    EXPECT_FALSE(player->IsBlocked());
  }
}

// A choice left open when the game closed is asked for again while the planet loads: it opens once
// play begins, not over the camera's opening move.
TEST_F(PermaBonusChoiceTest, AChoiceAskedForBeforePlayOpensWhenPlayBegins) {
  FSMManager* fsm = FSMManager::Instance();
  // Puts the game back into the phase before play by hand, so that the request arrives too early
  // and has to be kept.
  fsm->CurrentPhase = GamePhase::START_TRANSITION;
  Open({});
  EXPECT_FALSE(bonuses->IsPermaChoiceOpen());
  EXPECT_FALSE(view->IsVisible());
  EXPECT_FALSE(player->IsBlocked());
  // Sent by hand while CurrentPhase still holds the old phase. The field is set right after, so
  // event and field agree before the next frames run.
  FSMManager::onGamePhaseChanged.Emit(GamePhase::START_TRANSITION, GamePhase::GAME);
  fsm->CurrentPhase = GamePhase::GAME;
  Frames(30);
  EXPECT_TRUE(bonuses->IsPermaChoiceOpen());
  EXPECT_TRUE(view->IsVisible());
  EXPECT_EQ(calls, 0);
}

TEST_F(PermaBonusChoiceTest, AfterTheFreePickTicketsPayFirstEachTapSpendingOne) {
  stack->GiveCurrency(*stack->m_RVTicketData, 2);
  Open({});
  Tap(*bonuses->GetPermaChoices()[0]);
  for (const PermaBonusData* data : bonuses->GetPermaChoices())
    if (data != bonuses->GetPermaChoices()[0]) EXPECT_EQ(Card(*data)->GetLook(), PermaChoiceButton::Look::TICKET) << data->Id();
  // The free pick left the tickets alone: 2 before this tap, 1 after it, and 0 after the third
  // card.
  Tap(*bonuses->GetPermaChoices()[1]);
  EXPECT_EQ(Tickets(), 1);
  EXPECT_EQ(bonuses->GetChosenPermaBonuses().size(), 2u);
  EXPECT_TRUE(adPresenter->Requests().empty()) << "a ticket pays without a video";
  // This takes the last of the three kinds, so the choice ends by itself and calls becomes 1
  // without the stop button.
  Tap(*bonuses->GetPermaChoices()[2]);
  EXPECT_EQ(Tickets(), 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(PermaBonusChoiceTest, AVideoPaysOnceTapsWaitWhileItShowsAndAFailedOneLeavesTheKind) {
  Open({});
  const PermaBonusData& free = *bonuses->GetPermaChoices()[0];
  const PermaBonusData& paid = *bonuses->GetPermaChoices()[1];
  const PermaBonusData& other = *bonuses->GetPermaChoices()[2];
  Tap(free);
  ASSERT_EQ(Card(paid)->GetLook(), PermaChoiceButton::Look::RV);

  // A failed video applies nothing; the kind can be tried again.
  adPresenter->QueueOutcome(AdOutcome::Failed);
  Tap(paid);
  Frames(3);
  EXPECT_EQ(bonuses->GetChosenPermaBonuses().size(), 1u);
  // The remembered kind must be cleared after a failure too, since a tap is ignored while one is
  // pending and the retry below would go nowhere.
  EXPECT_EQ(bonuses->GetPendingPermaBonusData(), nullptr);

  // Holding keeps the next video unfinished until Complete is called, which gives the test time to
  // tap another card meanwhile.
  adPresenter->SetHolding(true);
  // The list of requests grows over the whole test, so the count is taken as a base: the held
  // video is the entry at index before.
  const std::size_t before = adPresenter->Requests().size();
  Tap(paid);
  EXPECT_EQ(bonuses->GetPendingPermaBonusData(), &paid);
  Tap(other);  // while the first video shows
  EXPECT_EQ(adPresenter->Requests().size(), before + 1) << "no second video while one shows";
  EXPECT_EQ(bonuses->GetPendingPermaBonusData(), &paid);
  ASSERT_TRUE(adPresenter->Complete(AdOutcome::Finished));
  Frames(3);
  ASSERT_EQ(bonuses->GetChosenPermaBonuses().size(), 2u);
  // Chosen kinds are listed in the order they were taken: index 0 is the free pick, index 1 the
  // paid one.
  EXPECT_EQ(bonuses->GetChosenPermaBonuses()[1], &paid);
  EXPECT_EQ(adPresenter->Requests()[before].placementName, "PermaChoice_" + paid.m_BonusKey);
  // A late or repeated success finds nothing remembered and applies nothing.
  bonuses->OnPermaChoiceRVDisplayed();
  EXPECT_EQ(bonuses->GetChosenPermaBonuses().size(), 2u);
  EXPECT_TRUE(bonuses->IsPermaChoiceOpen());
}

TEST_F(PermaBonusChoiceTest, TakenKindsReachTheResourcesAndTheSavedValuesStayAtTheirLimits) {
  const GrindCurrency* resource = nullptr;
  // Only a resource with a positive delay will do: 0 times 0.9 is still 0 and would show no
  // change.
  for (const GrindCurrency* grind : world.FindAll<GrindCurrency>())
    if (grind->m_RespawnDelay > 0) resource = grind;
  ASSERT_NE(resource, nullptr);
  const float delay = resource->GetRuntimeRespawnDelay();
  // The chest kind is here only to make up the two candidates without which no choice opens.
  Open(AllBut({"PermaBonus_ResourceRespawnTime", "PermaBonus_Chest"}));
  // The wanted kind is looked up by id, as its place in the offer isn't assumed. Only one of the
  // two is tapped, so the choice doesn't end while its list is being walked.
  for (const PermaBonusData* data : bonuses->GetPermaChoices())
    if (data->Id() == "PermaBonus_ResourceRespawnTime") Tap(*data);
  EXPECT_NEAR(save->GetResourceRespawnTimeMultiplier(), 0.9f, 1e-4f);
  EXPECT_NEAR(resource->GetRuntimeRespawnDelay(), delay * 0.9f, 1e-3f) << "the resource hears the bonus at once";
}

// The tests of when a kind may be offered and what it leaves in the save, on kinds of its own.
TEST_F(PermaBonusChoiceTest, AMultiplierIsOfferedOnlyStrictlyAboveItsLimitAndNeverGoesBelowZero) {
  PermaBonusData_UpgradeCostMultiplier cost;
  cost.m_PercentOffset = -0.1f;
  cost.m_MinPercent = 0.8f;
  struct Case {
    float value;
    bool offered;
  };
  // The limit itself is already too low: 0.9 is offered against a limit of 0.8, while exactly 0.8
  // is not.
  for (const Case c : {Case{1.f, true}, Case{0.9f, true}, Case{0.8f, false}, Case{0.7f, false}}) {
    save->SetUpgradeCostMultiplier(c.value);
    EXPECT_EQ(cost.CanAppear(), c.offered) << c.value;
  }
  save->SetUpgradeCostMultiplier(1.f);
  cost.Apply();
  cost.Apply();
  EXPECT_FALSE(cost.CanAppear()) << "two steps of 0.1 from 1 reach the limit of 0.8";
  // The limit governs only the offer, not Apply: 0.8 - 5 would be -4.2, and the result must land
  // between 0 and 0.01, far under m_MinPercent.
  cost.m_PercentOffset = -5.f;
  cost.Apply();
  EXPECT_GE(save->GetUpgradeCostMultiplier(), 0.f);
  EXPECT_LE(save->GetUpgradeCostMultiplier(), 0.01f);

  PermaBonusData_EnemyReward reward;
  reward.m_Offset = 2;
  reward.m_MaxOffset = 3;
  EXPECT_TRUE(reward.CanAppear());
  // Offsets run 0, 2, 4 against a maximum of 3. At 2 the kind is still offered, and the next step
  // passes the maximum without being cut to it.
  reward.Apply();
  EXPECT_TRUE(reward.CanAppear());
  reward.Apply();
  EXPECT_EQ(save->GetEnemyRewardOffset(), 4);
  EXPECT_FALSE(reward.CanAppear());
  // 4 - 100 would be -96, so the result has to be held at 0.
  reward.m_Offset = -100;
  reward.Apply();
  EXPECT_EQ(save->GetEnemyRewardOffset(), 0) << "never below 0";
}

}  // namespace
}  // namespace game
