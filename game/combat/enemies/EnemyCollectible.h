#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"

namespace eng {
class Object;
template <class C>
class Fields;
namespace ui {
class Label;
}
}  // namespace eng

namespace game {

class Enemy;
class FollowCamera;

// A group of camp guards that holds a way shut: a floating counter shows how many are down
// ("killed/size"), and once the last one falls the blocker (a gate) sinks into the ground and is
// removed, at once when the group was already beaten in an earlier run.
class EnemyCollectible : public eng::Component {
 public:
  eng::Signal<> onEnemyKilled;

  std::vector<eng::Ref<Enemy>> m_Enemies;
  eng::Ref<eng::Object> m_CounterContainer;
  eng::Ref<eng::ui::Label> m_CounterText;
  eng::Ref<eng::Object> m_BlockerTr;
  eng::Ref<FollowCamera> m_FollowCamera;
  glm::vec3 m_UIPos{0, 3, 0};
  glm::vec3 m_UIOffset{0};
  float m_DestroyDuration = 1;
  eng::Curve m_DestroyCurve = *eng::Curve::Preset("easeIn");

  static void BindFields(eng::Fields<EnemyCollectible>& f);

  int GetEnemiesCount() const { return static_cast<int>(m_Enemies.size()); }
  int GetNumberKilled() const { return GetEnemiesCount() - m_RemainingCount; }
  int GetRemainingCount() const { return m_RemainingCount; }

 protected:
  void OnCreate() override;

 private:
  void OnEnemyDied(Enemy& _Enemy, bool _Immediate);
  void RefreshCounter();
  static eng::Routine RemoveBlocker(EnemyCollectible* _Self);

  int m_RemainingCount = 0;
  std::vector<const Enemy*> m_Counted;
  std::vector<eng::ScopedConnection> m_Connections;
};

}  // namespace game
