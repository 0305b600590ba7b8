#pragma once

namespace game {

// The mission track's analytics: a mission started (with its global 0-based number), a mission
// ended, the first replay of a mission's camera move. Every mission event leaves the game through
// here, so the tracker can take them over in one place.
class MissionEvents {
 public:
  static void SendStartMissionEvent(int _MissionIndex);
  static void SendEndMissionEvent();
  static void SendTouchGoalPanCam();
};

}  // namespace game
