#pragma once
#include "engine/core/Ref.h"
#include "game/framework/helpers/NodePath.h"
#include "game/world/revive/Revivable.h"

namespace game {

// A decoration (a drone) that, once revived, travels its path for ever at m_Speed, m_Height above
// it, facing the way it goes.
class Revivable_FollowPath : public Revivable {
 public:
  NodePath m_Path;
  float m_Speed = 1;
  float m_Height = 0;
  eng::Ref<eng::Object> m_ModelTr;

  static void BindFields(eng::Fields<Revivable_FollowPath>& f);

  void Revive(bool _Immediate) override;

  bool IsMoving() const { return m_IsMoving; }
  float GetDistance() const { return m_Distance; }

 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  void Place(float _From, float _To);

  bool m_IsMoving = false;
  float m_Distance = 0;
};

}  // namespace game
