/*
 * Drives the play screen's top bar: it forwards values to labels, counter lines and icons, and
 * shows or hides buttons and hints. OnCreate sets the starting visibility and connects the zoom
 * button, the desk button and the camera's zoom signal. Planet counters and bonus lines are built
 * from templates on registration, then updated through lookups, by save key for counters and by
 * data address for bonuses, so registration has to come before updates. The worker pulse is a
 * routine that animates the counter's colour and scale over several frames, working from a base
 * scale that OnCreate records.
 */
#include "game/missions/ui/ProgressionView.h"

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Fader.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/bonus/BonusLine.h"
#include "game/bonus/RVBonusData.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/CurrencyLine.h"
#include "game/economy/desk/DeskView.h"
#include "game/missions/ui/ShowRef.h"
#include "game/player/Player.h"
#include "game/player/camera/MainCamera.h"

namespace game {

ENG_COMPONENT(ProgressionView);

namespace {
// An empty reference is skipped, so a layout without this button needs no check at the call site.
void SetInteractable(const eng::Ref<eng::ui::Button>& _Button, bool _Enabled) {
  if (eng::ui::Button* button = _Button.Get()) button->SetInteractable(_Enabled);
}
}  // namespace

// The base view binds its own fields first. Each string is the key paired with one member, so a
// member rename has to keep the two in step with the layout data.
void ProgressionView::BindFields(eng::Fields<ProgressionView>& f) {
  View<ProgressionView>::BindFields(f);
  f("m_TutoArrowShop", &ProgressionView::m_TutoArrowShop);
  f("m_TutoArrowSell", &ProgressionView::m_TutoArrowSell);
  f("m_TutoTextSell", &ProgressionView::m_TutoTextSell);
  f("m_TutoArrowZoom", &ProgressionView::m_TutoArrowZoom);
  f("m_TutoTextZoom", &ProgressionView::m_TutoTextZoom);
  f("m_TutoArrowMiniMap", &ProgressionView::m_TutoArrowMiniMap);
  f("m_TutoTextMiniMap", &ProgressionView::m_TutoTextMiniMap);
  f("m_BagFullAlertGo", &ProgressionView::m_BagFullAlertGo);
  f("m_MoneyLine", &ProgressionView::m_MoneyLine);
  f("m_RVTicketsLine", &ProgressionView::m_RVTicketsLine);
  f("m_CurrencyLineTemplate", &ProgressionView::m_CurrencyLineTemplate);
  f("m_BonusLineTemplate", &ProgressionView::m_BonusLineTemplate);
  f("m_BonusContainer", &ProgressionView::m_BonusContainer);
  f("m_CurrencyContainer", &ProgressionView::m_CurrencyContainer);
  f("m_WorkerCountContainer", &ProgressionView::m_WorkerCountContainer);
  f("m_WorkerCountTextTr", &ProgressionView::m_WorkerCountTextTr);
  f("m_WorkerCountText", &ProgressionView::m_WorkerCountText);
  f("m_ButtonContainer", &ProgressionView::m_ButtonContainer);
  f("m_MiniMapButton", &ProgressionView::m_MiniMapButton);
  f("m_ZoomButton", &ProgressionView::m_ZoomButton);
  f("m_ZoomButtonImage", &ProgressionView::m_ZoomButtonImage);
  f("m_ZoomPlusIcon", &ProgressionView::m_ZoomPlusIcon);
  f("m_ZoomMinusIcon", &ProgressionView::m_ZoomMinusIcon);
  f("m_DeskButton", &ProgressionView::m_DeskButton);
  f("m_ShopButton", &ProgressionView::m_ShopButton);
  f("m_RVTicketShopButton", &ProgressionView::m_RVTicketShopButton);
  f("m_NoAdsButton", &ProgressionView::m_NoAdsButton);
  f("m_StarterPackContainer", &ProgressionView::m_StarterPackContainer);
  f("m_StarterPackButton", &ProgressionView::m_StarterPackButton);
  f("m_VIPPackContainer", &ProgressionView::m_VIPPackContainer);
  f("m_FreeItemAvailable", &ProgressionView::m_FreeItemAvailable);
  f("m_BaseColor", &ProgressionView::m_BaseColor);
  // Zero is inside the allowed range, which is why WorkerPulse tests the duration before dividing
  // by it.
  f("m_AlertDuration", &ProgressionView::m_AlertDuration).Range(0, 60);
  f("m_AlertScaleFactor", &ProgressionView::m_AlertScaleFactor).Range(0, 10);
  f("m_AlertCurve", &ProgressionView::m_AlertCurve);
}

void ProgressionView::OnCreate() {
  View<ProgressionView>::OnCreate();
  // Recorded before a pulse can change it. WorkerPulse multiplies this value and restores it at
  // the end, so repeated pulses don't make the text grow.
  if (eng::Object* text = m_WorkerCountTextTr.Get()) m_WorkerCountTextTrScale = text->GetTransform().LocalScale();
  EnableMiniMapButton(false);
  EnableShopArrow(false);
  EnableSellArrow(false);
  EnableSellText(false);
  EnableZoomTuto(false);
  EnableMiniMapTuto(false);
  // The desk button needs the desk view to give the player back; screens still to come keep
  // their buttons hidden.
  EnableDeskButton(DeskView::Instance() != nullptr);
  ChangeShopButtonEnabledState(false);
  ChangeNoAdsButtonVisibleState(false);
  ChangeStarterPackButtonVisibleState(false);
  ChangeVIPPackButtonVisibleState(false);
  ChangeFreeItemAvailable(false);
  SetBagFullAlert(false);
  // Starts the button on the minus icon, as for a zoomed-in camera, until the camera's signal
  // reports a change.
  OnZoomStatusChanged(true);
  if (eng::ui::Button* zoom = m_ZoomButton.Get()) zoom->OnClick().Connect(*this, [this] { OnZoomButton(); });
  if (eng::ui::Button* desk = m_DeskButton.Get()) desk->OnClick().Connect(*this, [this] { OnDeskButton(); });
  // The icon follows the camera only if the camera instance already exists when this view is
  // created.
  if (MainCamera* camera = MainCamera::Instance())
    m_ZoomConnection = camera->onZoomStatusChanged.Connect(*this, [this](bool _In) { OnZoomStatusChanged(_In); });
}

// ---------------------------------------------------------------------------------------------
// Counters

void ProgressionView::RegisterMoney(const CurrencyData& _Kind) {
  // The money line comes from the layout, so registering just gives it an icon; nothing is
  // instantiated as in RegisterCurrency.
  if (CurrencyLine* line = m_MoneyLine.Get()) line->SetIcon(_Kind.m_Icon);
}

// Visibility is left alone, so money stays on show at 0, unlike the planet counters in
// SetCurrency.
void ProgressionView::SetMoney(int _Value) {
  if (CurrencyLine* line = m_MoneyLine.Get()) line->SetCount(_Value);
}

void ProgressionView::RegisterRVTicket(const CurrencyData& _Kind) {
  if (CurrencyLine* line = m_RVTicketsLine.Get()) line->SetIcon(_Kind.m_Icon);
}

void ProgressionView::SetRVTicket(int _Value) {
  if (CurrencyLine* line = m_RVTicketsLine.Get()) line->SetCount(_Value);
}

// Builds one counter per save key; a second call with the same key returns early and keeps the
// existing line and its count. The map entry is written last, so a missing template or a template
// without a CurrencyLine registers nothing.
void ProgressionView::RegisterCurrency(const CurrencyData& _Kind) {
  if (HasCurrency(_Kind.m_SaveKey)) return;
  if (!m_CurrencyLineTemplate) {
    eng::Log::Error("ProgressionView " + GetObject().Path() + ": m_CurrencyLineTemplate is empty");
    return;
  }
  eng::Object* object = GetWorld().Instantiate(*m_CurrencyLineTemplate, m_CurrencyContainer.Get());
  CurrencyLine* line = object ? object->GetComponent<CurrencyLine>() : nullptr;
  if (!line) return;
  object->SetName("Currency_" + _Kind.m_SaveKey);
  line->SetIcon(_Kind.m_Icon);
  line->SetCount(0);
  // Matches the count of 0 just set: the line stays hidden until SetCurrency receives a value
  // above 0.
  object->SetActive(false);
  // The address of the kind is stored, not a copy, so the kind has to outlive this entry.
  m_Currencies[_Kind.m_SaveKey] = CurrencyStruct{&_Kind, eng::Ref<CurrencyLine>(line)};
}

// Matches by the address of the data object, not by its bonus key: two data objects with equal
// keys count as different bonuses. References that yield null are passed over.
BonusLine* ProgressionView::GetBonusLine(const RVBonusData& _Data) const {
  for (const eng::Ref<BonusLine>& ref : m_BonusLines)
    if (BonusLine* line = ref.Get(); line && line->GetData() == &_Data) return line;
  return nullptr;
}

// Registering the same data object twice keeps the first line. The reference is added only once
// the line has been created and initialised.
void ProgressionView::RegisterBonus(const RVBonusData& _Data) {
  if (GetBonusLine(_Data)) return;
  if (!m_BonusLineTemplate) {
    eng::Log::Error("ProgressionView " + GetObject().Path() + ": m_BonusLineTemplate is empty");
    return;
  }
  eng::Object* object = GetWorld().Instantiate(*m_BonusLineTemplate, m_BonusContainer.Get());
  BonusLine* line = object ? object->GetComponent<BonusLine>() : nullptr;
  if (!line) return;
  object->SetName("Bonus_" + _Data.m_BonusKey);
  line->Init(_Data);
  m_BonusLines.emplace_back(line);
}

// A bonus without a registered line is ignored.
void ProgressionView::SetBonusFill(const RVBonusData& _Data, float _Fill) {
  if (BonusLine* line = GetBonusLine(_Data)) line->SetFill(_Fill);
}

// Destroys the matching line's object and drops its reference in the same pass. References that
// already yield null are dropped too, which keeps GetBonusLineCount from counting them after this
// call.
void ProgressionView::UnregisterBonus(const RVBonusData& _Data) {
  std::erase_if(m_BonusLines, [&](const eng::Ref<BonusLine>& _Ref) {
    BonusLine* line = _Ref.Get();
    if (!line) return true;
    if (line->GetData() != &_Data) return false;
    GetWorld().Destroy(line->GetObject());
    return true;
  });
}

// An unregistered name is ignored. The count is written before visibility changes: 3 shows the
// line with 3, while 0 or a negative value hides it.
void ProgressionView::SetCurrency(const std::string& _Name, int _Value) {
  CurrencyLine* line = GetCurrencyLine(_Name);
  if (!line) return;
  line->SetCount(_Value);
  line->GetObject().SetActive(_Value > 0);
}

// Null means either that the name was never registered or that its line reference is now empty;
// callers have to test for both with the same check.
CurrencyLine* ProgressionView::GetCurrencyLine(const std::string& _Name) const {
  auto found = m_Currencies.find(_Name);
  return found == m_Currencies.end() ? nullptr : found->second.m_Line.Get();
}

void ProgressionView::EnableCurrencyContainer(bool _Enabled) { ShowRef(m_CurrencyContainer, _Enabled); }
void ProgressionView::SetBagFullAlert(bool _Enabled) { ShowRef(m_BagFullAlertGo, _Enabled); }

// ---------------------------------------------------------------------------------------------
// Workers

void ProgressionView::EnableWorkerCounter(bool _Enabled) { ShowRef(m_WorkerCountContainer, _Enabled); }

// For example, 3 and 5 give "3/5".
void ProgressionView::SetWorkerCount(int _Count, int _Total) {
  if (eng::ui::Label* text = m_WorkerCountText.Get()) text->SetText(std::to_string(_Count) + "/" + std::to_string(_Total));
}

// Does nothing while the view is hidden or its object is inactive in the hierarchy.
void ProgressionView::PlayWorkerPulse(const glm::vec4& _Color) {
  if (!IsVisible() || !GetObject().ActiveInHierarchy()) return;
  // The running pulse is stopped first, otherwise two routines would write the same colour and
  // scale each frame.
  StopRoutine(m_WorkerPulseRoutine);
  m_WorkerPulseRoutine = StartRoutine(WorkerPulse(this, _Color));
}

// Takes the colour by value because the routine lives on after PlayWorkerPulse returns, when a
// reference to the caller's colour could dangle. Progress grows by frame time over duration: with
// 0.5 s and frames of 0.125 s it gains 0.25 a frame and reaches 1 on the fourth pass.
eng::Routine ProgressionView::WorkerPulse(ProgressionView* _Self, glm::vec4 _Color) {
  float t = 0;
  do {
    // A duration of 0 jumps straight to 1, which avoids the division and leaves a single pass.
    t = _Self->m_AlertDuration > 0 ? t + _Self->GetTime().Delta() / _Self->m_AlertDuration : 1.f;
    // The inner clamp handles a last frame that overshoots 1; the outer one keeps the blend
    // between base and alert values whatever the curve returns. At 0.5 with a scale factor of 1.4,
    // the text is 1.2 times its base size.
    const float a = glm::clamp(_Self->m_AlertCurve.Evaluate(glm::clamp(t, 0.f, 1.f)), 0.f, 1.f);
    if (eng::ui::Label* text = _Self->m_WorkerCountText.Get()) text->SetColor(glm::mix(_Self->m_BaseColor, _Color, a));
    if (eng::Object* tr = _Self->m_WorkerCountTextTr.Get())
      tr->GetTransform().SetLocalScale(glm::mix(1.f, _Self->m_AlertScaleFactor, a) * _Self->m_WorkerCountTextTrScale);
    co_await eng::NextFrame{};
  } while (t < 1);
  // The curve need not end at 0, so the base look is restored explicitly. A pulse cut short by a
  // new one skips this, but the new one computes from the same base values, so nothing drifts.
  if (eng::ui::Label* text = _Self->m_WorkerCountText.Get()) text->SetColor(_Self->m_BaseColor);
  if (eng::Object* tr = _Self->m_WorkerCountTextTr.Get()) tr->GetTransform().SetLocalScale(_Self->m_WorkerCountTextTrScale);
}

// ---------------------------------------------------------------------------------------------
// Buttons and hints

void ProgressionView::EnableButtons(bool _Enabled) {
  // Turns off input for the group without hiding it; the starter pack and no-ads buttons are also
  // set individually.
  if (eng::ui::Fader* group = m_ButtonContainer.Get()) group->m_Interactable = _Enabled;
  SetInteractable(m_StarterPackButton, _Enabled);
  SetInteractable(m_NoAdsButton, _Enabled);
}

// Reads the group's flag alone, and reports enabled when the layout has no group.
bool ProgressionView::AreButtonsEnabled() const {
  const eng::ui::Fader* group = m_ButtonContainer.Get();
  return !group || group->m_Interactable;
}

void ProgressionView::EnableMiniMapTuto(bool _Enabled) {
  ShowRef(m_TutoArrowMiniMap, _Enabled);
  ShowRef(m_TutoTextMiniMap, _Enabled);
}

void ProgressionView::EnableZoomTuto(bool _Enabled) {
  ShowRef(m_TutoArrowZoom, _Enabled);
  ShowRef(m_TutoTextZoom, _Enabled);
}

void ProgressionView::EnableSellArrow(bool _Enabled) { ShowRef(m_TutoArrowSell, _Enabled); }
void ProgressionView::EnableSellText(bool _Enabled) { ShowRef(m_TutoTextSell, _Enabled); }
void ProgressionView::EnableShopArrow(bool _Enabled) { ShowRef(m_TutoArrowShop, _Enabled); }
// SetMiniMapAvailable(true) must come first. It only stores the flag, so this has to be called
// again afterwards for the button to appear.
void ProgressionView::EnableMiniMapButton(bool _Enabled) { ShowRef(m_MiniMapButton, _Enabled && m_MiniMapAvailable); }
// The desk button opens the desk view, whose close button gives the player back: without that view
// it would leave the player frozen at the desk, so it is never shown without one.
void ProgressionView::EnableDeskButton(bool _Enabled) { ShowRef(m_DeskButton, _Enabled && DeskView::Instance()); }
void ProgressionView::ChangeNoAdsButtonVisibleState(bool _Visible) { ShowRef(m_NoAdsButton, _Visible); }

bool ProgressionView::IsNoAdButtonActivated() const {
  const eng::ui::Button* button = m_NoAdsButton.Get();
  return button && button->GetObject().ActiveSelf();
}

void ProgressionView::ChangeStarterPackButtonVisibleState(bool _Visible) { ShowRef(m_StarterPackContainer, _Visible); }
void ProgressionView::SetStarterPackPicture(const std::string& _Sprite) {
  eng::ui::Button* button = m_StarterPackButton.Get();
  eng::Object* icon = button ? button->GetObject().FindChild("Icon") : nullptr;
  // An empty sprite name keeps the current picture, and a missing button, "Icon" child or image
  // component makes the call do nothing.
  if (eng::ui::UiImage* image = icon ? icon->GetComponent<eng::ui::UiImage>() : nullptr; image && !_Sprite.empty()) image->SetSprite(_Sprite);
}
void ProgressionView::ChangeVIPPackButtonVisibleState(bool _Visible) { ShowRef(m_VIPPackContainer, _Visible); }

void ProgressionView::ChangeShopButtonEnabledState(bool _Enabled) {
  ShowRef(m_ShopButton, _Enabled);
  ShowRef(m_RVTicketShopButton, _Enabled);
}

void ProgressionView::ChangeFreeItemAvailable(bool _Available) { ShowRef(m_FreeItemAvailable, _Available); }

// The icon shows what the next tap would do: minus while zoomed in, plus while zoomed out.
void ProgressionView::OnZoomStatusChanged(bool _ZoomedIn) {
  if (eng::ui::UiImage* image = m_ZoomButtonImage.Get()) image->SetSprite(_ZoomedIn ? m_ZoomMinusIcon : m_ZoomPlusIcon);
}

// The icon is not touched here; it changes when the camera raises its zoom signal.
void ProgressionView::OnZoomButton() {
  if (MainCamera* camera = MainCamera::Instance()) camera->ToggleZoom();
}

void ProgressionView::OnDeskButton() {
  if (Player* player = Player::Instance()) player->EnableDesk(true, true);
}

}  // namespace game
