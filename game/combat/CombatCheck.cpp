/*
 * Looks through a built level for guards, spots and groups with missing references. Check makes a
 * Checker for a single Run, which visits the three kinds of component in turn. Findings go through
 * Problem, which records the message and also clears the result, so checking goes on after a
 * failure and one run can report many problems.
 */
#include "game/combat/CombatCheck.h"

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/Template.h"
#include "engine/physics/TriggerVolume.h"
#include "game/combat/enemies/Enemy.h"
#include "game/combat/enemies/EnemyCollectible.h"
#include "game/combat/enemies/EnemySpot.h"
#include "game/combat/enemies/NewEnemy.h"

namespace game {

namespace {

// Holds references to the arguments of Check, so it must not outlive that call. m_Sound is never
// set back to true, which makes each instance good for one run.
class Checker {
 public:
  Checker(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors)
      : m_Level(_Level), m_File(_File), m_Errors(_Errors) {}

  // The result covers this run's findings only; errors already in the list passed in do not make
  // it false.
  bool Run() {
    for (const EnemySpot* spot : m_Level.GetComponentsInChildren<EnemySpot>(true)) CheckSpot(*spot);
    for (const Enemy* enemy : m_Level.GetComponentsInChildren<Enemy>(true)) CheckGuard(enemy->GetObject(), *enemy, "the camp guard");
    for (const EnemyCollectible* group : m_Level.GetComponentsInChildren<EnemyCollectible>(true)) CheckGroup(*group);
    return m_Sound;
  }

 private:
  void Problem(const eng::Object& _Object, const std::string& _Message) {
    m_Errors.Add(m_File, _Object.Path(), _Message);
    m_Sound = false;
  }

  // _At is the object the message is filed under, which need not be the guard's own: a template's
  // guard is filed under its spot, since the trial copy is destroyed after the check.
  void CheckGuard(const eng::Object& _At, const EnemyBase& _Guard, const std::string& _Who) {
    if (!_Guard.m_LifeBar) Problem(_At, _Who + " has no life bar (m_LifeBar)");
    if (!_Guard.m_BulletTemplate) Problem(_At, _Who + " has no bullet (m_BulletTemplate)");
    if (!_Guard.m_Animator) Problem(_At, _Who + " has no animator (m_Animator)");
  }

  void CheckSpot(const EnemySpot& _Spot) {
    const eng::Object& object = _Spot.GetObject();
    const eng::TriggerVolume* volume = object.GetComponent<eng::TriggerVolume>();
    if (!volume) Problem(object, "the enemy spot has no trigger volume of its own: it would respawn under the player's feet");
    else if (object.Layer() != eng::Layers::ByName("Trigger")) Problem(object, "the enemy spot's volume is not on the \"Trigger\" layer");
    const eng::Template* tpl = _Spot.m_EnemyTemplate;
    // Nothing is left to build or inspect without a template; the volume has been checked by now.
    if (!tpl) {
      Problem(object, "the enemy spot has no guard template (m_EnemyTemplate)");
      return;
    }
    // The template is built aside, so its own references are checked as the spot will use them.
    eng::DataErrors buildErrors;
    // Errors of this trial build go to their own list, so the level's result depends on the checks
    // that follow. A build that returns null is reported below in the same words as a root without
    // NewEnemy.
    eng::Object* guard = tpl->Build(object.GetWorld(), nullptr, buildErrors);
    const NewEnemy* enemy = guard ? guard->GetComponent<NewEnemy>() : nullptr;
    if (!enemy) Problem(object, "the guard template '" + tpl->Id() + "' (" + tpl->File() + ") has no NewEnemy on its root");
    else CheckGuard(object, *enemy, "the guard template '" + tpl->Id() + "' (" + tpl->File() + ")");
    if (enemy && !enemy->m_TriggerCollider)
      Problem(object, "the guard template '" + tpl->Id() + "' has no aggro volume (m_TriggerCollider): its guard never notices the player");
    // Only after the last check that reads the guard; left alive, the trial copy would stay in the
    // level's world.
    if (guard) guard->GetWorld().Destroy(*guard);
  }

  void CheckGroup(const EnemyCollectible& _Group) {
    const eng::Object& object = _Group.GetObject();
    if (_Group.m_Enemies.empty()) Problem(object, "the group of guards names no guard (m_Enemies)");
    // The index tells the empty entry apart: with the second of three unset, the message names
    // m_Enemies[1].
    for (std::size_t i = 0; i < _Group.m_Enemies.size(); ++i)
      if (!_Group.m_Enemies[i]) Problem(object, "m_Enemies[" + std::to_string(i) + "] names no guard");
    if (!_Group.m_BlockerTr) Problem(object, "the group of guards has no blocker to remove (m_BlockerTr)");
    if (!_Group.m_CounterText) Problem(object, "the group of guards has no counter text (m_CounterText)");
  }

  const eng::Object& m_Level;
  const std::string& m_File;
  eng::DataErrors& m_Errors;
  bool m_Sound = true;
};

}  // namespace

bool CombatCheck::Check(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors) {
  return Checker(_Level, _File, _Errors).Run();
}

}  // namespace game
