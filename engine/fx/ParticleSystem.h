#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Random.h"

namespace eng {

template <class C>
class Fields;

// CPU particles drawn as camera-facing billboards. Emits from a small sphere around its object,
// in a cone around the object's up, at m_RateOverTime per second plus m_BurstCount at the start of
// each cycle. With m_WorldSpace false the particles move with the object (a trail on a moving
// parent); with it true they stay where they were born. A system that is not looping stops emitting
// after m_Duration; with m_DestroyWhenDone its object is destroyed once the last particle has died.
// Simulation happens after all movement, so a moving parent's new position is used. It uses its own
// random sequence: effects never change the game's random draws.
class ParticleSystem : public Component {
 public:
  struct Particle {
    glm::vec3 position{0};  // world space, or the object's space when not m_WorldSpace
    glm::vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
  };

  void Play();
  // Stops emitting; with clear the living particles vanish too.
  void Stop(bool clear = false);
  bool IsPlaying() const { return m_Playing; }
  // Playing or still showing particles.
  bool IsAlive() const { return m_Playing || !m_Particles.empty(); }

  float StartLifetime() const { return m_StartLifetime; }
  void SetStartLifetime(float seconds) { m_StartLifetime = seconds; }
  void SetSizeOverLifetime(const Curve& curve, float multiplier) {
    m_SizeOverLifetime = curve;
    m_SizeMultiplier = multiplier;
  }
  // Emits `count` particles now, playing or not (capped by m_MaxParticles).
  void Emit(int count);

  std::size_t ParticleCount() const { return m_Particles.size(); }
  const std::vector<Particle>& Particles() const { return m_Particles; }
  // What the renderer draws: world position, size and colour of each particle.
  struct Sprite {
    glm::vec3 position;
    float size;
    glm::vec4 color;
  };
  void CollectSprites(std::vector<Sprite>& out) const;
  // Advances the simulation; the world calls it after all movement with the frame time.
  void Simulate(float dt);

  static void BindFields(Fields<ParticleSystem>& f);

  bool m_PlayOnAwake = true;
  bool m_Looping = true;
  float m_Duration = 2;
  float m_StartLifetime = 1;
  float m_StartSpeed = 2;
  float m_StartSize = 0.3f;
  glm::vec4 m_StartColor{1, 1, 1, 1};
  glm::vec4 m_EndColor{1, 1, 1, 0};
  float m_RateOverTime = 10;
  int m_BurstCount = 0;
  int m_MaxParticles = 300;
  float m_Gravity = 0;
  float m_Drag = 0;
  float m_ShapeRadius = 0.1f;
  float m_ConeAngle = 25;  // degrees around the object's up; 180 emits in every direction
  Curve m_SizeOverLifetime;  // empty: constant size
  float m_SizeMultiplier = 1;
  bool m_WorldSpace = true;
  bool m_DestroyWhenDone = false;

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnLateTick() override;

 private:
  void EmitOne();
  std::vector<Particle> m_Particles;
  Random m_Random;
  float m_Time = 0;
  float m_EmitCarry = 0;
  bool m_Playing = false;
  bool m_BurstDone = false;
  bool m_AutoPlayed = false;
  bool m_DestroyRequested = false;
};

}  // namespace eng
