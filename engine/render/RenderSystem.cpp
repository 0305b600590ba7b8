/*
 * Draws a world with OpenGL ES 3. On the render stage RenderFrame draws the cameras with targets,
 * then the screen cameras, then the screen pass, and ends with upkeep. For each camera the visible
 * meshes are uploaded and gathered into draw items, which go out as instanced runs: opaque ones
 * first, then shadows, transparent meshes, lines and particles. GPU copies sit in maps keyed by
 * mesh id, texture id or camera address, are made on first use and are swept once their source is
 * gone. Attach must come before drawing, and both it and Detach need the GL context to be current.
 */
#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderCatalog.h"

namespace eng {

namespace {

constexpr int kVertexFloats = 12;  // position 3, normal 3, uv 2, colour 4
constexpr int kFogMaskUnit = 0;    // then the fog's cloud pattern; material textures take the units after both

// Six planes taken from the rows of a view-projection matrix, pointing inwards. A point is inside
// when -w <= x <= w in clip space, and likewise for y and z, so row 3 plus or minus another row
// gives a value that is not negative on the inner side.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    // glm indexes by column first, so a row is collected across the four columns.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    planes[0] = row(3) + row(0);
    planes[1] = row(3) - row(0);
    planes[2] = row(3) + row(1);
    planes[3] = row(3) - row(1);
    planes[4] = row(3) + row(2);
    planes[5] = row(3) - row(2);
  }
  // The planes are not normalised, so the radius is scaled by the length of the plane's normal
  // instead: with length 2 and radius 3 the limit is -6. A sphere is dropped when it lies wholly
  // behind one plane; one near a corner may pass although it is outside, which costs a draw but
  // loses nothing visible.
  bool Sees(const glm::vec3& c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r * glm::length(glm::vec3(p))) return false;
    return true;
  }
};

// A material without a shader counts as opaque; BindMaterial later draws it with its magenta
// placeholder.
bool IsTransparent(const Material& m) { return m.Shader() && m.Shader()->transparent; }

// Materials that draw alike: the same shader, values, textures and texture offset. Renderers that
// took their own instance of a material (to animate it) mostly end up alike again, and each
// separate draw costs a software rasteriser its own set-up and vertex pass.
bool SameLook(const Material& a, const Material& b) {
  if (&a == &b) return true;
  if (a.Shader() != b.Shader() || a.MainTextureOffset() != b.MainTextureOffset() || a.Values().size() != b.Values().size())
    return false;
  // The sizes were found equal above, so the second range is not overrun. Textures compare by
  // pointer: two textures with the same pixels still count as different.
  return std::equal(a.Values().begin(), a.Values().end(), b.Values().begin(), [](const auto& x, const auto& y) {
    return x.first == y.first && x.second.value == y.second.value && x.second.texture == y.second.texture;
  });
}

// Materials that SameLook calls equal must hash alike, so nothing may be mixed in here that
// SameLook ignores. The texture offset is left out, which merely puts materials differing in it
// into one bucket, where SameLook separates them.
std::size_t LookHash(const Material& m) {
  std::size_t h = std::hash<const void*>()(m.Shader());
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  for (const auto& [name, v] : m.Values()) {
    mix(std::hash<std::string>()(name));
    for (int k = 0; k < 4; ++k) mix(std::hash<float>()(v.value[k]));
    mix(std::hash<const void*>()(v.texture.get()));
  }
  return h;
}

// Points every item at the first material of its look, so alike materials share instanced runs.
template <class Item>
void ShareAlikeMaterials(std::vector<Item>& items) {
  // The first map buckets the distinct looks by hash, and the second remembers the choice for each
  // material, so a material is hashed once however many items use it. If A and B look alike and C
  // does not, items A, B, C, B become A, A, C, A.
  std::unordered_map<std::size_t, std::vector<Material*>> looks;
  std::unordered_map<const Material*, Material*> chosen;
  for (Item& item : items) {
    auto [it, added] = chosen.try_emplace(item.material, item.material);
    if (added) {
      std::vector<Material*>& same = looks[LookHash(*item.material)];
      auto alike = std::find_if(same.begin(), same.end(), [&](const Material* m) { return SameLook(*m, *item.material); });
      if (alike != same.end()) it->second = *alike;
      else same.push_back(item.material);
    }
    item.material = it->second;
  }
}

// Soft cloud noise that tiles: two octaves of smoothly blended lattice values, in every channel.
constexpr int kFogNoiseSize = 64;
std::vector<unsigned char> FogNoisePixels() {
  // Wraps the coordinates into one period before hashing, so the far edge reads the same values as
  // the near edge and the texture tiles. Adding the period handles negatives: -1 with period 4
  // becomes 3. The arithmetic is unsigned because its overflow is well defined, and the result
  // lies in 0..1.
  auto lattice = [](int x, int y, int period) {
    unsigned h = unsigned((x % period + period) % period) * 374761393u + unsigned((y % period + period) % period) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.f;
  };
  auto octave = [&](float x, float y, int period) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    // Smoothstep flattens the blend at the lattice points, so no creases show between cells: 0.25
    // becomes 0.0625 * 2.5 = 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = lattice(ix, iy, period), b = lattice(ix + 1, iy, period);
    const float c = lattice(ix, iy + 1, period), d = lattice(ix + 1, iy + 1, period);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
  };
  std::vector<unsigned char> px(std::size_t(kFogNoiseSize) * kFogNoiseSize * 4);
  for (int y = 0; y < kFogNoiseSize; ++y)
    for (int x = 0; x < kFogNoiseSize; ++x) {
      const float u = float(x) / kFogNoiseSize, v = float(y) / kFogNoiseSize;
      // The factor on each coordinate equals the period passed with it, so the texture spans
      // exactly one period; changing one without the other leaves a seam. The weights add up to 1,
      // which keeps the sum in 0..1.
      const float n = 0.65f * octave(u * 4, v * 4, 4) + 0.35f * octave(u * 8, v * 8, 8);
      const auto value = static_cast<unsigned char>(std::clamp(n, 0.f, 1.f) * 255);
      for (int k = 0; k < 4; ++k) px[(std::size_t(y) * kFogNoiseSize + x) * 4 + std::size_t(k)] = value;
    }
  return px;
}

}  // namespace

RenderSystem::RenderSystem(World& world) : m_World(world) {}

RenderSystem::~RenderSystem() { Detach(); }

// A second call does nothing. The instance buffer must exist before the first Upload, because each
// mesh's vertex array records it.
void RenderSystem::Attach() {
  if (m_Attached) return;
  m_Attached = true;
  glGenBuffers(1, &m_InstanceBuffer);
  glGenBuffers(1, &m_SpriteBuffer);
  // Two triangles, six corners, for a unit quad centred on the origin; DrawShadows and
  // DrawParticles draw it with a vertex count of 6.
  const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &m_QuadVao);
  glGenBuffers(1, &m_QuadVbo);
  glBindVertexArray(m_QuadVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_QuadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // A vertex array remembers the buffer bound when the pointer is set, so the sprite buffer has to
  // be bound here. Later draws only refill that buffer.
  glBindBuffer(GL_ARRAY_BUFFER, m_SpriteBuffer);
  for (GLuint a = 1; a <= 2; ++a) {
    glEnableVertexAttribArray(a);
    // An instance is 8 floats: attribute 1 takes the first four (position and size), attribute 2
    // the colour, starting at byte 16. The divisor of 1 advances them once per instance instead of
    // once per vertex.
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>((a - 1) * 4 * sizeof(float)));
    glVertexAttribDivisor(a, 1);
  }
  glGenVertexArrays(1, &m_LineVao);
  glGenBuffers(1, &m_LineVbo);
  glBindVertexArray(m_LineVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_LineVbo);
  glEnableVertexAttribArray(0);
  // A line vertex is 7 floats, 28 bytes: position first, then colour at byte 12. The put helper in
  // DrawLines writes the same layout.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  // One white texel, bound wherever a texture is missing. The filter must be set: GL's default
  // minifying filter wants mipmaps, and without them the texture would be incomplete.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &m_White);
  glBindTexture(GL_TEXTURE_2D, m_White);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  const std::vector<unsigned char> noise = FogNoisePixels();
  glGenTextures(1, &m_FogNoise);
  glBindTexture(GL_TEXTURE_2D, m_FogNoise);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kFogNoiseSize, kFogNoiseSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, noise.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// Sends everything meant for the screen into a framebuffer of its own; until then m_ScreenFbo is
// 0, the default framebuffer. Another call gives the same buffers new storage. The viewports and
// ReadScreen take their size from RenderSettings, so the two sizes have to agree.
void RenderSystem::SetOffscreenScreen(glm::ivec2 size) {
  if (!m_Attached) return;
  if (!m_ScreenFbo) {
    glGenFramebuffers(1, &m_ScreenFbo);
    glGenRenderbuffers(1, &m_ScreenColor);
    glGenRenderbuffers(1, &m_ScreenDepth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, m_ScreenColor);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, m_ScreenDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, m_ScreenFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ScreenColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_ScreenDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("Renderer: the offscreen screen is not usable");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The destructor calls this too, and the flag turns a repeated call into nothing. The world must
// still exist at that point, as it is asked for its screen pass.
void RenderSystem::Detach() {
  if (!m_Attached) return;
  m_Attached = false;
  if (ScreenPass* pass = m_World.GetSystem<ScreenPass>()) pass->ReleaseGl();
  if (m_ScreenFbo) {
    glDeleteFramebuffers(1, &m_ScreenFbo);
    glDeleteRenderbuffers(1, &m_ScreenColor);
    glDeleteRenderbuffers(1, &m_ScreenDepth);
    // Zeroed names let a later SetOffscreenScreen create the objects afresh.
    m_ScreenFbo = m_ScreenColor = m_ScreenDepth = 0;
  }
  for (auto& [id, m] : m_Meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : m_Textures) glDeleteTextures(1, &t.id);
  for (auto& [c, t] : m_Targets) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  glDeleteBuffers(1, &m_InstanceBuffer);
  glDeleteBuffers(1, &m_SpriteBuffer);
  glDeleteBuffers(1, &m_QuadVbo);
  glDeleteBuffers(1, &m_LineVbo);
  glDeleteVertexArrays(1, &m_QuadVao);
  glDeleteVertexArrays(1, &m_LineVao);
  glDeleteTextures(1, &m_White);
  glDeleteTextures(1, &m_FogNoise);
  m_FogNoise = 0;
  m_Meshes.clear();
  m_Textures.clear();
  m_Targets.clear();
  m_Morphs.clear();
  m_Programs.Clear();
  // The programs are gone, so warming starts over after another Attach.
  m_WarmedPrograms = 0;
}

void RenderSystem::OnStage(FrameStage stage) {
  if (stage == FrameStage::Render) RenderFrame();
}

// The statistics are reset even when nothing is attached, so they do not show an older frame.
void RenderSystem::RenderFrame() {
  m_Stats = {};
  if (!m_Attached) return;
  std::vector<Camera*> cameras;
  // Inactive cameras have to be in the list, because one that is switched off still draws when a
  // render was requested.
  for (Camera* c : m_World.FindAll<Camera>(true))
    if (c->IsActiveAndEnabled() || c->RenderRequested()) cameras.push_back(c);
  // Cameras drawing into targets first: the screen cameras may sample what they drew.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
    // Within each group a lower m_Depth draws first, so a higher one lands on top; the stable sort
    // keeps equal depths in the order found.
    if (bool(a->Target()) != bool(b->Target())) return bool(a->Target());
    return a->m_Depth < b->m_Depth;
  });
  // The ground fog mask applies to the main view only.
  const FogMask& mask = RenderSettings::Of(m_World).fogMask;
  Camera* main = Camera::Main(m_World);
  // Null means that no camera gets the mask; SetFrameUniforms compares its camera with this
  // pointer.
  m_FogMaskCamera = mask.enabled && mask.texture && main && !main->Target() ? main : nullptr;
  bool screenDrawn = false;
  for (Camera* c : cameras) {
    RenderCamera(*c);
    // Cleared after drawing, so one request gives one frame.
    c->ClearRenderRequest();
    screenDrawn = screenDrawn || !c->Target();
    ++m_Stats.cameras;
  }
  if (!screenDrawn) {
    // Nothing looks at the screen: show the sky colour rather than whatever was there.
    RenderSettings& s = RenderSettings::Of(m_World);
    glBindFramebuffer(GL_FRAMEBUFFER, m_ScreenFbo);
    glViewport(0, 0, s.ScreenSize().x, s.ScreenSize().y);
    glClearColor(s.fog.color.x, s.fog.color.y, s.fog.color.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The pass draws last, over the finished scene, so depth testing, depth writes and culling are
  // off and blending is on.
  if (ScreenPass* pass = m_World.GetSystem<ScreenPass>()) {
    const glm::ivec2 size = RenderSettings::Of(m_World).ScreenSize();
    glBindFramebuffer(GL_FRAMEBUFFER, m_ScreenFbo);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    pass->DrawScreen(size);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // Draw items hold plain pointers; this list kept their meshes alive until the last camera was
  // done.
  m_FrameMeshes.clear();
  if (m_World.GetTime().FrameCount() % 120 == 0) Sweep();
  WarmNextProgram();
}

void RenderSystem::WarmNextProgram() {
  // Building a program and the rasteriser's first draw with it take tens of milliseconds. One a
  // frame from the first frame on (the boot and loading screens), the planet's first frame then
  // finds them ready. The draws are of a point at the eye, which covers no pixel, in the states
  // the meshes are drawn in: opaque and depth-tested, then blended over the opaque scene.
  const std::vector<std::string_view> names = GlPrograms::Names();
  if (m_WarmedPrograms >= names.size()) return;
  // The index moves on before the result is known, so a program that fails to build is not tried
  // again every frame.
  GlPrograms::Program* p = m_Programs.Get(names[m_WarmedPrograms++]);
  if (!p) return;
  glBindFramebuffer(GL_FRAMEBUFFER, m_ScreenFbo);
  glUseProgram(p->id);
  // Gives units 0 to 5 a complete texture, with the noise on the unit where SetFrameUniforms also
  // puts it.
  for (int unit = 0; unit < 6; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, unit == kFogMaskUnit + 1 ? m_FogNoise : m_White);
  }
  glActiveTexture(GL_TEXTURE0);
  // No arrays: every attribute is its constant default, and nothing is read from a buffer.
  GLuint empty = 0;
  glGenVertexArrays(1, &empty);
  glBindVertexArray(empty);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &empty);
}

// Frees the GPU copies of things that no longer exist. Mesh and texture entries refer to their
// source without owning it, so an expired source means that its last owner has let go.
void RenderSystem::Sweep() {
  for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
    if (it->second.source.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = m_Meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = m_Textures.begin(); it != m_Textures.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = m_Textures.erase(it);
    } else {
      ++it;
    }
  }
  // The key is a renderer's address, which may already be gone, so it is not dereferenced; the
  // owner token tells whether the renderer still lives.
  std::erase_if(m_Morphs, [](const auto& kv) { return !kv.second.owner || !kv.second.owner->alive; });
  // Inactive cameras count as alive, so a switched-off camera keeps its target and ReadTarget can
  // still read it. Only addresses are compared, since a key may point to a destroyed camera.
  std::vector<const Camera*> alive;
  for (Camera* c : m_World.FindAll<Camera>(true)) alive.push_back(c);
  for (auto it = m_Targets.begin(); it != m_Targets.end();) {
    if (std::find(alive.begin(), alive.end(), it->first) == alive.end()) {
      glDeleteFramebuffers(1, &it->second.fbo);
      glDeleteTextures(1, &it->second.color);
      glDeleteRenderbuffers(1, &it->second.depth);
      it = m_Targets.erase(it);
    } else {
      ++it;
    }
  }
}

// Makes the GPU objects for a mesh on first use and refills them when its version has changed; an
// unchanged mesh returns at once. The attribute layout is recorded a single time, because
// refilling keeps the same buffer names.
RenderSystem::GpuMesh* RenderSystem::Upload(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& g = m_Meshes[mesh->Id()];
  if (g.vao && g.version == mesh->Version()) return &g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const GLsizei stride = kVertexFloats * sizeof(float);
    // Position, normal, uv and colour start at floats 0, 3, 6 and 8. The sizes must add up to
    // kVertexFloats and follow the order in which the values are written below.
    const int sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
      offset += sizes[a];
    }
    // A mat4 attribute takes four locations, so the instance matrix fills 4 to 7, one column of 16
    // bytes each. Every mesh's vertex array points at the one shared instance buffer, which
    // DrawMeshes refills before each draw.
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    for (GLuint a = 4; a < 8; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float), reinterpret_cast<void*>((a - 4) * 4 * sizeof(float)));
      glVertexAttribDivisor(a, 1);
    }
    // The index buffer binding belongs to the vertex array, so it is made while that array is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBindVertexArray(0);
  }
  g.source = mesh;
  g.version = mesh->Version();
  const std::size_t n = mesh->VertexCount();
  std::vector<float> data(n * kVertexFloats);
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &data[i * kVertexFloats];
    glm::vec3 p = mesh->Positions()[i];
    // A mesh may lack normals, uvs or colours, or have fewer than positions; the gaps get an
    // upward normal, uv zero and white.
    glm::vec3 nm = i < mesh->Normals().size() ? mesh->Normals()[i] : glm::vec3(0, 1, 0);
    glm::vec2 uv = i < mesh->UVs().size() ? mesh->UVs()[i] : glm::vec2(0);
    glm::vec4 c = i < mesh->Colors().size() ? mesh->Colors()[i] : glm::vec4(1);
    const float vals[kVertexFloats] = {p.x, p.y, p.z, nm.x, nm.y, nm.z, uv.x, uv.y, c.x, c.y, c.z, c.w};
    std::copy(vals, vals + kVertexFloats, v);
  }
  // Binding the vertex array brings back its index buffer, so the index upload below reaches this
  // mesh. The array buffer is not restored that way and is bound by hand.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->Indices().size() * sizeof(std::uint32_t)), mesh->Indices().data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.indexCount = static_cast<int>(mesh->Indices().size());
  return &g;
}

// No texture gives white, and a texture that belongs to a camera's target gives what that camera
// drew, without an upload. Anything else is uploaded when new or changed. An upload binds on the
// active unit, so callers select their unit first, as BindMaterial does.
unsigned RenderSystem::TextureFor(const std::shared_ptr<Texture>& texture) {
  if (!texture) return m_White;
  for (const auto& [cam, t] : m_Targets)
    if (t.textureId == texture->Id()) return t.color;
  GpuTexture& g = m_Textures[texture->Id()];
  if (g.id && g.version == texture->Version()) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  g.source = texture;
  g.version = texture->Version();
  glBindTexture(GL_TEXTURE_2D, g.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->Pixels().data());
  // The minifying filter below reads mipmaps, so they are rebuilt with every upload.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return g.id;
}

// The camera must have a target. Its GPU buffers are reused while size and texture id match;
// otherwise they get new storage under the same names. The stored texture id is what lets
// TextureFor find the picture.
RenderSystem::GpuTarget* RenderSystem::TargetFor(Camera& camera) {
  const RenderTargetPtr& rt = camera.Target();
  GpuTarget& t = m_Targets[&camera];
  if (t.fbo && t.width == rt->Width() && t.height == rt->Height() && t.textureId == rt->Texture()->Id()) return &t;
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
  }
  t.width = rt->Width();
  t.height = rt->Height();
  t.textureId = rt->Texture()->Id();
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // This texture has no mipmaps, so the filter must not ask for them. Clamping keeps opposite
  // edges from bleeding into each other.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("Renderer: render target '" + rt->Name() + "' is not usable on this GPU");
  return &t;
}

// Keeps one morphed copy per renderer and rebuilds it when the source mesh, its version or the
// weights change. The token is compared as well, because a new renderer can be given the address
// of a destroyed one. Each copy is a mesh of its own, so morphed renderers are not instanced
// together.
std::shared_ptr<Mesh> RenderSystem::MorphedMesh(const MeshRenderer& r) {
  const MeshPtr& src = r.GetMesh();
  MorphCache& c = m_Morphs[&r];
  if (c.mesh && c.owner == r.Token() && c.sourceId == src->Id() && c.sourceVersion == src->Version() && c.weights == r.MorphWeights())
    return c.mesh;
  c.owner = r.Token();
  c.sourceId = src->Id();
  c.sourceVersion = src->Version();
  c.weights = r.MorphWeights();
  if (!c.mesh) c.mesh = std::make_shared<Mesh>(src->Name() + " (Morphed)");
  const std::vector<glm::vec3> pos = src->MorphedPositions(c.weights);
  c.mesh->SetPositions(pos);
  // Only the positions are morphed; normals come from the source, so the shading keeps following
  // the unmorphed shape.
  c.mesh->SetNormals(src->Normals());
  c.mesh->SetUVs(src->UVs());
  c.mesh->SetColors(src->Colors());
  c.mesh->SetIndices(src->Indices());
  c.mesh->SetSubMeshes(src->SubMeshes());
  return c.mesh;
}

// The program must already be in use, since glUniform writes to the current one. Uniform values
// belong to a program, so they are set again for each program that draws.
void RenderSystem::SetFrameUniforms(GlPrograms::Program& p, Camera& camera, const glm::mat4& viewProj) {
  RenderSettings& s = RenderSettings::Of(m_World);
  // These values light the scene when no directional light is active; otherwise the first active
  // one found replaces them and the rest are ignored.
  glm::vec3 lightDir = glm::normalize(glm::vec3(0.35f, -1.f, 0.45f));
  glm::vec3 lightColor(0.55f, 0.53f, 0.48f);
  float wrap = 0.5f;
  for (DirectionalLight* l : m_World.FindAll<DirectionalLight>(false))
    if (l->IsActiveAndEnabled()) {
      lightDir = glm::normalize(l->Direction());
      lightColor = glm::vec3(l->m_Color) * l->m_Intensity;
      wrap = l->m_Softness;
      break;
    }
  glm::vec3 camPos = camera.GetTransform().Position();
  glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(p.Uniform("uCameraPos"), 1, glm::value_ptr(camPos));
  glUniform3fv(p.Uniform("uLightDir"), 1, glm::value_ptr(lightDir));
  glUniform3fv(p.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
  glUniform1f(p.Uniform("uLightWrap"), wrap);
  glUniform3fv(p.Uniform("uAmbientSky"), 1, glm::value_ptr(s.ambientSky));
  glUniform3fv(p.Uniform("uAmbientGround"), 1, glm::value_ptr(s.ambientGround));
  glUniform4fv(p.Uniform("uFogColor"), 1, glm::value_ptr(s.fog.color));
  glUniform3f(p.Uniform("uFog"), s.fog.start, s.fog.end, s.fog.enabled ? 1.f : 0.f);
  glUniform1f(p.Uniform("uTime"), static_cast<float>(m_World.GetTime().UnscaledNow()));
  const FogMask& mask = s.fogMask;
  const bool masked = m_FogMaskCamera == &camera;
  glActiveTexture(GL_TEXTURE0 + kFogMaskUnit);
  // Cameras without the mask still get a texture on this unit, together with a zero in the first
  // component of uFogMask.
  glBindTexture(GL_TEXTURE_2D, masked ? TextureFor(mask.texture) : m_White);
  glUniform1i(p.Uniform("uFogMaskTex"), kFogMaskUnit);
  glActiveTexture(GL_TEXTURE0 + kFogMaskUnit + 1);
  glBindTexture(GL_TEXTURE_2D, m_FogNoise);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(p.Uniform("uFogNoiseTex"), kFogMaskUnit + 1);
  glUniformMatrix4fv(p.Uniform("uFogMaskViewProj"), 1, GL_FALSE, glm::value_ptr(mask.viewProj));
  glUniform4fv(p.Uniform("uFogMaskColor"), 1, glm::value_ptr(mask.color));
  glUniform3f(p.Uniform("uFogMask"), masked ? 1.f : 0.f, std::clamp(mask.density, 0.f, 1.f), mask.height);
  glm::mat4 view = camera.ViewMatrix();
  // The rows of a view matrix's rotation are the camera's axes in world space. With glm's
  // column-first indexing, row 0 is [0][0], [1][0], [2][0]; an unrotated camera gives right (1, 0,
  // 0) and up (0, 1, 0).
  glm::vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
  glUniform3fv(p.Uniform("uCamRight"), 1, glm::value_ptr(right));
  glUniform3fv(p.Uniform("uCamUp"), 1, glm::value_ptr(up));
}

// Puts a material's program in use and loads its values. On false there is no program to draw with
// and the caller must skip the draw.
bool RenderSystem::BindMaterial(GlPrograms::Program*& program, const Material& m, Camera& camera, const glm::mat4& viewProj) {
  const ShaderInfo* info = m.Shader();
  // Built once and used for a material without a shader, so such a mesh shows up in magenta.
  static const Material placeholder = [] {
    Material p("Unlit", "Placeholder");
    p.SetColor(glm::vec4(1, 0, 1, 1));
    return p;
  }();
  const Material& mat = info ? m : placeholder;
  info = mat.Shader();
  program = m_Programs.Get(info->name);
  if (!program) return false;
  glUseProgram(program->id);
  SetFrameUniforms(*program, camera, viewProj);
  // GL_MAX ignores the blend factors and stays set until changed, which is why RenderCamera goes
  // back to adding after the transparent meshes.
  if (info->transparent) glBlendEquation(info->blend == BlendMode::Max ? GL_MAX : GL_FUNC_ADD);
  // Material textures follow the two fog units in the order of the shader's parameters: the first
  // gets unit 2, the second unit 3.
  int unit = kFogMaskUnit + 2;
  for (const ShaderParam& param : info->params) {
    auto it = mat.Values().find(param.name);
    // A parameter the material does not set is written with the shader's default; left alone, it
    // would keep the value of the last material drawn with this program.
    glm::vec4 v = it != mat.Values().end() ? it->second.value : param.defaultValue;
    int loc = program->Uniform(param.name);
    switch (param.kind) {
      case ParamKind::Float: glUniform1f(loc, v.x); break;
      case ParamKind::Color:
      case ParamKind::Vector: glUniform4fv(loc, 1, glm::value_ptr(v)); break;
      case ParamKind::Texture: {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, TextureFor(it != mat.Values().end() ? it->second.texture : nullptr));
        glUniform1i(loc, unit);
        ++unit;
        break;
      }
    }
  }
  glActiveTexture(GL_TEXTURE0);
  auto mainTex = mat.Values().find("_MainTex");
  glUniform1f(program->Uniform("uMainTexOn"), mainTex != mat.Values().end() && mainTex->second.texture ? 1.f : 0.f);
  glUniform2fv(program->Uniform("uMainOffset"), 1, glm::value_ptr(mat.MainTextureOffset()));
  glUniform1f(program->Uniform("uWave"), info->name == "Water" ? 1.f : 0.f);
  return true;
}

void RenderSystem::BeginCamera(Camera& camera) {
  glm::ivec2 size = camera.PixelSize();
  glBindFramebuffer(GL_FRAMEBUFFER, camera.Target() ? TargetFor(camera)->fbo : m_ScreenFbo);
  glViewport(0, 0, size.x, size.y);
  // glClear leaves the depth buffer untouched while depth writes are off, so they are switched on
  // before clearing.
  glDepthMask(GL_TRUE);
  switch (camera.GetClearMode()) {
    case Camera::ClearMode::Color: {
      RenderSettings& s = RenderSettings::Of(m_World);
      // The fog colour serves as background on the screen only; a camera with a target keeps its
      // own colour and alpha.
      glm::vec4 bg = camera.m_FogAsBackground && !camera.Target() ? s.fog.color : camera.m_BackgroundColor;
      glClearColor(bg.x, bg.y, bg.z, bg.w);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case Camera::ClearMode::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case Camera::ClearMode::None: break;
  }
}

// Tests each renderer against the camera, uploads the meshes that may be seen and makes one draw
// item per usable sub-mesh. On return both lists are in drawing order.
void RenderSystem::CollectMeshes(Camera& camera, const glm::mat4& viewProj, std::vector<DrawItem>& opaque,
                                 std::vector<DrawItem>& transparent) {
  const Frustum frustum(viewProj);
  const glm::vec3 camPos = camera.GetTransform().Position();
  for (MeshRenderer* r : m_World.FindAll<MeshRenderer>(false)) {
    if (!r->IsActiveAndEnabled() || !camera.Draws(r->GetObject().Layer())) continue;
    MeshPtr mesh = r->GetMesh();
    if (!mesh || mesh->Indices().empty() || !mesh->IsConsistent()) continue;
    // Swapped in before the bounds are read, so culling and upload both work on the morphed shape.
    if (r->HasMorphWeights() && mesh->MorphTargetCount() > 0) mesh = MorphedMesh(*r);
    const glm::mat4& model = r->GetTransform().LocalToWorld();
    // The bounding sphere sits at the middle of the box, with half its diagonal as radius,
    // enlarged by the greatest axis scale. A 2 by 2 by 2 box scaled by (1, 3, 1) gets 1.732 * 3 =
    // 5.196, which covers the mesh however it is turned.
    glm::vec3 centre = glm::vec3(model * glm::vec4((mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f, 1));
    float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
    if (!frustum.Sees(centre, glm::length(mesh->BoundsMax() - mesh->BoundsMin()) * 0.5f * scale)) {
      ++m_Stats.culled;
      continue;
    }
    Upload(mesh);
    // Items point at the mesh without owning it, so a reference is kept until the frame ends.
    m_FrameMeshes.push_back(mesh);
    const auto subs = mesh->SubMeshes();
    // One item per sub-mesh that has a material slot; slots beyond the sub-meshes draw nothing.
    for (std::size_t slot = 0; slot < subs.size() && slot < r->MaterialCount(); ++slot) {
      Material* mat = r->SharedMaterials()[slot].get();
      if (!mat || subs[slot].count == 0) continue;
      DrawItem item{mesh.get(), mat, model, glm::length(centre - camPos), subs[slot].first, subs[slot].count};
      (IsTransparent(*mat) ? transparent : opaque).push_back(item);
    }
  }
  // Sharing must come before ordering, which groups by material pointer. The transparent list is
  // left as it is, since its order is set by distance alone.
  ShareAlikeMaterials(opaque);
  OrderOpaque(opaque);
  // Blending needs far to near. The distance is taken to the mesh's centre, so sub-meshes of one
  // renderer have equal distances.
  std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

// Groups alike items first and then orders the groups by their nearest member. Items A at 5, B at
// 3 and A at 1 become A1, A5, B3: the run of A starts at 1 and goes ahead of B, though one of its
// instances lies behind B.
void RenderSystem::OrderOpaque(std::vector<DrawItem>& opaque) {
  // Items sharing material, mesh and range draw as one instanced run, nearest instance first...
  auto sameRun = [](const DrawItem& a, const DrawItem& b) { return a.material == b.material && a.mesh == b.mesh && a.first == b.first; };
  // Comparing pointers serves only to bring equal ones together; which material comes first does
  // not matter, because the runs are sorted again below.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.first != b.first) return a.first < b.first;
    return a.distance < b.distance;
  });
  // ...and the runs near to far, so the depth test rejects hidden fragments before they are shaded.
  struct Run {
    std::size_t begin, end;
    float distance;
  };
  std::vector<Run> runs;
  for (std::size_t i = 0; i < opaque.size();) {
    std::size_t j = i + 1;
    while (j < opaque.size() && sameRun(opaque[j], opaque[i])) ++j;
    // The run is sorted by distance, so its first item gives the nearest one.
    runs.push_back({i, j, opaque[i].distance});
    i = j;
  }
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.distance < b.distance; });
  std::vector<DrawItem> ordered;
  ordered.reserve(opaque.size());
  for (const Run& r : runs) ordered.insert(ordered.end(), opaque.begin() + std::ptrdiff_t(r.begin), opaque.begin() + std::ptrdiff_t(r.end));
  opaque.swap(ordered);
}

// Every mesh in the list must have been uploaded. Only neighbours are merged, so the order of the
// list is kept: opaque items arrive grouped, while transparent ones merge where depth order
// happens to put equal ones side by side.
void RenderSystem::DrawMeshes(const std::vector<DrawItem>& list, Camera& camera, const glm::mat4& viewProj) {
  const Material* bound = nullptr;
  GlPrograms::Program* program = nullptr;
  std::vector<glm::mat4> matrices;
  for (std::size_t i = 0; i < list.size();) {
    // A run of items with the same material, mesh and range is one instanced draw.
    std::size_t j = i + 1;
    while (j < list.size() && list[j].material == list[i].material && list[j].mesh == list[i].mesh && list[j].first == list[i].first) ++j;
    if (list[i].material != bound) {
      bound = list[i].material;
      // Without a program the runs of this material are passed over until the next material is
      // bound.
      if (!BindMaterial(program, *bound, camera, viewProj)) program = nullptr;
    }
    if (program) {
      matrices.clear();
      for (std::size_t k = i; k < j; ++k) matrices.push_back(list[k].model);
      const Mesh& mesh = *list[i].mesh;
      glUniform2f(program->Uniform("uBoundsY"), mesh.BoundsMin().y, mesh.BoundsMax().y);
      glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
      // Replacing the whole store lets the driver hand out fresh memory instead of waiting for an
      // earlier draw that still reads the old one.
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(matrices.size() * sizeof(glm::mat4)), matrices.data(), GL_STREAM_DRAW);
      glBindVertexArray(m_Meshes[mesh.Id()].vao);
      // The offset into the index buffer is in bytes: a sub-mesh starting at index 36 starts at
      // byte 144.
      glDrawElementsInstanced(GL_TRIANGLES, GLsizei(list[i].count), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(std::size_t(list[i].first) * sizeof(std::uint32_t)), GLsizei(matrices.size()));
      glBindVertexArray(0);
      ++m_Stats.drawCalls;
      m_Stats.instances += static_cast<int>(matrices.size());
    }
    i = j;
  }
}

// Draws one camera's view from clearing to particles. The GL state is set anew here, because the
// screen pass, warming and the previous camera leave it changed.
void RenderSystem::RenderCamera(Camera& camera) {
  BeginCamera(camera);
  const glm::mat4 viewProj = camera.ViewProjection();
  std::vector<DrawItem> opaque, transparent;
  CollectMeshes(camera, viewProj, opaque, transparent);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our faces wind clockwise as seen from the front in a left-handed world.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  // Near to far, so the depth test rejects what is hidden before it is shaded. The ground is built
  // as the one surface seen from above, so a pass that only fills the depth buffer first would cost
  // more (every triangle set up twice) than the little overdraw it saves.
  DrawMeshes(opaque, camera, viewProj);

  // Then everything see-through, over the opaque scene, without writing depth.
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 =
  // 0.75, where the colour factors would give 0.5. This matters for targets whose alpha is read
  // later.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Shadows lie on the ground, so they come before the other see-through things, which then blend
  // over them.
  DrawShadows(camera, viewProj);
  glDisable(GL_CULL_FACE);
  DrawMeshes(transparent, camera, viewProj);
  // The last transparent material may have left GL_MAX set; lines and particles are meant to blend
  // normally.
  glBlendEquation(GL_FUNC_ADD);
  DrawLines(camera, viewProj);
  DrawParticles(camera, viewProj);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Gathers the visible blob shadows into one instanced draw of the shared quad, in the 8-float
// layout set up by Attach: centre and radius, then a dark blue with the opacity as alpha.
void RenderSystem::DrawShadows(Camera& camera, const glm::mat4& viewProj) {
  std::vector<float> data;
  for (BlobShadow* b : m_World.FindAll<BlobShadow>(false)) {
    if (!b->IsActiveAndEnabled() || !camera.Draws(b->GetObject().Layer())) continue;
    float opacity = b->CurrentOpacity();
    if (opacity <= 0.001f) continue;
    glm::vec3 p = b->GetTransform().Position();
    // The shadow takes x and z from the object but its height from the ground, raised by 0.03 so
    // that it does not flicker against a surface at the same depth.
    const float v[8] = {p.x, b->m_GroundHeight + 0.03f, p.z, b->CurrentRadius(), 0.08f, 0.1f, 0.18f, opacity};
    data.insert(data.end(), v, v + 8);
  }
  if (data.empty()) return;
  GlPrograms::Program* p = m_Programs.Get("Shadow");
  if (!p) return;
  glUseProgram(p->id);
  SetFrameUniforms(*p, camera, viewProj);
  glBindBuffer(GL_ARRAY_BUFFER, m_SpriteBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  glBindVertexArray(m_QuadVao);
  glDisable(GL_CULL_FACE);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(data.size() / 8));
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
  ++m_Stats.drawCalls;
}

// Turns each line into a flat ribbon facing the camera and draws the ribbons of all visible lines
// in one call. Culling is already off at this point, so the winding of the triangles does not
// matter.
void RenderSystem::DrawLines(Camera& camera, const glm::mat4& viewProj) {
  std::vector<float> data;
  const glm::vec3 camPos = camera.GetTransform().Position();
  for (LineRenderer* l : m_World.FindAll<LineRenderer>(false)) {
    if (!l->IsActiveAndEnabled() || !camera.Draws(l->GetObject().Layer())) continue;
    std::vector<glm::vec3> pts = l->WorldPositions();
    // A loop is closed by repeating its first point, which takes at least three points to enclose
    // anything.
    if (l->m_Loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) continue;
    const float half = std::max(0.f, l->m_Width) * 0.5f;
    std::vector<glm::vec3> left, right;
    glm::vec3 side(1, 0, 0);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      // The direction runs from the previous point to the next, so corners are shared smoothly:
      // for (0,0,0), (1,0,0), (1,1,0) the middle one is (1,1,0). The indices are clamped at the
      // ends, where a single segment decides.
      glm::vec3 t = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
      // The cross product is perpendicular to both the line and the ray from the camera, which
      // turns the ribbon's flat side to the viewer. It vanishes when the line points straight at
      // the camera, and then the last side is kept too.
      glm::vec3 s = glm::cross(t, pts[i] - camPos);
      if (glm::length(s) > 1e-6f) side = glm::normalize(s);  // keep the last side on a zero-length step
      left.push_back(pts[i] - side * half);
      right.push_back(pts[i] + side * half);
    }
    const glm::vec4& c = l->m_Color;
    auto put = [&](const glm::vec3& p) {
      const float v[7] = {p.x, p.y, p.z, c.x, c.y, c.z, c.w};
      data.insert(data.end(), v, v + 7);
    };
    // Each segment is two triangles, so a line of n points adds (n - 1) * 6 vertices.
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      put(left[i]);
      put(right[i]);
      put(right[i + 1]);
      put(left[i]);
      put(right[i + 1]);
      put(left[i + 1]);
    }
  }
  if (data.empty()) return;
  GlPrograms::Program* p = m_Programs.Get("Line");
  if (!p) return;
  glUseProgram(p->id);
  SetFrameUniforms(*p, camera, viewProj);
  // The vertices carry the colours, so the uniform is set to white.
  glUniform4f(p->Uniform("_Color"), 1, 1, 1, 1);
  glBindVertexArray(m_LineVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_LineVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(data.size() / 7));
  glBindVertexArray(0);
  ++m_Stats.drawCalls;
}

// Collects the sprites of every visible system into one list and draws them in a single call.
void RenderSystem::DrawParticles(Camera& camera, const glm::mat4& viewProj) {
  std::vector<ParticleSystem::Sprite> sprites;
  for (ParticleSystem* ps : m_World.FindAll<ParticleSystem>(false))
    if (ps->IsActiveAndEnabled() && camera.Draws(ps->GetObject().Layer())) ps->CollectSprites(sprites);
  if (sprites.empty()) return;
  const glm::vec3 camPos = camera.GetTransform().Position();
  // Sorting across systems, far to near, lets overlapping systems blend in the right order, which
  // drawing them one after another would not.
  std::sort(sprites.begin(), sprites.end(), [&](const auto& a, const auto& b) {
    return glm::length(a.position - camPos) > glm::length(b.position - camPos);
  });
  std::vector<float> data;
  data.reserve(sprites.size() * 8);
  for (const auto& s : sprites) {
    const float v[8] = {s.position.x, s.position.y, s.position.z, s.size, s.color.x, s.color.y, s.color.z, s.color.w};
    data.insert(data.end(), v, v + 8);
  }
  GlPrograms::Program* p = m_Programs.Get("Sprite");
  if (!p) return;
  glUseProgram(p->id);
  SetFrameUniforms(*p, camera, viewProj);
  glUniform4f(p->Uniform("_Color"), 1, 1, 1, 1);
  // DrawShadows uses this buffer as well; each fills it right before its own draw, so neither
  // relies on what the other left.
  glBindBuffer(GL_ARRAY_BUFFER, m_SpriteBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  glBindVertexArray(m_QuadVao);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(sprites.size()));
  glBindVertexArray(0);
  ++m_Stats.drawCalls;
  m_Stats.particles += static_cast<int>(sprites.size());
}

// Gives an empty image for a camera that has no GPU target yet, or whose entry was swept.
Image RenderSystem::ReadTarget(const Camera& camera) const {
  auto it = m_Targets.find(&camera);
  if (it == m_Targets.end()) return {};
  return ReadFramebuffer(it->second.fbo, {it->second.width, it->second.height});
}

Image RenderSystem::ReadScreen() const { return ReadFramebuffer(m_ScreenFbo, RenderSettings::Of(m_World).ScreenSize()); }

// Reads the pixels back and turns them upright. The framebuffer stays bound afterwards.
Image RenderSystem::ReadFramebuffer(unsigned fbo, glm::ivec2 size) const {
  Image img;
  img.width = size.x;
  img.height = size.y;
  img.rgba.resize(std::size_t(size.x) * size.y * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  // GL rows start at the bottom; pictures start at the top.
  const std::size_t row = std::size_t(size.x) * 4;
  // Swaps rows from both ends towards the middle: with 5 rows, 0 and 4 then 1 and 3 change places,
  // and row 2 stays.
  for (int y = 0; y < size.y / 2; ++y)
    std::swap_ranges(img.rgba.begin() + y * row, img.rgba.begin() + (y + 1) * row, img.rgba.begin() + (size.y - 1 - y) * row);
  // Blending leaves varying alpha on the screen, so it is overwritten there; camera targets keep
  // theirs.
  if (fbo == m_ScreenFbo)
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the screen is opaque
  return img;
}

}  // namespace eng
