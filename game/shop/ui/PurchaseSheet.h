#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/framework/View.h"
#include "game/services/PurchaseConfirmer.h"

namespace eng::ui {
class Button;
class Label;
}  // namespace eng::ui

namespace game {

// The payment confirmation of a window: a sheet naming the product and its price, with Buy and
// Cancel. Buy approves the payment, Cancel (or the back button) declines it; the store then
// reports the purchase as usual.
class PurchaseSheet : public View<PurchaseSheet> {
 public:
  eng::Ref<eng::ui::Label> m_ProductText;
  eng::Ref<eng::ui::Label> m_PriceText;
  eng::Ref<eng::ui::Button> m_BuyButton;
  eng::Ref<eng::ui::Button> m_CancelButton;

  static void BindFields(eng::Fields<PurchaseSheet>& f);

  void Present(const services::StoreProduct& _Product, const std::string& _Title,
               std::function<void(services::PurchaseDecision)> _Done);
  bool IsAsking() const { return static_cast<bool>(m_Done); }
  void OnBuyButton() { Answer(services::PurchaseDecision::Approve); }
  void OnCancelButton() { Answer(services::PurchaseDecision::Decline); }

 protected:
  void OnCreate() override;
  void OnTeardown() override;

 private:
  void Answer(services::PurchaseDecision _Decision);
  std::function<void(services::PurchaseDecision)> m_Done;
};

// Hands the purchases of a window to the scene's confirmation sheet; with no sheet in the scene
// the payment is declined, never taken without the player's yes.
class ScreenPurchaseConfirmer final : public services::PurchaseConfirmer {
 public:
  void Confirm(const services::StoreProduct& product, std::function<void(services::PurchaseDecision)> done) override;
};

}  // namespace game
