#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/render/GlPrograms.h"
#include "engine/render/Image.h"

namespace eng {

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class Texture;
struct LifeToken;

// Drawing laid over every camera's picture, straight onto the screen: the user interface. A world
// module that implements it is called by the renderer after the cameras, each frame.
class ScreenPass {
 public:
  virtual ~ScreenPass() = default;
  // The screen's framebuffer is bound with a viewport of `screenSize` pixels; depth test, depth
  // writes and face culling are off, blending is on (straight alpha).
  virtual void DrawScreen(glm::ivec2 screenSize) = 0;
  // Frees the pass's GL objects while the context is still current (the renderer detaches).
  virtual void ReleaseGl() = 0;
};

// Draws a world with OpenGL ES 3: at FrameStage::Render it renders every enabled camera (and each
// camera asked to render once) in order of depth, render-target cameras first so the main view can
// sample what they drew this frame, then the world's ScreenPass (the interface) over the screen. Renderers that share a mesh and a material are drawn as one
// instanced draw; objects outside the view are skipped. Only made when a GL context is current:
// headless runs never add it, and the components it draws hold no GL state.
class RenderSystem final : public WorldSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Creates the GL objects; needs the context current. RenderFrame does nothing until then.
  void Attach();
  // Frees every GL object while the context is still current; drawing stops until Attach().
  void Detach();
  bool Attached() const { return m_Attached; }
  // Draws "the screen" into a framebuffer of this size instead of the window (offscreen runs).
  void SetOffscreenScreen(glm::ivec2 size);
  // The framebuffer "the screen" is drawn into: 0 for the window itself, else the offscreen one
  // (which a window shows letterboxed).
  unsigned ScreenFramebuffer() const { return m_ScreenFbo; }

  void OnStage(FrameStage stage) override;
  // Renders all cameras now (what the Render stage does).
  void RenderFrame();
  // Reads the default framebuffer (what the screen shows after RenderFrame).
  Image ReadScreen() const;
  // Reads what a render-target camera last drew; empty when it has not drawn yet.
  Image ReadTarget(const Camera& camera) const;

  struct Stats {
    int cameras = 0;
    int drawCalls = 0;
    int instances = 0;
    int culled = 0;
    int particles = 0;
  };
  const Stats& LastStats() const { return m_Stats; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    int indexCount = 0;
    std::weak_ptr<Mesh> source;
  };
  struct GpuTexture {
    unsigned id = 0;
    std::uint64_t version = 0;
    std::weak_ptr<Texture> source;
  };
  struct GpuTarget {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::uint64_t textureId = 0;
  };
  struct MorphCache {
    std::shared_ptr<LifeToken> owner;
    std::shared_ptr<Mesh> mesh;
    std::uint64_t sourceId = 0, sourceVersion = 0;
    std::vector<float> weights;
  };
  // One sub-mesh of one renderer with its material.
  struct DrawItem {
    Mesh* mesh;
    Material* material;
    glm::mat4 model;
    float distance;
    std::uint32_t first, count;
  };

  void RenderCamera(Camera& camera);
  static void OrderOpaque(std::vector<DrawItem>& opaque);
  void BeginCamera(Camera& camera);
  // What the camera sees: opaque items grouped for instancing, transparent ones far to near.
  void CollectMeshes(Camera& camera, const glm::mat4& viewProj, std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent);
  void DrawMeshes(const std::vector<DrawItem>& items, Camera& camera, const glm::mat4& viewProj);
  void SetFrameUniforms(GlPrograms::Program& p, Camera& camera, const glm::mat4& viewProj);
  bool BindMaterial(GlPrograms::Program*& program, const Material& material, Camera& camera, const glm::mat4& viewProj);
  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  unsigned TextureFor(const std::shared_ptr<Texture>& texture);
  GpuTarget* TargetFor(Camera& camera);
  std::shared_ptr<Mesh> MorphedMesh(const MeshRenderer& renderer);
  void DrawShadows(Camera& camera, const glm::mat4& viewProj);
  void DrawLines(Camera& camera, const glm::mat4& viewProj);
  void DrawParticles(Camera& camera, const glm::mat4& viewProj);
  void Sweep();
  void WarmNextProgram();
  Image ReadFramebuffer(unsigned fbo, glm::ivec2 size) const;

  World& m_World;
  GlPrograms m_Programs;
  std::map<std::uint64_t, GpuMesh> m_Meshes;
  std::map<std::uint64_t, GpuTexture> m_Textures;
  std::map<const Camera*, GpuTarget> m_Targets;
  std::map<const MeshRenderer*, MorphCache> m_Morphs;
  std::vector<std::shared_ptr<Mesh>> m_FrameMeshes;  // keeps this frame's meshes alive while drawn
  unsigned m_InstanceBuffer = 0;
  unsigned m_QuadVao = 0, m_QuadVbo = 0, m_SpriteBuffer = 0;
  unsigned m_LineVao = 0, m_LineVbo = 0;
  unsigned m_White = 0;
  unsigned m_FogNoise = 0;  // the ground fog's cloud pattern
  const Camera* m_FogMaskCamera = nullptr;  // the view that gets the ground fog this frame
  bool m_Attached = false;
  std::size_t m_WarmedPrograms = 0;  // how many programs WarmNextProgram has built and drawn with
  unsigned m_ScreenFbo = 0, m_ScreenColor = 0, m_ScreenDepth = 0;
  Stats m_Stats;
};

}  // namespace eng
