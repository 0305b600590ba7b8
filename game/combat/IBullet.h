#pragma once

namespace game {

class IAttack;

// A projectile just created from a shooter's bullet template: launched once, it flies at the target
// and deals its damage if it comes close enough.
class IBullet {
 public:
  virtual ~IBullet() = default;

  virtual void Launch(IAttack& _Attacker, IAttack& _Target, float _Speed, int _Damage) = 0;
};

}  // namespace game
