#pragma once
#include <functional>
#include <string>

namespace game {

// The one door through which upgrade buttons (desk rows, world upgrade widgets) reach the paid
// extras: the carried rewarded-video tickets, and rewarded videos. Tickets are real (the carried
// ticket kind); the advert manager is not in the scene yet, so no video is ever available and a
// request only logs and fails. Connecting the advert manager happens here and nowhere else.
class RewardedUpgrade {
 public:
  static bool HasTicket();
  // Spends one carried ticket; false when there was none.
  static bool UseTicket();
  static bool IsVideoAvailable();
  // Asks for a rewarded video under `_Placement`; exactly one of the two actions runs, now or
  // when the advert ends.
  static void ShowVideo(const std::string& _Placement, std::function<void()> _OnSuccess,
                        std::function<void()> _OnFailure);
};

}  // namespace game
