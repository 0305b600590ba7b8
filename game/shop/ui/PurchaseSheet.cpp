/*
 * Asks the player to confirm a payment and returns the answer through a callback.
 * ScreenPurchaseConfirmer finds the sheet, Present stores the callback and shows the product, and
 * the buttons end in Answer. A non-empty m_Done means that a question is open; Answer empties it,
 * so a second click or the teardown finds nothing left to answer.
 */
#include "game/shop/ui/PurchaseSheet.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/shop/IAPData.h"
#include "game/shop/IAPManager.h"

namespace game {

ENG_COMPONENT(PurchaseSheet);

void PurchaseSheet::BindFields(eng::Fields<PurchaseSheet>& f) {
  View<PurchaseSheet>::BindFields(f);
  f("m_ProductText", &PurchaseSheet::m_ProductText);
  f("m_PriceText", &PurchaseSheet::m_PriceText);
  f("m_BuyButton", &PurchaseSheet::m_BuyButton);
  f("m_CancelButton", &PurchaseSheet::m_CancelButton);
}

void PurchaseSheet::OnCreate() {
  View<PurchaseSheet>::OnCreate();
  if (eng::ui::Button* buy = m_BuyButton.Get()) buy->OnClick().Connect(*this, [this] { OnBuyButton(); });
  if (eng::ui::Button* cancel = m_CancelButton.Get()) cancel->OnClick().Connect(*this, [this] { OnCancelButton(); });
}

// A sheet that goes with its scene still answers: the payment is declined.
void PurchaseSheet::OnTeardown() { Answer(services::PurchaseDecision::Decline); }

void PurchaseSheet::Present(const services::StoreProduct& _Product, const std::string& _Title,
                            std::function<void(services::PurchaseDecision)> _Done) {
  // One question at a time: an earlier one still open is declined.
  Answer(services::PurchaseDecision::Decline);
  // Stored only after the Answer above, which would otherwise decline the new question along with
  // the earlier one.
  m_Done = std::move(_Done);
  if (eng::ui::Label* product = m_ProductText.Get()) product->SetText(_Title.empty() ? _Product.Sku : _Title);
  if (eng::ui::Label* price = m_PriceText.Get()) price->SetText(_Product.PriceString);
  Show();
}

void PurchaseSheet::Answer(services::PurchaseDecision _Decision) {
  if (!m_Done) return;
  // The callback leaves the member before it runs, and the sheet hides first as well. If the
  // callback presents another question, that one's callback and visible sheet are then left
  // untouched.
  auto done = std::move(m_Done);
  m_Done = nullptr;
  if (IsVisible()) Hide();
  done(_Decision);
}

void ScreenPurchaseConfirmer::Confirm(const services::StoreProduct& product, std::function<void(services::PurchaseDecision)> done) {
  PurchaseSheet* sheet = PurchaseSheet::Instance();
  if (!sheet) {
    eng::Log::Warning("[Store] No confirmation sheet: the purchase of " + product.Sku + " is declined");
    // Answered at once, so the caller is not left waiting for a reply.
    done(services::PurchaseDecision::Decline);
    return;
  }
  // Stays empty when there is no shop or no pack for the Sku; Present then shows the Sku itself.
  std::string title;
  if (const IAPManager* shop = IAPManager::Instance())
    if (const IAPData* pack = shop->FindPack(product.Sku)) title = pack->m_Title;
  sheet->Present(product, title, std::move(done));
}

}  // namespace game
