#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "game/framework/View.h"

namespace eng {
class Object;
class Template;
namespace ui {
class Button;
class Fader;
class Label;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

class CurrencyData;
class BonusLine;
class CurrencyLine;
class RVBonusData;

// The top bar of the play screen: money, tickets and a counter per planet kind (shown while above
// 0), the bag-full alert, the worker counter with its pulse, the zoom button and the mission hints
// (sell, zoom, mini map, shop). The buttons of screens that do not exist yet (mini map, desk, shop,
// no-ads, starter pack, subscription, free-item badge) have their show and hide operations and
// stay hidden until those screens come.
class ProgressionView : public View<ProgressionView> {
 public:
  eng::Ref<eng::Object> m_TutoArrowShop;
  eng::Ref<eng::Object> m_TutoArrowSell;
  eng::Ref<eng::Object> m_TutoTextSell;
  eng::Ref<eng::Object> m_TutoArrowZoom;
  eng::Ref<eng::Object> m_TutoTextZoom;
  eng::Ref<eng::Object> m_TutoArrowMiniMap;
  eng::Ref<eng::Object> m_TutoTextMiniMap;
  eng::Ref<eng::Object> m_BagFullAlertGo;
  eng::Ref<CurrencyLine> m_MoneyLine;
  eng::Ref<CurrencyLine> m_RVTicketsLine;
  const eng::Template* m_CurrencyLineTemplate = nullptr;
  eng::Ref<eng::Object> m_CurrencyContainer;
  const eng::Template* m_BonusLineTemplate = nullptr;
  eng::Ref<eng::Object> m_BonusContainer;
  eng::Ref<eng::Object> m_WorkerCountContainer;
  eng::Ref<eng::Object> m_WorkerCountTextTr;
  eng::Ref<eng::ui::Label> m_WorkerCountText;
  eng::Ref<eng::ui::Fader> m_ButtonContainer;
  eng::Ref<eng::ui::Button> m_MiniMapButton;
  eng::Ref<eng::ui::Button> m_ZoomButton;
  eng::Ref<eng::ui::UiImage> m_ZoomButtonImage;
  std::string m_ZoomPlusIcon = "plus";
  std::string m_ZoomMinusIcon = "minus";
  eng::Ref<eng::ui::Button> m_DeskButton;
  eng::Ref<eng::ui::Button> m_ShopButton;
  eng::Ref<eng::ui::Button> m_RVTicketShopButton;
  eng::Ref<eng::ui::Button> m_NoAdsButton;
  eng::Ref<eng::Object> m_StarterPackContainer;
  eng::Ref<eng::ui::Button> m_StarterPackButton;
  eng::Ref<eng::Object> m_VIPPackContainer;
  eng::Ref<eng::Object> m_FreeItemAvailable;
  glm::vec4 m_BaseColor{1};
  float m_AlertDuration = 0.5f;
  float m_AlertScaleFactor = 1.4f;
  eng::Curve m_AlertCurve;

  static void BindFields(eng::Fields<ProgressionView>& f);

  // Counters.
  void RegisterMoney(const CurrencyData& _Kind);
  void SetMoney(int _Value);
  void RegisterRVTicket(const CurrencyData& _Kind);
  void SetRVTicket(int _Value);
  void RegisterCurrency(const CurrencyData& _Kind);
  bool HasCurrency(const std::string& _Name) const { return m_Currencies.count(_Name) > 0; }
  // The line of the kind is shown only while the value is above 0.
  void SetCurrency(const std::string& _Name, int _Value);
  CurrencyLine* GetCurrencyLine(const std::string& _Name) const;
  void EnableCurrencyContainer(bool _Enabled);
  void SetBagFullAlert(bool _Enabled);

  // The timed-bonus bar: one line per running timed bonus, its fill the time left.
  void RegisterBonus(const RVBonusData& _Data);
  void SetBonusFill(const RVBonusData& _Data, float _Fill);
  void UnregisterBonus(const RVBonusData& _Data);
  BonusLine* GetBonusLine(const RVBonusData& _Data) const;
  int GetBonusLineCount() const { return static_cast<int>(m_BonusLines.size()); }

  // Workers.
  void EnableWorkerCounter(bool _Enabled);
  void SetWorkerCount(int _Count, int _Total);
  void PlayWorkerPulse(const glm::vec4& _Color);

  // Buttons and hints.
  void EnableButtons(bool _Enabled);
  bool AreButtonsEnabled() const;
  void EnableMiniMapTuto(bool _Enabled);
  void EnableZoomTuto(bool _Enabled);
  void EnableSellArrow(bool _Enabled);
  void EnableSellText(bool _Enabled);
  void EnableShopArrow(bool _Enabled);
  // Shown only once a mini map screen has said it is there.
  void EnableMiniMapButton(bool _Enabled);
  void SetMiniMapAvailable(bool _Available) { m_MiniMapAvailable = _Available; }
  void EnableDeskButton(bool _Enabled);
  void ChangeNoAdsButtonVisibleState(bool _Visible);
  bool IsNoAdButtonActivated() const;
  void ChangeStarterPackButtonVisibleState(bool _Visible);
  // The planet's starter pack puts its own picture on the button.
  void SetStarterPackPicture(const std::string& _Sprite);
  void ChangeVIPPackButtonVisibleState(bool _Visible);
  void ChangeShopButtonEnabledState(bool _Enabled);
  void ChangeFreeItemAvailable(bool _Available);

  void OnZoomButton();
  void OnDeskButton();

 protected:
  void OnCreate() override;

 private:
  struct CurrencyStruct {
    const CurrencyData* m_Data = nullptr;
    eng::Ref<CurrencyLine> m_Line;
  };

  void OnZoomStatusChanged(bool _ZoomedIn);
  static eng::Routine WorkerPulse(ProgressionView* _Self, glm::vec4 _Color);

  bool m_MiniMapAvailable = false;
  glm::vec3 m_WorkerCountTextTrScale{1};
  std::map<std::string, CurrencyStruct> m_Currencies;
  std::vector<eng::Ref<BonusLine>> m_BonusLines;
  eng::RoutineHandle m_WorkerPulseRoutine;
  eng::ScopedConnection m_ZoomConnection;
};

}  // namespace game
