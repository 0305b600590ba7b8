/*
 * Moves a model along a node path once it is revived. Revive starts the motion, OnTick adds to the
 * distance travelled, and Place turns that distance into a position and a facing.
 */
#include "game/world/structures/Revivable_FollowPath.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"

namespace game {

ENG_COMPONENT(Revivable_FollowPath);

void Revivable_FollowPath::BindFields(eng::Fields<Revivable_FollowPath>& f) {
  Revivable::BindFields(f);
  f("m_Path", &Revivable_FollowPath::m_Path);
  f("m_Speed", &Revivable_FollowPath::m_Speed).Range(0, 1000);
  f("m_Height", &Revivable_FollowPath::m_Height);
  f("m_ModelTr", &Revivable_FollowPath::m_ModelTr);
}

void Revivable_FollowPath::OnCreate() {
  Revivable::OnCreate();
  if (!m_ModelTr) eng::Log::Error("Revivable_FollowPath " + GetObject().Path() + ": m_ModelTr is empty; nothing moves");
  if (m_Path.m_Path.size() < 2) eng::Log::Error("Revivable_FollowPath " + GetObject().Path() + ": m_Path has fewer than two nodes; nothing moves");
}

void Revivable_FollowPath::Revive(bool _Immediate) {
  Revivable::Revive(_Immediate);
  // A second revival must not put a moving model back at the start, and a path without length
  // gives nowhere to go.
  if (m_IsMoving || !m_ModelTr || m_Path.GetLength() <= 0) return;
  m_IsMoving = true;
  Place(0, 0);
}

void Revivable_FollowPath::OnTick() {
  if (!m_IsMoving) return;
  const float from = m_Distance;
  m_Distance += GetTime().Delta() * m_Speed;
  // Distances wrap inside the path; keep the running one small so it never loses precision.
  const float length = m_Path.GetLength();
  // Removes whole laps only: on a path of length 10, a distance of 23.5 becomes 3.5. The length
  // test avoids a division by zero.
  if (length > 0 && m_Distance > length) m_Distance -= length * static_cast<float>(static_cast<int>(m_Distance / length));
  Place(from, m_Distance);
}

void Revivable_FollowPath::Place(float _From, float _To) {
  eng::Object* model = m_ModelTr.Get();
  if (!model) return;
  glm::quat rotation = model->GetTransform().Rotation();
  const glm::vec3 at = m_Path.MoveByDistance(_From, _To, rotation);
  model->GetTransform().SetPosition(at + glm::vec3(0, m_Height, 0));
  // Equal distances give no direction, as in the first placement or at zero speed, so the model
  // keeps its rotation.
  if (_To != _From) model->GetTransform().SetRotation(rotation);
}

}  // namespace game
