#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "game/framework/View.h"

namespace eng {
class Object;
class Template;
namespace ui {
class Button;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

class BagManager;
class ShopLine;
class UpgradeButton;
class UpgradeData;

// The character desk's screen, with two tabs: the sell tab draws the bag manager's lines (what
// is carried and what it pays) and forwards their sliders and buttons to it; the upgrade tab has
// one row per character upgrade. Opened from the top bar it shows the sell tab only; opened by
// walking onto the desk it starts on the upgrade tab with both tabs available.
class DeskView : public View<DeskView> {
 public:
  eng::Ref<eng::Object> m_AstronautIcon;
  eng::Ref<eng::Object> m_AstronautArmIcon;
  glm::vec4 m_SelectedPanelColor{1};
  glm::vec4 m_UnselectedPanelColor{0.6f, 0.6f, 0.6f, 1};
  // Sell tab.
  eng::Ref<eng::Object> m_ShopPanel;
  eng::Ref<eng::ui::Button> m_ShopButton;
  eng::Ref<eng::ui::UiImage> m_ShopButtonImage;
  eng::Ref<eng::Object> m_ShopContainerTr;
  const eng::Template* m_ShopLineTemplate = nullptr;
  eng::Ref<eng::ui::Button> m_ShopCloseButton;
  eng::Ref<eng::ui::Button> m_ShopSellEverythingButton;
  eng::Ref<eng::ui::Button> m_ShopSellEverythingRVButton;
  eng::Ref<eng::ui::UiImage> m_ShopSellEverythingRVButtonImage;
  std::string m_ShopSellEverythingRVSprite;
  std::string m_ShopSellEverythingRVTicketSprite;
  eng::Ref<eng::Object> m_ShopSellEverythingRVText;
  eng::Ref<eng::Object> m_ShopSellEverythingRVLoading;
  eng::Ref<eng::Object> m_ShopSellEverythingRVIcon;
  eng::Ref<eng::Object> m_ShopSellEverythingRVTicketIcon;
  eng::Ref<eng::Object> m_ShopSellEverythingButtonTr;
  eng::Ref<eng::Object> m_ShopSellEverythingRVButtonTr;
  eng::Ref<eng::Object> m_SellArrow;
  eng::Ref<eng::Object> m_NoResourceGo;
  // Upgrade tab.
  eng::Ref<eng::Object> m_UpgradePanel;
  eng::Ref<eng::ui::Button> m_UpgradeButton;
  eng::Ref<eng::ui::UiImage> m_UpgradeButtonImage;
  eng::Ref<eng::Object> m_UpgradeContainerTr;
  const eng::Template* m_UpgradeButtonTemplate = nullptr;
  eng::Ref<eng::ui::Button> m_UpgradeCloseButton;

  static void BindFields(eng::Fields<DeskView>& f);

  void Show(bool _OpenedFromUI);
  bool IsOpenedFromUI() const { return m_OpenedFromUI; }
  void OnShopButton();
  void OnUpgradeButton();
  void OnCloseButton();
  void SetPanelButtonsInteractable(bool _Interactable);
  // The tab shown now: true for the sell tab.
  bool IsShopTabSelected() const;

  // Upgrade rows.
  void ClearUpgrades();
  void RegisterUpgrade(const UpgradeData& _Data);
  void RefreshUpgrades(bool _IsRVAvailable);
  void EnableUpgradeArrow(bool _Enabled, const UpgradeData* _Data);
  UpgradeButton* GetFirstUpgradeButton() const;
  const std::vector<eng::Ref<UpgradeButton>>& GetUpgradeButtons() const { return m_UpgradeButtons; }

  // Sell lines, as the bag manager has them.
  void RegisterShopLine(const std::string& _FromIcon, int _Amount, const std::string& _ToIcon, int _MoneyAmount);
  void RefreshShopLine(int _Index, bool _Enabled, int _Amount, int _MoneyAmount);
  void SetSliderValue(int _Index, float _Value);
  void RefreshShopState(bool _IsEmpty, bool _HasRVTicket, bool _IsRVAvailable);
  void EnableSellArrow(bool _Enabled);
  const std::vector<eng::Ref<ShopLine>>& GetShopLines() const { return m_ShopLines; }

  // Forwarded to the bag manager.
  void OnShopSliderChanged(int _Index, float _Value);
  void OnSellButtonClicked(int _Index);
  void OnSellEverythingButtonClicked();
  void OnSellEverythingRVButtonClicked();

 protected:
  void OnCreate() override;

 private:
  void SelectTab(bool _Shop);
  // Draws the bag manager's lines, creating the ones not drawn yet.
  void OnShopRefreshed();
  BagManager* Bag() const;

  std::vector<eng::Ref<UpgradeButton>> m_UpgradeButtons;
  std::vector<eng::Ref<ShopLine>> m_ShopLines;
  bool m_OpenedFromUI = false;
  bool m_UpgradeArrowEnabled = false;
  const UpgradeData* m_CurrentUpgradeData = nullptr;
  eng::ScopedConnection m_ShopConnection;
};

}  // namespace game
