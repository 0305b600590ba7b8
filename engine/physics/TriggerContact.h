#pragma once

namespace eng {

class Object;
class PhysicsBody;
class TriggerVolume;

// What a body's object hears when it starts or stops touching a trigger volume. The pointers are
// valid for the duration of the call; keep a Ref<TriggerVolume> to remember the volume. `layer` is
// the volume's object layer when the contact is reported.
struct TriggerContact {
  PhysicsBody* body = nullptr;
  TriggerVolume* volume = nullptr;
  Object* other = nullptr;  // the volume's object
  int layer = 0;
};

}  // namespace eng
