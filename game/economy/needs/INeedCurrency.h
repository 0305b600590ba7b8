#pragma once

namespace game {

class Currency;
class CurrencyData;

// Something the carried stack pays into: structures' needs, input zones, the food depot. The
// payer asks what it wants and sends one flying unit per payment step.
class INeedCurrency {
 public:
  virtual ~INeedCurrency() = default;

  // Accepts anything at all now.
  virtual bool CanGiveCurrency() const = 0;
  // Accepts units of this kind now.
  virtual bool CanGiveCurrency(const CurrencyData& _Kind) const = 0;
  virtual bool CanGiveCurrency(const CurrencyData& _Kind, int _Amount) const = 0;
  // How many units of this kind it still wants.
  virtual int GetCurrencyNeededAmount(const CurrencyData& _Kind) const = 0;
  // Receives one flying unit that stands for `_Amount` units of its kind; the receiver owns the
  // unit from now on (flies it and destroys it).
  virtual void GiveCurrency(Currency& _Unit, int _Amount) = 0;
};

}  // namespace game
