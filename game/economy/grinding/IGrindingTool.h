#pragma once

namespace game {

class IGrinder;

// The tool in a grinder's hand while it grinds: it swings, and at each blow calls the grinder's
// GrindHit. Its object is destroyed when the grinder stops grinding.
class IGrindingTool {
 public:
  virtual ~IGrindingTool() = default;

  // Starts swinging for `_Grinder`.
  virtual void Play(IGrinder& _Grinder) = 0;
  // The golden look and power of the golden-tool bonus.
  virtual void SetGolden(bool _Golden) = 0;
};

}  // namespace game
