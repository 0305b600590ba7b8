#pragma once

namespace game {

// What the camera rig asks of the character it follows (the player): to stop taking input while a
// pan shows something else, and to take it again when the pan ends. The rig follows the object
// that carries this interface unless the scene names another one.
class ICameraFollowed {
 public:
  virtual ~ICameraFollowed() = default;
  virtual void SetBlocked(bool _Blocked, bool _FromMainCamera) = 0;
};

}  // namespace game
