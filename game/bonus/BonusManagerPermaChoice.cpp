// The permanent-bonus choice of BonusManager: the kinds offered after a repaired step of the
// spaceship, the free and the paid picks, and the end of the choice.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "game/ads/AdManager.h"
#include "game/ads/RVPayment.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/perma/PermaBonusData.h"
#include "game/bonus/perma/PermaBonusView.h"
#include "game/framework/FSMManager.h"
#include "game/framework/helpers/ExtensionMethodsList.h"
#include "game/player/Player.h"
#include "game/save/SaveManager.h"

namespace game {

namespace {
constexpr const char* c_Tag = "[BonusManager] ";

// Play has not begun yet: a choice left open when the game closed waits for it.
bool BeforePlay() {
  const FSMManager* fsm = FSMManager::Instance();
  // Without a phase machine there is nothing to wait for, so play counts as begun and the choice
  // opens at once.
  if (!fsm) return false;
  const GamePhase phase = fsm->CurrentPhase;
  return phase == GamePhase::INITIALIZE || phase == GamePhase::LOADING || phase == GamePhase::MAIN_MENU ||
         phase == GamePhase::START_TRANSITION;
}
}  // namespace

// Without a data library the list stays empty, and StartPermaBonusChoice then finds too few
// candidates and runs its callback straight away.
void BonusManager::LoadPermaBonuses() {
  m_PermaBonuses.clear();
  if (const eng::DataLibrary* library = eng::DataLibrary::Of(GetWorld()))
    m_PermaBonuses = library->LoadAll<PermaBonusData>(c_PermaBonusFolder);
}

// May be called at every opening: an existing connection is kept, and when there is no ad manager
// yet the next opening tries again.
void BonusManager::ConnectAds() {
  if (m_AdsConnection.Connected()) return;
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  // The current state is read by hand because the handler below only hears later announcements.
  m_IsRVAvailable = ads->IsRVAvailable();
  m_AdsConnection = ads->onRewardedVideoAvailable.Connect(*this, [this](bool _Available) { OnRVAvailable(_Available); });
}

void BonusManager::OnRVAvailable(bool _Available) {
  // Kept up to date even while no choice is open, since the buttons of a later one are drawn from
  // it.
  m_IsRVAvailable = _Available;
  if (m_IsPermaChoiceOpen) RefreshPermaChoiceButtons();
}

void BonusManager::ListenPermaBonus(const eng::Tracked& _Owner, std::function<void(const std::string&)> _Handler) {
  BonusManager* bonuses = Instance();
  if (!bonuses || !_Handler) return;
  bonuses->onPermaBonusActivated.Connect(_Owner, [handler = std::move(_Handler)](const PermaBonusData& _Data) {
    // Listeners get m_BonusKey, not the Id() that the exclusions are compared with.
    handler(_Data.m_BonusKey);
  });
}

// CanAppear is asked afresh on each call, so the result can differ from one choice to the next.
std::vector<const PermaBonusData*> BonusManager::GetPermaBonusCandidates(const std::vector<std::string>& _Excluded) const {
  std::vector<const PermaBonusData*> candidates;
  for (const PermaBonusData* data : m_PermaBonuses)
    if (std::find(_Excluded.begin(), _Excluded.end(), data->Id()) == _Excluded.end() && data->CanAppear())
      candidates.push_back(data);
  return candidates;
}

// Compares addresses, not ids: a copy of a record would not count as chosen.
bool BonusManager::IsChosen(const PermaBonusData& _Data) const {
  return std::find(m_ChosenPermaBonuses.begin(), m_ChosenPermaBonuses.end(), &_Data) != m_ChosenPermaBonuses.end();
}

void BonusManager::StartPermaBonusChoice(int _SpaceshipLevel, const std::vector<std::string>& _ExcludedPermaBonuses,
                                         std::function<void()> _Callback) {
  if (m_IsPermaChoiceOpen || m_IsPermaChoiceWaitingForPlay) {
    // The ship asks for one choice at a time; an earlier one still open is closed with what it has.
    eng::Log::Warning(std::string(c_Tag) + "A permanent bonus choice was still open; it is closed first");
    m_IsPermaChoiceWaitingForPlay = false;
    // Runs the earlier choice's callback and empties its offer, so it has to come before the new
    // callback and kinds are stored below; later, it would consume the new ones.
    EndPermaBonusChoice();
  }
  // An unknown name is only reported: it matches no record and so excludes nothing.
  for (const std::string& name : _ExcludedPermaBonuses)
    if (std::none_of(m_PermaBonuses.begin(), m_PermaBonuses.end(), [&](const PermaBonusData* _Data) { return _Data->Id() == name; }))
      eng::Log::Error(std::string(c_Tag) + "The excluded permanent bonus '" + name + "' is not a record of " + c_PermaBonusFolder);
  std::vector<const PermaBonusData*> candidates = GetPermaBonusCandidates(_ExcludedPermaBonuses);
  PermaBonusView* view = PermaBonusView::Instance();
  // Fewer than two kinds leave nothing to choose, and without the view nothing can be chosen: the
  // ship goes on at once rather than wait for a choice that never comes.
  if (candidates.size() < 2 || !view) {
    eng::Log::Message(std::string(c_Tag) + "No permanent bonus choice for spaceship step " + std::to_string(_SpaceshipLevel) + ": " +
                      (view ? std::to_string(candidates.size()) + " kind(s) can be offered" : std::string("no PermaBonusView")));
    if (_Callback) _Callback();
    return;
  }
  m_PermaChoiceCallback = std::move(_Callback);
  m_PermaChoiceLevel = _SpaceshipLevel;
  // Shuffled before the cut below, so that the kinds offered are a random draw and not always the
  // first ones loaded.
  ExtensionMethodsList::Shuffle(&candidates, GetWorld().GetRandom());
  m_IsPermaChoiceDone = false;
  m_ChosenPermaBonuses.clear();
  m_PendingPermaBonusData = nullptr;
  // With five candidates and m_PermaChoiceCount 3 this gives 3, with two candidates 2. A count of
  // zero or less is raised to 1 before the cast, which would turn a negative number into a huge
  // one.
  const std::size_t count = std::min(candidates.size(), static_cast<std::size_t>(std::max(1, m_PermaChoiceCount)));
  m_PermaChoices.assign(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count));
  // From here on, video answers and delayed stop buttons of an earlier choice no longer match.
  ++m_PermaChoiceSerial;
  // Only the opening is put off: the kinds are already drawn, and OpenPermaBonusChoice shows these
  // without filtering again.
  if (BeforePlay()) {
    m_IsPermaChoiceWaitingForPlay = true;
    eng::Log::Message(std::string(c_Tag) + "The permanent bonus choice of spaceship step " + std::to_string(_SpaceshipLevel) +
                      " opens when play begins");
    return;
  }
  OpenPermaBonusChoice();
}

void BonusManager::OpenPermaBonusChoice() {
  m_IsPermaChoiceWaitingForPlay = false;
  PermaBonusView* view = PermaBonusView::Instance();
  // The view was there when the choice was prepared, but a waiting choice opens later. Ending it
  // still runs the callback, so the ship is not left waiting.
  if (!view) {
    EndPermaBonusChoice();
    return;
  }
  m_IsPermaChoiceOpen = true;
  // EndPermaBonusChoice lifts this block, and only if m_IsPermaChoiceOpen was set.
  if (Player* player = Player::Instance()) player->SetBlocked(true, false);
  // Comes before the buttons are refreshed, because their paid state depends on m_IsRVAvailable.
  ConnectAds();
  view->ClearButtons();
  std::string offered;
  for (const PermaBonusData* data : m_PermaChoices) {
    view->AddButton(*data);
    offered += (offered.empty() ? "" : ", ") + data->Id();
  }
  RefreshPermaChoiceButtons();
  view->EnableLoseItButton(false);
  view->SetTitleText(c_SpaceshipLevelTitle + std::to_string(m_PermaChoiceLevel));
  view->SetSubtitleText(m_PermaChoiceText);
  view->Show();
  eng::Log::Message(std::string(c_Tag) + "Permanent bonus choice of spaceship step " + std::to_string(m_PermaChoiceLevel) + ": " + offered);
}

void BonusManager::RefreshPermaChoiceButtons() {
  PermaBonusView* view = PermaBonusView::Instance();
  if (!view) return;
  const bool ticket = RVPayment::HasRVTicket();
  for (const PermaBonusData* data : m_PermaChoices) {
    // The order of the tests matters. A taken kind must be caught first, or after the free pick it
    // would be offered again for payment. A ticket goes before a video, and only the video case
    // depends on m_IsRVAvailable, which is why OnRVAvailable redraws the buttons.
    if (IsChosen(*data)) view->RefreshButton(*data, false, true, false, false);
    else if (!m_IsPermaChoiceDone) view->RefreshButton(*data, true, false, false, false);
    else if (ticket) view->RefreshButton(*data, true, false, false, true);
    else view->RefreshButton(*data, m_IsRVAvailable, false, true, false);
  }
}

// A paid pick's video is on screen: its answer has not come yet.
bool BonusManager::IsPermaChoiceRVShowing() const {
  const AdManager* ads = AdManager::Instance();
  // A pending kind with no video on screen does not hold back another tap, which then replaces it.
  return m_PendingPermaBonusData && ads && ads->IsShowingRV();
}

void BonusManager::OnPermaChoiceButton(const PermaBonusData& _Data) {
  if (!m_IsPermaChoiceOpen || IsChosen(_Data) ||
      std::find(m_PermaChoices.begin(), m_PermaChoices.end(), &_Data) == m_PermaChoices.end())
    return;
  if (IsPermaChoiceRVShowing()) {
    // A second tap must not take the place of the kind the video on screen pays for.
    eng::Log::Message(std::string(c_Tag) + "Tap on " + _Data.Id() + " ignored: a video for " + m_PendingPermaBonusData->Id() +
                      " is showing");
    return;
  }
  if (!m_IsPermaChoiceDone) {
    // Set before ApplyPermaBonus, whose button refresh reads it to show the remaining kinds as
    // paid.
    m_IsPermaChoiceDone = true;
    // The serial is taken before the pick is applied, since applying it may close the choice and
    // move the serial on; the routine then does nothing.
    StartRoutine(ShowLoseItButton(this, m_PermaChoiceSerial));
    ApplyPermaBonus(_Data);
    return;
  }
  if (!RVPayment::HasRVTicket() && !m_IsRVAvailable) return;
  RequestPermaChoiceRV(_Data);
}

// Paid with a ticket when one is carried (granted at once), else with a video.
void BonusManager::RequestPermaChoiceRV(const PermaBonusData& _Data) {
  // Set before the request, because a ticket can be granted inside the call and
  // OnPermaChoiceRVDisplayed reads the kind from here.
  m_PendingPermaBonusData = &_Data;
  eng::Ref<BonusManager> self(this);
  // The answer may come after the manager is gone or the choice has ended, so both callbacks check
  // the reference and this serial before touching anything.
  const int serial = m_PermaChoiceSerial;
  RVPayment::Request(
      c_PermaChoicePlacementPrefix + _Data.m_BonusKey,
      [self, serial](bool) {
        if (BonusManager* bonuses = self.Get(); bonuses && bonuses->m_PermaChoiceSerial == serial) bonuses->OnPermaChoiceRVDisplayed();
      },
      [self, serial] {
        // Nothing is applied; the kind stays to be tried again.
        if (BonusManager* bonuses = self.Get(); bonuses && bonuses->m_PermaChoiceSerial == serial)
          bonuses->m_PendingPermaBonusData = nullptr;
      });
}

void BonusManager::OnPermaChoiceRVDisplayed() {
  // Emptied as it is read, so a second answer to the same request finds nothing and cannot grant
  // the kind twice.
  const PermaBonusData* data = std::exchange(m_PendingPermaBonusData, nullptr);
  if (!m_IsPermaChoiceOpen || !data || IsChosen(*data)) {
    eng::Log::Warning(std::string(c_Tag) + "A permanent bonus video paid for nothing waiting; nothing applied");
    return;
  }
  ApplyPermaBonus(*data);
}

void BonusManager::ApplyPermaBonus(const PermaBonusData& _Data) {
  PermaBonusView* view = PermaBonusView::Instance();
  if (view) view->SetSubtitleText(m_PermaChoiceMoreText);
  // Recorded before the refresh and the closing below, which both read this list.
  m_ChosenPermaBonuses.push_back(&_Data);
  // Has to precede the announcement, because listeners re-read the saved value when they hear the
  // key.
  _Data.Apply();
  // A bonus chosen is kept for good: on storage at once, not at the next save.
  if (SaveManager* save = SaveManager::Instance()) save->StoreCachedFilesSoon();
  eng::Log::Message(std::string(c_Tag) + "Permanent bonus " + _Data.Id() + " (" + _Data.m_BonusKey + ") applied");
  ActivatePermaBonus(_Data);
  // With three kinds offered, the first and second picks leave the choice open and the third
  // closes it.
  if (m_ChosenPermaBonuses.size() < m_PermaChoices.size()) RefreshPermaChoiceButtons();
  else EndPermaBonusChoice();
}

eng::Routine BonusManager::ShowLoseItButton(BonusManager* _Self, int _Choice) {
  co_await eng::WaitSeconds{c_LoseItButtonDelay};
  // During the delay the choice may have closed and another opened; the open flag alone would then
  // show the button too early on the new one.
  if (!_Self->m_IsPermaChoiceOpen || _Self->m_PermaChoiceSerial != _Choice) co_return;
  if (PermaBonusView* view = PermaBonusView::Instance()) view->EnableLoseItButton(true);
}

// The common end of an open choice, a waiting one and one whose view is missing. View and player
// are touched only if it was really open, but the callback runs in each case.
void BonusManager::EndPermaBonusChoice() {
  const bool wasOpen = std::exchange(m_IsPermaChoiceOpen, false);
  m_IsPermaChoiceWaitingForPlay = false;
  ++m_PermaChoiceSerial;
  if (wasOpen) {
    if (PermaBonusView* view = PermaBonusView::Instance()) {
      view->Hide();
      view->ClearButtons();
    }
    if (Player* player = Player::Instance()) {
      player->SetBlocked(false, false);
      // The chosen list is left filled after closing; StartPermaBonusChoice clears it for the next
      // choice.
      player->PlayPermaUpgradeFX(m_ChosenPermaBonuses);
    }
    eng::Log::Message(std::string(c_Tag) + "Permanent bonus choice closed with " + std::to_string(m_ChosenPermaBonuses.size()) +
                      " bonus(es)");
  }
  m_PermaChoices.clear();
  m_PendingPermaBonusData = nullptr;
  // Last, and moved out of the member before the call: the callback may start another choice,
  // whose state and callback must not be wiped here. A repeated end finds it empty and runs
  // nothing.
  if (std::function<void()> callback = std::exchange(m_PermaChoiceCallback, {})) callback();
}

}  // namespace game
