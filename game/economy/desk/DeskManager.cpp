/*
 * Runs the upgrades sold at the desk: it loads their records, derives the displayed list, and
 * applies purchases and free levels. m_Records holds what was loaded, while m_Upgrades is the
 * sorted and filtered list that lookups and announcements use. That list is built when the game
 * leaves LOADING, so it must exist before the announcements made on entering GAME. A purchase
 * changes the level first, then raises onUpgrade, then refreshes the view, so listeners and rows
 * read the new level.
 */
#include "game/economy/desk/DeskManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Fields.h"
#include "game/economy/desk/DeskView.h"
#include "game/economy/upgrades/UpgradeCheck.h"
#include "game/economy/upgrades/UpgradeData.h"
#include "game/framework/DVR.h"
#include "game/framework/FSMManager.h"
#include "game/framework/feedback/tracking/TrackerManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"

namespace game {

ENG_COMPONENT(DeskManager);

DeskManager::DeskManager() = default;
DeskManager::~DeskManager() = default;

void DeskManager::OnCreate() {
  // Without an audio system m_Sound stays null and PlaySound does nothing.
  if (eng::audio::AudioSystem* audio = GetWorld().GetSystem<eng::audio::AudioSystem>())
    m_Sound = std::make_unique<eng::audio::AudioSource>(*audio);
  LoadRecords();
  m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(
      *this, [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
  ConnectStack();
}

void DeskManager::OnBegin() { ConnectStack(); }

void DeskManager::OnDestroySpecific() {
  m_PhaseConnection.Disconnect();
  m_StackConnection.Disconnect();
}

// Tried from OnCreate, OnBegin and each entry into GAME, because the player or its stack may not
// exist at the earlier attempts. Once connected, further calls return at once, so a stack change
// never refreshes the tab twice through here.
void DeskManager::ConnectStack() {
  if (m_StackConnection.Connected()) return;
  Player* player = Player::Instance();
  PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
  if (stack) m_StackConnection = stack->onCurrencyChanged.Connect(*this, [this] { RefreshTab(); });
}

// Every record of the folder; a record the desk cannot sell is left out with an error naming its
// file, so one bad record never closes the desk.
void DeskManager::LoadRecords() {
  const eng::DataLibrary* library = eng::DataLibrary::Of(GetWorld());
  if (!library) return;  // tests set the records themselves
  eng::DataErrors errors;
  m_Records = UpgradeCheck::UsableRecords(*library, errors);
  for (const eng::DataError& error : errors.List()) eng::Log::Error("[DeskManager] " + error.ToString());
}

// Null entries are skipped, and the first record wins when two share a save key.
const UpgradeData* DeskManager::GetUpgradeIn(const std::vector<const UpgradeData*>& _List, const std::string& _SaveKey) {
  for (const UpgradeData* data : _List)
    if (data && data->m_SaveKey == _SaveKey) return data;
  return nullptr;
}

// Only the fire-rate upgrade can be hidden, and only while the no-metal switch is on.
bool DeskManager::IsShown(const UpgradeData& _Data) const {
  return !(_Data.m_SaveKey == c_FireRateKey && DVR::NO_METAL_NO_ENNEMIS);
}

void DeskManager::InitUpgrades() {
  DeskView* view = DeskView::Instance();
  if (view) view->ClearUpgrades();
  // Starts again from the full records, so an upgrade filtered out earlier returns if the switch
  // has changed since.
  m_Upgrades = m_Records;
  // The stable sort keeps records with equal m_Order in their loaded order. The comparison
  // dereferences both pointers, so m_Records must hold no null.
  std::stable_sort(m_Upgrades.begin(), m_Upgrades.end(),
                   [](const UpgradeData* _A, const UpgradeData* _B) { return _A->m_Order < _B->m_Order; });
  std::erase_if(m_Upgrades, [this](const UpgradeData* _Data) { return !IsShown(*_Data); });
  if (view)
    for (const UpgradeData* data : m_Upgrades) view->RegisterUpgrade(*data);
}

// Narrows the view to one upgrade but leaves m_Upgrades whole, so lookups still find the others.
// InitUpgrades puts the full list back in the view.
void DeskManager::FilterUpgrade(const UpgradeData& _Data) {
  DeskView* view = DeskView::Instance();
  if (!view) return;
  view->ClearUpgrades();
  view->RegisterUpgrade(_Data);
  view->RefreshUpgrades(m_IsRVAvailable);
}

const UpgradeData* DeskManager::GetUpgrade(const std::string& _SaveKey) const { return GetUpgradeIn(m_Upgrades, _SaveKey); }

// An upgrade that is unknown or hidden counts as not maxed, because the lookup covers only the
// displayed list.
bool DeskManager::IsUpgradeMaxed(const std::string& _Upgrade) const {
  const UpgradeData* data = GetUpgrade(_Upgrade);
  return data && data->IsMax();
}

void DeskManager::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
  // A direct change from LOADING to GAME builds the list here and announces it just below. Through
  // START_TRANSITION, the list is built on the first change and announced on the later one to
  // GAME.
  if (_Old == GamePhase::LOADING && (_New == GamePhase::START_TRANSITION || _New == GamePhase::GAME)) InitUpgrades();
  if (_New == GamePhase::GAME) {
    ConnectStack();
    // Every entry into GAME repeats these announcements with the init flag set, which lets
    // listeners tell them from a real purchase.
    for (const UpgradeData* data : m_Upgrades) Announce(*data, true);
    RefreshTab();
  }
}

void DeskManager::Announce(const UpgradeData& _Data, bool _IsInit) {
  onUpgrade.Emit(_Data, _Data.GetLevel(), _Data.GetValue(), _IsInit);
}

bool DeskManager::Upgrade(const UpgradeData& _Data, bool _IsInit) {
  // The row's state may be a frame old: the price is checked again now.
  if (!_Data.CanUpgrade()) return false;
  // Payment is taken before the level rises, so it is made in the same state that CanUpgrade has
  // just checked.
  _Data.SpendCurrencyNeeds();
  _Data.Upgrade();
  PlaySound(c_UpgradeSound);
  if (TrackerManager* tracker = TrackerManager::Instance()) tracker->SendUpgradeEvent(_Data.m_SaveKey, "Money", _Data.GetLevel());
  Announce(_Data, _IsInit);
  RefreshTab();
  return true;
}

bool DeskManager::UpgradeBonus(const UpgradeData& _Data, int _BonusLevelCount, bool _IsInit) {
  int count = _BonusLevelCount;
  if (count < 0) {
    eng::Log::Warning("[DeskManager] A grant of " + std::to_string(count) + " free levels of " + _Data.m_SaveKey +
                      " adds nothing");
    return false;
  }
  // A finite upgrade gets a partial grant: if 5 levels are refused and MaxBonusAddable returns 2,
  // 2 are added. If it returns 0, the call ends below with false, without sound, event or
  // announcement.
  if (!_Data.m_IsInfinite && !_Data.CanAddBonusLevel(count)) count = _Data.MaxBonusAddable();
  if (count <= 0) return false;
  _Data.AddBonusLevel(count);
  PlaySound(c_UpgradeSound);
  if (TrackerManager* tracker = TrackerManager::Instance())
    tracker->SendUpgradeEvent(_Data.m_SaveKey, "RVOrIAP", _Data.GetLevel());
  Announce(_Data, _IsInit);
  RefreshTab();
  return true;
}

// Reports to the tracker each displayed upgrade that still has levels left but cannot be bought
// now.
void DeskManager::OnUpgradeViewOpened() {
  RefreshTab();
  for (const UpgradeData* data : m_Upgrades)
    if (!data->IsMax() && !data->CanUpgrade())
      if (TrackerManager* tracker = TrackerManager::Instance()) tracker->SuggestRV(data->m_SaveKey);
}

// Bonus levels granted here are announced as initial values and, unlike UpgradeBonus, play no
// sound and send no upgrade event. Keys other than these two do nothing.
void DeskManager::OnBonusActivated(const std::string& _BonusKey, int _BonusLevelCount) {
  if (_BonusKey == "BagUpgrade") {
    if (const UpgradeData* data = GetUpgrade(c_StackingKey)) {
      // Near the top of the bag upgrade the grant fills what is left rather than nothing.
      const int addable = data->MaxBonusAddable();
      // A negative addable count means no upper limit. A grant of 5 with 3 addable gives 3; with a
      // negative result it gives all 5.
      const int count = addable < 0 ? _BonusLevelCount : std::min(_BonusLevelCount, addable);
      if (count > 0) data->AddBonusLevel(count);
      Announce(*data, true);
    }
    RefreshTab();
  } else if (_BonusKey == "ToolMaxOut") {
    if (const UpgradeData* data = GetUpgrade(c_GrindingKey)) {
      // This bonus ignores _BonusLevelCount and adds exactly the levels left, which an endless
      // upgrade cannot supply.
      const int addable = data->MaxBonusAddable();
      if (addable < 0)
        eng::Log::Warning("[DeskManager] \"ToolMaxOut\" on the endless upgrade " + data->m_SaveKey + " adds nothing");
      else if (addable > 0)
        data->AddBonusLevel(addable);
      Announce(*data, true);
    }
  }
}

void DeskManager::OnRVAvailabilityChanged(bool _Available) {
  // Kept in a member because later refreshes, such as those after a purchase or a stack change,
  // pass it to the view again.
  m_IsRVAvailable = _Available;
  RefreshTab();
}

void DeskManager::RefreshTab() {
  if (DeskView* view = DeskView::Instance()) view->RefreshUpgrades(m_IsRVAvailable);
}

void DeskManager::PlaySound(const char* _Sound) {
  if (!m_Sound) return;
  eng::audio::AudioSystem* audio = GetWorld().GetSystem<eng::audio::AudioSystem>();
  // A sound name without a clip is skipped silently, so missing audio never blocks an upgrade.
  if (const eng::audio::SoundClip* clip = audio ? audio->FindClip(_Sound) : nullptr) m_Sound->PlayOneShot(clip);
}

}  // namespace game
