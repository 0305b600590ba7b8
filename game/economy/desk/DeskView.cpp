/*
 * Draws the desk screen from state that lives in the bag and desk managers, and sends the player's
 * input back to them. On the sell side, the bag's onShopRefreshed signal or a call to Show runs
 * OnShopRefreshed, which creates missing lines, fills them and then sets the sell-everything
 * buttons. Clicks and slider moves return by line index, so a line's place in m_ShopLines has to
 * match its place in the bag's list. Upgrade rows are added through RegisterUpgrade and redrawn by
 * RefreshUpgrades, which also places the tutorial-style arrow from two remembered members.
 */
#include "game/economy/desk/DeskView.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/desk/DeskManager.h"
#include "game/economy/desk/ShopLine.h"
#include "game/economy/desk/UpgradeButton.h"
#include "game/economy/upgrades/UpgradeData.h"
#include "game/missions/ui/ShowRef.h"
#include "game/player/BagManager.h"
#include "game/player/Player.h"

namespace game {

ENG_COMPONENT(DeskView);

namespace {
// A button reference that is not set is skipped, so a layout may leave buttons out. The lambda
// holds the view by reference, so the connection must not outlive the view.
void Connect(DeskView& _View, const eng::Ref<eng::ui::Button>& _Button, void (DeskView::*_Handler)()) {
  if (eng::ui::Button* button = _Button.Get()) button->OnClick().Connect(_View, [&_View, _Handler] { (_View.*_Handler)(); });
}
// An unset object gives the origin, so the sell-everything handlers can still pass the click on to
// the bag manager.
glm::vec3 PositionOf(const eng::Ref<eng::Object>& _Object) {
  const eng::Object* object = _Object.Get();
  return object ? object->GetTransform().Position() : glm::vec3(0);
}
}  // namespace

void DeskView::BindFields(eng::Fields<DeskView>& f) {
  // This static function hides the base's one of the same name, so the base fields have to be
  // bound by an explicit call.
  View<DeskView>::BindFields(f);
  f("m_AstronautIcon", &DeskView::m_AstronautIcon);
  f("m_AstronautArmIcon", &DeskView::m_AstronautArmIcon);
  f("m_SelectedPanelColor", &DeskView::m_SelectedPanelColor);
  f("m_UnselectedPanelColor", &DeskView::m_UnselectedPanelColor);
  f("m_ShopPanel", &DeskView::m_ShopPanel);
  f("m_ShopButton", &DeskView::m_ShopButton);
  f("m_ShopButtonImage", &DeskView::m_ShopButtonImage);
  f("m_ShopContainerTr", &DeskView::m_ShopContainerTr);
  f("m_ShopLineTemplate", &DeskView::m_ShopLineTemplate);
  f("m_ShopCloseButton", &DeskView::m_ShopCloseButton);
  f("m_ShopSellEverythingButton", &DeskView::m_ShopSellEverythingButton);
  f("m_ShopSellEverythingRVButton", &DeskView::m_ShopSellEverythingRVButton);
  f("m_ShopSellEverythingRVButtonImage", &DeskView::m_ShopSellEverythingRVButtonImage);
  f("m_ShopSellEverythingRVSprite", &DeskView::m_ShopSellEverythingRVSprite);
  f("m_ShopSellEverythingRVTicketSprite", &DeskView::m_ShopSellEverythingRVTicketSprite);
  f("m_ShopSellEverythingRVText", &DeskView::m_ShopSellEverythingRVText);
  f("m_ShopSellEverythingRVLoading", &DeskView::m_ShopSellEverythingRVLoading);
  f("m_ShopSellEverythingRVIcon", &DeskView::m_ShopSellEverythingRVIcon);
  f("m_ShopSellEverythingRVTicketIcon", &DeskView::m_ShopSellEverythingRVTicketIcon);
  f("m_ShopSellEverythingButtonTr", &DeskView::m_ShopSellEverythingButtonTr);
  f("m_ShopSellEverythingRVButtonTr", &DeskView::m_ShopSellEverythingRVButtonTr);
  f("m_SellArrow", &DeskView::m_SellArrow);
  f("m_NoResourceGo", &DeskView::m_NoResourceGo);
  f("m_UpgradePanel", &DeskView::m_UpgradePanel);
  f("m_UpgradeButton", &DeskView::m_UpgradeButton);
  f("m_UpgradeButtonImage", &DeskView::m_UpgradeButtonImage);
  f("m_UpgradeContainerTr", &DeskView::m_UpgradeContainerTr);
  f("m_UpgradeButtonTemplate", &DeskView::m_UpgradeButtonTemplate);
  f("m_UpgradeCloseButton", &DeskView::m_UpgradeCloseButton);
}

void DeskView::OnCreate() {
  View<DeskView>::OnCreate();
  Connect(*this, m_ShopCloseButton, &DeskView::OnCloseButton);
  Connect(*this, m_UpgradeCloseButton, &DeskView::OnCloseButton);
  Connect(*this, m_ShopButton, &DeskView::OnShopButton);
  Connect(*this, m_UpgradeButton, &DeskView::OnUpgradeButton);
  Connect(*this, m_ShopSellEverythingButton, &DeskView::OnSellEverythingButtonClicked);
  Connect(*this, m_ShopSellEverythingRVButton, &DeskView::OnSellEverythingRVButtonClicked);
  m_ShopLines.clear();
  ShowRef(m_SellArrow, false);
  // The bag may already hold lines by now, so the current state is drawn at once instead of
  // waiting for the next signal. Without a bag manager no connection is made here, and Show does
  // the first drawing.
  if (BagManager* bag = Bag()) {
    m_ShopConnection = bag->onShopRefreshed.Connect(*this, [this] { OnShopRefreshed(); });
    OnShopRefreshed();
  }
}

BagManager* DeskView::Bag() const { return BagManager::Instance(); }

void DeskView::Show(bool _OpenedFromUI) {
  // Kept for the whole visit, because OnCloseButton hands it to the player when the desk is
  // closed.
  m_OpenedFromUI = _OpenedFromUI;
  View<DeskView>::Show();
  ShowRef(m_ShopButton, !_OpenedFromUI);
  ShowRef(m_UpgradeButton, !_OpenedFromUI);
  ShowRef(m_AstronautIcon, !_OpenedFromUI);
  ShowRef(m_AstronautArmIcon, !_OpenedFromUI);
  if (_OpenedFromUI) {
    const BagManager* bag = Bag();
    // No bag manager counts as no rewarded sale, so the button is hidden.
    ShowRef(m_ShopSellEverythingRVButton, bag && bag->CanUseRvSell());
    OnShopButton();
  } else {
    OnUpgradeButton();
  }
  // Needed on both paths: selecting a tab only switches panels, so without this the sell lines
  // could be out of date when the player turns to them.
  OnShopRefreshed();
}

// Colours and panels are set together from one flag, so exactly one tab is highlighted and its
// panel is the one shown.
void DeskView::SelectTab(bool _Shop) {
  if (eng::ui::UiImage* image = m_ShopButtonImage.Get())
    image->SetColor(_Shop ? m_SelectedPanelColor : m_UnselectedPanelColor);
  if (eng::ui::UiImage* image = m_UpgradeButtonImage.Get())
    image->SetColor(_Shop ? m_UnselectedPanelColor : m_SelectedPanelColor);
  ShowRef(m_ShopPanel, _Shop);
  ShowRef(m_UpgradePanel, !_Shop);
}

// No separate flag is kept: the active state that SelectTab gives the panel is the answer. An
// unset panel reads as the upgrade tab.
bool DeskView::IsShopTabSelected() const {
  const eng::Object* panel = m_ShopPanel.Get();
  return panel && panel->ActiveSelf();
}

void DeskView::OnShopButton() { SelectTab(true); }

void DeskView::OnUpgradeButton() {
  SelectTab(false);
  const DeskManager* desk = DeskManager::Instance();
  // What can be paid may have changed since the rows were last drawn, for instance after a sale on
  // the other tab, so they are redrawn on each switch. No desk manager counts as no video ready.
  RefreshUpgrades(desk && desk->IsRVAvailable());
}

void DeskView::OnCloseButton() {
  // Closing goes through the player, who also learns how the desk was opened; the view hides
  // itself directly only when there is no player.
  if (Player* player = Player::Instance()) player->EnableDesk(false, m_OpenedFromUI);
  else Hide();
}

void DeskView::SetPanelButtonsInteractable(bool _Interactable) {
  if (eng::ui::Button* button = m_ShopButton.Get()) button->SetInteractable(_Interactable);
  if (eng::ui::Button* button = m_UpgradeButton.Get()) button->SetInteractable(_Interactable);
}

// ---------------------------------------------------------------------------------------------
// Upgrade rows

void DeskView::ClearUpgrades() {
  // The list is emptied right after the destroy calls, so a later refresh or arrow change no
  // longer reaches these rows.
  for (const eng::Ref<UpgradeButton>& row : m_UpgradeButtons)
    if (UpgradeButton* button = row.Get()) GetWorld().Destroy(button->GetObject());
  m_UpgradeButtons.clear();
}

// Rows are kept in the order of these calls, which decides what GetFirstUpgradeButton returns. The
// row stores the address of _Data, so the record must outlive it.
void DeskView::RegisterUpgrade(const UpgradeData& _Data) {
  if (!m_UpgradeButtonTemplate) return;
  eng::Object* parent = m_UpgradeContainerTr.Get();
  // Without a container the row is placed under the view's own object.
  eng::Object* row = GetWorld().Instantiate(*m_UpgradeButtonTemplate, parent ? parent : &GetObject());
  UpgradeButton* button = row ? row->GetComponentInChildren<UpgradeButton>(true) : nullptr;
  if (!button) return;
  // Rows are told apart by their upgrade in paths and logs ("Rows/Upgrade_Stacking/Buy").
  row->SetName("Upgrade_" + _Data.m_SaveKey);
  button->Init(_Data);
  m_UpgradeButtons.emplace_back(button);
}

void DeskView::RefreshUpgrades(bool _IsRVAvailable) {
  // Dropping dead rows first is what lets the loop below use row.Get() without a null check.
  std::erase_if(m_UpgradeButtons, [](const eng::Ref<UpgradeButton>& _Row) { return !_Row || _Row->IsDestroyPending(); });
  for (const eng::Ref<UpgradeButton>& row : m_UpgradeButtons) {
    UpgradeButton* button = row.Get();
    // The upgrade is compared by address, and every other row is passed false, so moving the arrow
    // to a new upgrade also clears the old one.
    button->Refresh(m_UpgradeArrowEnabled && button->GetUpgradeData() == m_CurrentUpgradeData, _IsRVAvailable);
  }
}

void DeskView::EnableUpgradeArrow(bool _Enabled, const UpgradeData* _Data) {
  // The arrow is remembered rather than just drawn, because each RefreshUpgrades sets it again on
  // every row and would otherwise remove it.
  m_UpgradeArrowEnabled = _Enabled;
  m_CurrentUpgradeData = _Data;
  const DeskManager* desk = DeskManager::Instance();
  RefreshUpgrades(desk && desk->IsRVAvailable());
}

// Being const, this cannot prune the list as RefreshUpgrades does, so it steps over rows that are
// gone or about to be destroyed.
UpgradeButton* DeskView::GetFirstUpgradeButton() const {
  for (const eng::Ref<UpgradeButton>& row : m_UpgradeButtons)
    if (UpgradeButton* button = row.Get(); button && !button->IsDestroyPending()) return button;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sell lines

void DeskView::OnShopRefreshed() {
  const BagManager* bag = Bag();
  if (!bag) return;
  const std::vector<BagManager::SellLine>& lines = bag->GetLines();
  const std::vector<float>& sliders = bag->GetSliderValues();
  const std::string moneyIcon = bag->m_MoneyData ? bag->m_MoneyData->m_SaveKey : std::string("Money");
  // Creates only what is missing: with 3 lines drawn and 5 in the bag, it adds indices 3 and 4.
  // Lines are not removed here; those not in use are switched off by their m_Enabled flag below.
  for (std::size_t i = m_ShopLines.size(); i < lines.size(); ++i) {
    const CurrencyData* kind = lines[i].m_Data;
    RegisterShopLine(kind ? (kind->m_Icon.empty() ? kind->m_SaveKey : kind->m_Icon) : std::string(), lines[i].m_SellAmount,
                     moneyIcon, lines[i].m_MoneyAmount);
  }
  // The second pass covers old and new lines alike, since new ones still need their enabled state
  // and slider. An index with no drawn line is ignored by the two setters.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    RefreshShopLine(static_cast<int>(i), lines[i].m_Enabled, lines[i].m_SellAmount, lines[i].m_MoneyAmount);
    // The slider list may be shorter than the line list; lines beyond its end keep their slider as
    // it is.
    if (i < sliders.size()) SetSliderValue(static_cast<int>(i), sliders[i]);
  }
  RefreshShopState(bag->IsEmpty(), bag->HasRVTicket(), bag->IsRVAvailable());
}

void DeskView::RegisterShopLine(const std::string& _FromIcon, int _Amount, const std::string& _ToIcon, int _MoneyAmount) {
  if (!m_ShopLineTemplate) return;
  eng::Object* parent = m_ShopContainerTr.Get();
  eng::Object* object = GetWorld().Instantiate(*m_ShopLineTemplate, parent ? parent : &GetObject());
  ShopLine* line = object ? object->GetComponentInChildren<ShopLine>(true) : nullptr;
  if (!line) return;
  // The size before the append is the new line's index: the first line gets 0, the next 1. This is
  // the number it later reports with its clicks.
  line->Init(static_cast<int>(m_ShopLines.size()), _FromIcon, _ToIcon);
  line->Refresh(_Amount, _MoneyAmount);
  m_ShopLines.emplace_back(line);
}

void DeskView::RefreshShopLine(int _Index, bool _Enabled, int _Amount, int _MoneyAmount) {
  if (_Index < 0 || _Index >= static_cast<int>(m_ShopLines.size())) return;
  ShopLine* line = m_ShopLines[static_cast<std::size_t>(_Index)].Get();
  if (!line) return;
  line->GetObject().SetActive(_Enabled);
  // A hidden line keeps its old figures, which are replaced when it is enabled again.
  if (_Enabled) line->Refresh(_Amount, _MoneyAmount);
}

void DeskView::SetSliderValue(int _Index, float _Value) {
  if (_Index < 0 || _Index >= static_cast<int>(m_ShopLines.size())) return;
  if (ShopLine* line = m_ShopLines[static_cast<std::size_t>(_Index)].Get()) line->SetSliderValue(_Value);
}

// The ticket changes only the icon and sprite of the rewarded button. Pressing it needs something
// to sell and _IsRVAvailable: with goods carried but _IsRVAvailable false, the plain sell button
// works while the rewarded one is locked and shows its loading mark.
void DeskView::RefreshShopState(bool _IsEmpty, bool _HasRVTicket, bool _IsRVAvailable) {
  ShowRef(m_NoResourceGo, _IsEmpty);
  if (eng::ui::Button* button = m_ShopSellEverythingButton.Get()) button->SetInteractable(!_IsEmpty);
  ShowRef(m_ShopSellEverythingRVTicketIcon, _HasRVTicket);
  ShowRef(m_ShopSellEverythingRVIcon, !_HasRVTicket);
  if (eng::ui::UiImage* image = m_ShopSellEverythingRVButtonImage.Get())
    image->SetSprite(_HasRVTicket ? m_ShopSellEverythingRVTicketSprite : m_ShopSellEverythingRVSprite);
  if (eng::ui::Button* button = m_ShopSellEverythingRVButton.Get()) button->SetInteractable(!_IsEmpty && _IsRVAvailable);
  ShowRef(m_ShopSellEverythingRVText, _IsRVAvailable);
  ShowRef(m_ShopSellEverythingRVLoading, !_IsRVAvailable);
}

void DeskView::EnableSellArrow(bool _Enabled) { ShowRef(m_SellArrow, _Enabled); }

void DeskView::OnShopSliderChanged(int _Index, float _Value) {
  if (BagManager* bag = Bag()) bag->OnSliderChanged(_Index, _Value);
}

void DeskView::OnSellButtonClicked(int _Index) {
  BagManager* bag = Bag();
  // The index is checked against the drawn lines, not the bag's list, because the line is looked
  // up here for its button position. A line that is gone still sells, with the origin as position.
  if (!bag || _Index < 0 || _Index >= static_cast<int>(m_ShopLines.size())) return;
  const ShopLine* line = m_ShopLines[static_cast<std::size_t>(_Index)].Get();
  bag->OnSellButton(_Index, line ? line->GetSellButtonPos() : glm::vec3(0));
}

void DeskView::OnSellEverythingButtonClicked() {
  // Nothing is redrawn here; the lines change when the bag manager signals a refresh.
  if (BagManager* bag = Bag()) bag->OnSellEverythingButton(PositionOf(m_ShopSellEverythingButtonTr));
}

void DeskView::OnSellEverythingRVButtonClicked() {
  if (BagManager* bag = Bag()) bag->OnRVSellEverythingButton(PositionOf(m_ShopSellEverythingRVButtonTr));
}

}  // namespace game
