/*
 * Builds the model of the catch under the float in two steps: one call creates it hidden for a
 * given kind, a later one switches it on. Both work through the same reference, so showing does
 * nothing while that is empty.
 */
#include "game/player/tools/Tool_FishingRodStopper.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/economy/currency/CurrencyData.h"

namespace game {

ENG_COMPONENT(Tool_FishingRodStopper);

void Tool_FishingRodStopper::BindFields(eng::Fields<Tool_FishingRodStopper>& f) {
  f("m_CurrencyContainerTr", &Tool_FishingRodStopper::m_CurrencyContainerTr);
}

void Tool_FishingRodStopper::InitCurrency(const CurrencyData* _Kind) {
  if (eng::Object* old = m_CurrencyObject.Get()) GetWorld().Destroy(*old);
  // Cleared before the early returns below, so a kind without a model cannot leave the destroyed
  // one referenced.
  m_CurrencyObject.Reset();
  if (!_Kind || !_Kind->m_FishingTemplate) return;  // an empty float
  eng::Object* container = m_CurrencyContainerTr ? m_CurrencyContainerTr.Get() : &GetObject();
  eng::Object* catchObject = GetWorld().Instantiate(*_Kind->m_FishingTemplate, container);
  if (!catchObject) return;
  catchObject->GetTransform().SetLocalPosition(glm::vec3(0));
  catchObject->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  catchObject->SetActive(false);
  m_CurrencyObject.Reset(catchObject);
}

void Tool_FishingRodStopper::EnableCurrency() {
  if (eng::Object* catchObject = m_CurrencyObject.Get()) catchObject->SetActive(true);
}

}  // namespace game
