// Every drawing component works in a world with no GL context at all (headless runs).
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Environment.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace {

// Fills a world with a camera, a light, fog settings, a mesh with shadow and line, and a particle
// system, then advances it thirty frames while no RenderSystem exists. The checks afterwards read
// plain component and world state: fog start, particle count, main camera and one material
// parameter.
TEST(HeadlessRender, ComponentsNeedNoContextAndStillWork) {
  eng::World world;
  eng::Object& rig = world.CreateObject("Rig");
  auto& cam = rig.AddComponent<eng::Camera>();
  cam.m_IsMain = true;
  world.CreateObject("Sun").AddComponent<eng::DirectionalLight>();
  auto& env = world.CreateObject("Look").AddComponent<eng::Environment>();
  env.m_FogStart = 12;
  env.Apply();
  eng::Object& thing = world.CreateObject("Thing");
  auto& r = thing.AddComponent<eng::MeshRenderer>();
  r.OwnMaterial().SetFloat("_ColorCutoff", 0.5f);
  thing.AddComponent<eng::BlobShadow>();
  thing.AddComponent<eng::LineRenderer>().SetPositions({{0, 0, 0}, {1, 1, 1}});
  auto& fx = world.CreateObject("FX", &thing).AddComponent<eng::ParticleSystem>();
  // One second of simulated time in total, enough for the emitter to hold live particles when they
  // are counted.
  for (int i = 0; i < 30; ++i) world.Frame(1.f / 30);
  EXPECT_EQ(world.GetSystem<eng::RenderSystem>(), nullptr) << "nothing made a renderer";
  EXPECT_FLOAT_EQ(eng::RenderSettings::Of(world).fog.start, 12.f);
  EXPECT_GT(fx.ParticleCount(), 0u);
  EXPECT_EQ(eng::Camera::Main(world), &cam);
  // OwnMaterial is asked again here, so this also relies on it returning the instance that was
  // changed before the frames.
  EXPECT_FLOAT_EQ(r.OwnMaterial().GetFloat("_ColorCutoff"), 0.5f);
}

}  // namespace
