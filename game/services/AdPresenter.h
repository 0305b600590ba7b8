#pragma once
#include <functional>
#include <string>

#include "game/services/Advertising.h"

namespace game::services {

// How a simulated advert ended.
enum class AdOutcome { Finished, ClosedEarly, Failed };

// "watched to the end", "closed early" or "failed", for log lines.
const char* AdOutcomeWords(AdOutcome outcome);

struct AdRequest {
  AdType type = AdType::RewardedVideo;
  std::string placementName;
};

// Where the simulated adverts appear. The game's advert screen (a countdown the player can watch
// to the end or close early) and banner strip implement this; headless runs and tests use a
// ScriptedAdPresenter. `done` is called once, on the main thread, when the advert ends; it may be
// called inside Present.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void Present(const AdRequest& request, std::function<void(AdOutcome)> done) = 0;
  virtual void SetBannerVisible(bool visible) = 0;
};

}  // namespace game::services
