#pragma once
#include "engine/core/Ref.h"
#include "game/framework/SingletonMB.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

class RateGameSettings;
class RatePopUpView;

// The rating request's bookkeeping: counts the events that qualify the player for it (each growth
// of an oxygen bubble) in the rating package's own storage, and opens the game's page in the store
// when the player accepts. The settings are looked up on first use and again at each use while
// they are missing.
class RateManager : public SingletonMB<RateManager> {
 public:
  static void BindFields(eng::Fields<RateManager>&) {}

  void IncreaseCustomEvents();
  // False when the settings are missing or the page could not be opened (logged).
  bool OpenUrl();

  int GetCustomEventCount() const { return m_CustomEventCount; }
  // nullptr (with a warning) while the settings cannot be found.
  const RateGameSettings* Settings();

 protected:
  void OnBegin() override;

 private:
  const RateGameSettings* rateGameSettings = nullptr;
  int m_CustomEventCount = 0;
  bool m_PopUpDisplayed = false;
  eng::Ref<RatePopUpView> m_RatePopUpView;
};

}  // namespace game
