#pragma once
#include <functional>
#include <string>
#include <vector>

namespace game {

// The permanent-bonus choice the player makes after each repaired step of the spaceship. The bonus
// screen implements it; when the scene has none, the ship goes on at once.
class IPermaBonusChoice {
 public:
  virtual ~IPermaBonusChoice() = default;
  // Offers a choice for `_StepIndex`, leaving out the bonus kinds named in `_Excluded`; calls
  // `_OnDone` once the choice is over (at once when there is nothing to choose).
  virtual void StartPermaBonusChoice(int _StepIndex, const std::vector<std::string>& _Excluded,
                                     std::function<void()> _OnDone) = 0;
};

// The VIP subscription offer shown once, after the choice that follows a chosen step.
class IVipOffer {
 public:
  virtual ~IVipOffer() = default;
  virtual void DisplayVIPPopUp() = 0;
};

}  // namespace game
