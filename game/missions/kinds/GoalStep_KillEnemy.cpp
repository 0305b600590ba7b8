/*
 * Asks for a number of kills among a fixed list of enemies. Begin counts those already gone, drops
 * them from m_Enemies, then gives each remaining one an arrow and a death subscription, stored
 * together in m_GoalArrows. A death removes that entry and raises the count until End clears what
 * is left. The camera tour walks the same list, one leg at a time, each leg starting the next from
 * its completion callback.
 */
#include "game/missions/kinds/GoalStep_KillEnemy.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/combat/enemies/Enemy.h"
#include "game/framework/DVR.h"
#include "game/missions/ui/GoalView.h"
#include "game/player/Player.h"

namespace game {

ENG_COMPONENT(GoalStep_KillEnemy);

void GoalStep_KillEnemy::BindFields(eng::Fields<GoalStep_KillEnemy>& f) {
  TargetedGoalStep::BindFields(f);
  f("m_Enemies", &GoalStep_KillEnemy::m_Enemies);
  f("m_Amount", &GoalStep_KillEnemy::m_Amount).Range(0, 1000);
}

std::string GoalStep_KillEnemy::GetMissingReference() const {
  if (m_Enemies.empty()) return "m_Enemies";
  // The index is added to the name, so an empty second entry is reported as m_Enemies/1.
  for (std::size_t i = 0; i < m_Enemies.size(); ++i)
    if (!m_Enemies[i]) return "m_Enemies/" + std::to_string(i);
  return "";
}

// Counting stays honest only when every listed enemy counts once towards the amount.
std::string GoalStep_KillEnemy::GetDataProblem() const {
  if (static_cast<int>(m_Enemies.size()) == m_Amount) return "";
  return "m_Amount is " + std::to_string(m_Amount) + " but m_Enemies lists " + std::to_string(m_Enemies.size()) + " enemies";
}

// The first enemy still standing, where the player is sent.
eng::Object* GoalStep_KillEnemy::GetTarget() const {
  for (const eng::Ref<Enemy>& ref : m_Enemies)
    if (!IsGone(ref.Get())) return &ref->GetObject();
  return nullptr;
}

// An empty reference counts as gone, which is why callers can dereference any entry that fails
// this test.
bool GoalStep_KillEnemy::IsGone(const Enemy* _Enemy) {
  return !_Enemy || _Enemy->IsDead() || !_Enemy->GetObject().ActiveInHierarchy();
}

void GoalStep_KillEnemy::Draw() { DrawWording(m_Wording, {m_NbKilled, m_Amount}, ""); }

void GoalStep_KillEnemy::Begin() {
  TargetedGoalStep::Begin();
  if (DVR::NO_METAL_NO_ENNEMIS) {
    // No enemies on this planet: nothing to show, nothing to fight.
    GoalStep::End();
    return;
  }
  // Enemies gone before the step starts count as kills. With five listed, m_Amount 5 and two gone,
  // the count starts at 2 and three deaths remain.
  m_NbKilled = static_cast<int>(std::count_if(m_Enemies.begin(), m_Enemies.end(),
                                              [](const eng::Ref<Enemy>& e) { return IsGone(e.Get()); }));
  Draw();
  ShowPanel();
  if (m_Enemies.empty()) {
    FailMissingReference("m_Enemies");
    return;
  }
  // Either limit is enough: the whole list is gone, even if m_Amount is larger, or the amount is
  // already reached.
  if (m_NbKilled >= static_cast<int>(m_Enemies.size()) || m_NbKilled >= m_Amount) {
    EndLogic();
    return;
  }
  // Must follow the count above, which needs the full list, and precede the loop below, which uses
  // each entry without a null test.
  RemoveDeadEnemies();
  // Arrows from an earlier Begin are destroyed before the map is filled again, or they would stay
  // in the world.
  ForgetArrows();
  for (const eng::Ref<Enemy>& ref : m_Enemies) {
    Enemy* enemy = ref.Get();
    Watched& watched = m_GoalArrows[enemy];
    watched.m_Arrow.Reset(CreateGoalArrow(enemy->GetTransform().Position()));
    watched.m_Death = enemy->onDied.Connect(*this, [this](Enemy& _Enemy, bool) { OnEnemyDied(_Enemy); });
  }
  PlayCamera(false);
  ListenToReplay();
}

// The list is rebuilt rather than trimmed while it is being walked.
void GoalStep_KillEnemy::RemoveDeadEnemies() {
  std::vector<eng::Ref<Enemy>> living;
  for (const eng::Ref<Enemy>& ref : m_Enemies)
    if (!IsGone(ref.Get())) living.push_back(ref);
  m_Enemies = std::move(living);
}

void GoalStep_KillEnemy::OnEnemyDied(Enemy& _Enemy) {
  if (!IsStarted()) return;
  auto it = m_GoalArrows.find(&_Enemy);
  // An enemy with no entry has already been counted or was not being watched, so its death changes
  // nothing.
  if (it == m_GoalArrows.end()) return;
  if (eng::Object* arrow = it->second.m_Arrow.Get()) GetWorld().Destroy(*arrow);
  m_GoalArrows.erase(it);  // also cuts this subscription, after this call
  ++m_NbKilled;
  Draw();
  if (m_NbKilled >= m_Amount) End();
}

void GoalStep_KillEnemy::ForgetArrows() {
  for (auto& [enemy, watched] : m_GoalArrows)
    if (eng::Object* arrow = watched.m_Arrow.Get()) GetWorld().Destroy(*arrow);
  // Clearing the map also drops the death subscriptions held in its entries, so no kill is
  // reported after this.
  m_GoalArrows.clear();
}

void GoalStep_KillEnemy::End() {
  ForgetArrows();
  StopGuiding();
  EndLogic();
}

// Player -> first enemy -> ... -> last enemy -> player; only the first leg of a replay skips its delay.
void GoalStep_KillEnemy::PlayCamera(bool _Replay) {
  // Enemies may have died since the last tour, and the legs index into this list, so it is cleaned
  // before the first leg.
  RemoveDeadEnemies();
  if (SkipsPanCam() || m_Enemies.empty() || !Player::Instance()) {
    if (GoalView* panel = Panel()) panel->CanReplayPanCam(true);
    return;
  }
  PlayLeg(-1, _Replay);
}

// Any index outside the list stands for the player, which lets -1 open the tour and the list size
// close it. Null means that the place no longer exists.
eng::Object* GoalStep_KillEnemy::LegPlace(int _Index) const {
  if (_Index < 0 || _Index >= static_cast<int>(m_Enemies.size())) {
    Player* player = Player::Instance();
    return player ? &player->GetObject() : nullptr;
  }
  Enemy* enemy = m_Enemies[static_cast<std::size_t>(_Index)].Get();
  return enemy ? &enemy->GetObject() : nullptr;
}

void GoalStep_KillEnemy::PlayLeg(int _From, bool _Replay) {
  eng::Object* from = LegPlace(_From);
  eng::Object* to = LegPlace(_From + 1);
  // A place lost during the tour ends it here instead of skipping to the next enemy.
  if (!from || !to) {
    EndCamera();
    return;
  }
  // With two enemies the legs start from -1, 0 and 1. Only the one from 1 is last, since 1 + 1
  // reaches the size, and it leads back to the player.
  const bool last = _From + 1 >= static_cast<int>(m_Enemies.size());
  PlayPanCamera(from, to, _Replay ? 0.f : m_PanStartDelay, m_PanEndDelay, m_PanDuration, [this, _From, last] {
    if (last) EndCamera();
    else PlayLeg(_From + 1, false);
  });
}

}  // namespace game
