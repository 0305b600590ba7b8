// Offscreen frame cost of a populated view: 2,000 instanced low-poly models and 300 particles at
// 540x960, against an empty frame of the same size in the same process.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/GlContext.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace {

// The context must outlive the world, whose renderer uses it; renderer is a plain pointer to a
// system that the world owns.
struct OffscreenScene {
  std::unique_ptr<eng::GlContext> context;
  std::unique_ptr<eng::World> world;
  eng::RenderSystem* renderer = nullptr;

  // Sets things up in dependency order: GL context, world, then the renderer attached to it. On
  // failure it returns false with the world still null, and the reason comes from the context's
  // creation.
  bool Open(std::string& error) {
    eng::GlContext::Options o;
    o.mode = eng::GlContext::Mode::Offscreen;
    o.width = 540;
    o.height = 960;
    context = eng::GlContext::Create(o, error);
    if (!context) return false;
    world = std::make_unique<eng::World>(1);
    // The size must agree in three places: the context options, the render settings and the
    // renderer's offscreen screen.
    eng::RenderSettings::Of(*world).SetScreenSize({540, 960});
    renderer = &world->AddSystem<eng::RenderSystem>(*world);
    renderer->Attach();
    renderer->SetOffscreenScreen({540, 960});
    eng::Object& cam = world->CreateObject("Camera");
    // The height equals the distance back, so a pitch of 45 degrees aims the view at the origin.
    cam.GetTransform().SetPosition({0, 40, -40});
    cam.GetTransform().SetEulerAngles({45, 0, 0});
    cam.AddComponent<eng::Camera>().m_IsMain = true;
    world->CreateObject("Sun").AddComponent<eng::DirectionalLight>();
    return true;
  }
  void Populate(int models, int particles) {
    eng::ModelLibrary& lib = eng::RenderSettings::Of(*world).Models();
    // Trunk, crown and top overlap slightly, so the tree has no gaps: with centred shapes they
    // span 0 to 0.8, 0.6 to 2.2 and 2.1 to 2.7 in height.
    std::vector<eng::PrimitiveDesc> tree(3);
    tree[0].shape = eng::PrimitiveShape::Cylinder;
    tree[0].size = {0.3f, 0.8f, 0.3f};
    tree[0].placement = glm::translate(glm::mat4(1), glm::vec3(0, 0.4f, 0));
    tree[1].shape = eng::PrimitiveShape::Cone;
    tree[1].size = {1.8f, 1.6f, 1.8f};
    tree[1].placement = glm::translate(glm::mat4(1), glm::vec3(0, 1.4f, 0));
    tree[2].shape = eng::PrimitiveShape::Sphere;
    tree[2].size = glm::vec3(0.6f);
    tree[2].placement = glm::translate(glm::mat4(1), glm::vec3(0, 2.4f, 0));
    lib.AddModel("BenchTree", tree);
    const int side = 45;
    for (int i = 0; i < models; ++i) {
      eng::Object& o = world->CreateObject("Tree");
      // Integer arithmetic picks the column and row before the conversion to float. With 2,000
      // models, x runs from -26.4 to 26.4 and z from -20 to 32.8, the last of the 45 rows holding
      // 20 trees.
      o.GetTransform().SetPosition({float(i % side - side / 2) * 1.2f, 0, float(i / side) * 1.2f - 20});
      o.AddComponent<eng::MeshRenderer>().SetModelName("BenchTree");
    }
    // With a count of zero no particle system is created at all, which keeps the empty frame
    // empty.
    if (particles > 0) {
      auto& ps = world->CreateObject("Sparks").AddComponent<eng::ParticleSystem>();
      // The limit is set before Emit asks for that many particles. With no continuous emission,
      // the one burst has to last: a lifetime of 100 seconds covers 6,000 frames of 1/60.
      ps.m_MaxParticles = particles;
      ps.m_StartLifetime = 100;
      ps.m_RateOverTime = 0;
      ps.m_ShapeRadius = 10;
      ps.m_StartSpeed = 0.1f;
      ps.Emit(particles);
    }
  }
  // Goes in reverse order of Open: the renderer is detached while its world and the GL context
  // still exist, and the context goes last.
  void Close() {
    if (renderer) renderer->Detach();
    world.reset();
    context.reset();
  }
};

void RunFrames(benchmark::State& state, int models, int particles) {
  OffscreenScene scene;
  std::string error;
  if (!scene.Open(error)) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return;
  }
  scene.Populate(models, particles);
  scene.world->Frame(1.f / 60);  // uploads happen once, outside the measurement
  for (auto _ : state) {
    scene.world->Frame(1.f / 60);
    glFinish();  // the frame is not done until the GPU (here, the CPU rasteriser) is
  }
  // These figures describe the last frame drawn and must be read before Close, which destroys the
  // renderer.
  state.counters["instances"] = scene.renderer->LastStats().instances;
  state.counters["drawCalls"] = scene.renderer->LastStats().drawCalls;
  state.counters["particles"] = scene.renderer->LastStats().particles;
  scene.Close();
}

void BM_OffscreenFrame_Empty(benchmark::State& state) { RunFrames(state, 0, 0); }
void BM_OffscreenFrame_2000Models_300Particles(benchmark::State& state) { RunFrames(state, 2000, 300); }

BENCHMARK(BM_OffscreenFrame_Empty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenFrame_2000Models_300Particles)->Unit(benchmark::kMillisecond);

}  // namespace
