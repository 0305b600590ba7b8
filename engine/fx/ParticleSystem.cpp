/*
 * Emits, moves and ages particles and turns them into sprites. Play and Stop set the state, while
 * Simulate does the work, called by OnLateTick with the frame's time: it moves the living
 * particles, removes the dead and then emits new ones. CollectSprites reads the same list.
 * Particles are stored in world space or in the object's own space, so m_WorldSpace has to mean
 * the same in EmitOne and CollectSprites.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace eng {

void ParticleSystem::BindFields(Fields<ParticleSystem>& f) {
  f("m_PlayOnAwake", &ParticleSystem::m_PlayOnAwake);
  f("m_Looping", &ParticleSystem::m_Looping);
  f("m_Duration", &ParticleSystem::m_Duration).Range(0, 10000);
  f("m_StartLifetime", &ParticleSystem::m_StartLifetime).Range(0, 10000);
  f("m_StartSpeed", &ParticleSystem::m_StartSpeed);
  f("m_StartSize", &ParticleSystem::m_StartSize).Range(0, 1000);
  f("m_StartColor", &ParticleSystem::m_StartColor);
  f("m_EndColor", &ParticleSystem::m_EndColor);
  f("m_RateOverTime", &ParticleSystem::m_RateOverTime).Range(0, 100000);
  f("m_BurstCount", &ParticleSystem::m_BurstCount).Range(0, 100000);
  f("m_MaxParticles", &ParticleSystem::m_MaxParticles).Range(0, 100000);
  f("m_Gravity", &ParticleSystem::m_Gravity);
  f("m_Drag", &ParticleSystem::m_Drag).Range(0, 100);
  f("m_ShapeRadius", &ParticleSystem::m_ShapeRadius).Range(0, 1000);
  f("m_ConeAngle", &ParticleSystem::m_ConeAngle).Range(0, 180);
  f("m_SizeOverLifetime", &ParticleSystem::m_SizeOverLifetime);
  f("m_SizeMultiplier", &ParticleSystem::m_SizeMultiplier).Range(0, 10000);
  f("m_WorldSpace", &ParticleSystem::m_WorldSpace);
  f("m_DestroyWhenDone", &ParticleSystem::m_DestroyWhenDone);
}
ENG_COMPONENT(ParticleSystem);

namespace {
// Each created system takes the next value as its seed. The step is odd, so values repeat only
// after 2^32 creations, and the atomic add keeps them distinct across threads.
std::atomic<std::uint32_t> g_Seed{0x9e3779b9u};
}

void ParticleSystem::OnCreate() { m_Random.Seed(g_Seed.fetch_add(0x6d2b79f5u)); }

void ParticleSystem::OnActivate() {
  // m_AutoPlayed keeps a later reactivation from starting the effect again.
  if (m_PlayOnAwake && !m_AutoPlayed) {
    m_AutoPlayed = true;
    Play();
  }
}

void ParticleSystem::Play() {
  // A running system isn't restarted; call Stop first. Particles left from an earlier run stay
  // alive.
  if (m_Playing) return;
  m_Playing = true;
  m_Time = 0;
  m_EmitCarry = 0;
  m_BurstDone = false;
}

void ParticleSystem::Stop(bool clear) {
  m_Playing = false;
  if (clear) m_Particles.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the limit the new particle is dropped, not postponed.
  if (static_cast<int>(m_Particles.size()) >= m_MaxParticles) return;
  Particle p;
  // A direction in a cone around up: uniform over the cap's area.
  float cosMax = std::cos(glm::radians(std::clamp(m_ConeAngle, 0.f, 180.f)));
  // The angle runs from up to the cone's edge: 90 gives z from 0 to 1, a half sphere, and 180
  // gives the whole sphere.
  float z = m_Random.Range(cosMax, 1.f);
  float phi = m_Random.Range(0.f, glm::two_pi<float>());
  float r = std::sqrt(std::max(0.f, 1 - z * z));
  glm::vec3 dir(r * std::cos(phi), z, r * std::sin(phi));
  // The start offset lies along the flight direction, so particles move straight away from the
  // centre.
  glm::vec3 offset = dir * (m_ShapeRadius * m_Random.Value());
  const Transform& t = GetTransform();
  if (m_WorldSpace) {
    p.position = t.Position() + t.Rotation() * offset;
    p.velocity = t.Rotation() * dir * m_StartSpeed;
  } else {
    p.position = offset;
    p.velocity = dir * m_StartSpeed;
  }
  // CollectSprites divides by the lifetime, so it must stay above zero even when m_StartLifetime
  // is 0.
  p.lifetime = std::max(1e-3f, m_StartLifetime * m_Random.Range(0.8f, 1.2f));
  p.startSize = m_StartSize * m_Random.Range(0.8f, 1.2f);
  m_Particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  dt = std::max(0.f, dt);
  // Age and move the living particles; the dead ones go.
  const float drag = std::clamp(1 - m_Drag * dt, 0.f, 1.f);
  for (auto& p : m_Particles) {
    p.age += dt;
    p.velocity.y -= m_Gravity * dt;
    // The factor was clamped at 0, so strong drag stops a particle instead of reversing it: drag
    // 10 with a step of 0.2 would otherwise give -1.
    p.velocity *= drag;
    p.position += p.velocity * dt;
  }
  // Removing the dead before emission makes room under m_MaxParticles.
  std::erase_if(m_Particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (m_Playing) {
    if (!m_BurstDone) {
      m_BurstDone = true;
      Emit(m_BurstCount);
    }
    const float duration = std::max(1e-3f, m_Duration);
    float emitTime = dt;
    // A system that doesn't loop emits only for the part of the step inside its duration: at time
    // 0.9 of 1, a step of 0.2 counts as 0.1.
    if (!m_Looping) emitTime = std::max(0.f, std::min(m_Time + dt, duration) - m_Time);
    // The fraction is carried to the next step, so low rates still emit: rate 10 over 0.25 gives
    // 2.5, of which 2 are emitted now and 0.5 is kept.
    m_EmitCarry += m_RateOverTime * emitTime;
    int n = static_cast<int>(m_EmitCarry);
    m_EmitCarry -= float(n);
    Emit(n);
    m_Time += dt;
    if (m_Time >= duration) {
      if (m_Looping) {
        // Keeps the overshoot, so time 2.3 with duration 1 becomes 0.3. A step that spans several
        // cycles still bursts once.
        m_Time = std::fmod(m_Time, duration);
        if (m_BurstCount > 0) Emit(m_BurstCount);  // each new cycle bursts again
      } else {
        m_Playing = false;
      }
    }
  }

  if (m_DestroyWhenDone && !IsAlive() && !m_DestroyRequested) {
    m_DestroyRequested = true;
    GetWorld().Destroy(GetObject());
  }
}

void ParticleSystem::OnLateTick() { Simulate(GetTime().Delta()); }

void ParticleSystem::CollectSprites(std::vector<Sprite>& out) const {
  const Transform& t = GetTransform();
  const bool curve = !m_SizeOverLifetime.Empty();
  for (const auto& p : m_Particles) {
    float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    // m_SizeMultiplier applies only when a size curve is set.
    float size = p.startSize * (curve ? m_SizeOverLifetime.Evaluate(life) * m_SizeMultiplier : 1.f);
    // Particles in the object's space follow its current transform, while those in world space
    // stay where they were emitted.
    glm::vec3 pos = m_WorldSpace ? p.position : t.TransformPoint(p.position);
    out.push_back({pos, std::max(0.f, size), m_StartColor + (m_EndColor - m_StartColor) * life});
  }
}

}  // namespace eng
