#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CurrencyData;

// The fishing rod's float: it flies onto the water, waits, and comes back with the catch hanging
// from it (the kind's fishing model, when it has one).
class Tool_FishingRodStopper : public eng::Component {
 public:
  eng::Ref<eng::Object> m_CurrencyContainerTr;  // where the catch hangs

  static void BindFields(eng::Fields<Tool_FishingRodStopper>& f);

  // Creates the kind's fishing model under the container, hidden; nothing for a kind without one.
  void InitCurrency(const CurrencyData* _Kind);
  // Shows the catch, if any.
  void EnableCurrency();

  eng::Object* GetCurrencyObject() const { return m_CurrencyObject.Get(); }

 private:
  eng::Ref<eng::Object> m_CurrencyObject;  // the catch's model
};

}  // namespace game
