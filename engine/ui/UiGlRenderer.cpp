/*
 * Draws a UiBatch with OpenGL ES 3 and keeps a texture copy of each atlas page it uses. Draw
 * builds the programs and buffers on first use, uploads the batch's geometry, then walks its
 * commands in order, asking TextureFor to bring each page up to date just before it is drawn. Page
 * versions decide whether nothing, a rectangle or the whole page is uploaded. Release drops
 * everything, after which Draw can build it again. All of this needs a current GL context.
 */
#include "engine/ui/UiGlRenderer.h"

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/ui/AtlasPage.h"
#include "engine/ui/UiBatch.h"

namespace eng::ui {

namespace {

// Maps pixels to clip space: on a screen 800 wide, x = 0 goes to -1, 400 to 0 and 800 to 1. Points
// arrive already projected, so w is 1.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aWrap;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vWrap;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWrap = aWrap;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Repeating sprites need the gradients of the unwrapped coordinates; a software rasteriser would
// pay for both paths of a branch on every pixel, so they have a program of their own.
const char* kFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vWrap;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
#ifdef TILED
  // Repeat inside the sprite's rectangle; the gradients of the unwrapped coordinates keep the
  // filtering smooth across the seams.
  vec2 uv = vWrap.xy + fract(vUv) * vWrap.zw;
  vec4 t = textureGrad(uTex, uv, dFdx(vUv) * vWrap.zw, dFdy(vUv) * vWrap.zw);
#else
  vec4 t = texture(uTex, vUv);
#endif
  fragColor = t * vColor;
}
)";

// Returns 0 on failure, after logging the compiler's message and deleting the shader, so the
// caller has nothing to clean up for it.
unsigned Compile(GLenum kind, const char* src) {
  unsigned s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("UI: the interface shader does not compile: ") + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

UiGlRenderer::~UiGlRenderer() = default;

// One program: plain sprites, or repeating ones (`tiled`); 0 when it does not build.
unsigned UiGlRenderer::Link(bool tiled) {
  // The #version line has to come first in a GLSL ES 3.00 source, so the define goes between it
  // and the shared body.
  const std::string fragment = std::string("#version 300 es\n") + (tiled ? "#define TILED 1\n" : "") + kFragment;
  unsigned vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, fragment.c_str());
  // Either shader may have failed alone, so the one that did compile is deleted here.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  unsigned program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error("UI: the interface shader does not link");
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

bool UiGlRenderer::Init() {
  // The first program's id doubles as the sign that everything is built, which holds because a
  // failure below releases both programs.
  if (m_Programs[0].id) return true;
  if (m_Failed) return false;
  for (int tiled = 0; tiled < 2; ++tiled) {
    Program& p = m_Programs[tiled];
    p.id = Link(tiled == 1);
    if (!p.id) {
      Release();
      // Stops every later Draw from compiling and logging again. Release leaves this flag set.
      m_Failed = true;
      return false;
    }
    p.screen = glGetUniformLocation(p.id, "uScreen");
    p.tex = glGetUniformLocation(p.id, "uTex");
  }
  glGenVertexArrays(1, &m_Vao);
  glGenBuffers(1, &m_Vbo);
  glGenBuffers(1, &m_Ibo);
  glBindVertexArray(m_Vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so the vertex
  // buffer must be bound before it. Offsets and stride come from UiVertex and must follow its
  // layout.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE turns the bytes 0 to 255 into 0 to 1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, wrap)));
  // The index buffer binding is part of the vertex array's state, so it is made while the array is
  // bound and comes back with it in Draw.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Ibo);
  glBindVertexArray(0);
  return true;
}

// Returns a texture matching the page's present version. An unknown page gets an empty entry from
// operator[], whose zero id leads to the creation path below.
unsigned UiGlRenderer::TextureFor(const AtlasPage& page) {
  PageTexture& t = m_Textures[page.Id()];
  if (t.id && t.version == page.Version()) return t.id;
  glm::ivec2 lo, hi;
  if (t.id && page.ChangedSince(t.version, lo, hi)) {
    // Only the rectangle that changed, in every level: a new glyph never stalls a frame.
    t.version = page.Version();
    glBindTexture(GL_TEXTURE_2D, t.id);
    for (int level = 0; level < page.LevelCount() && lo.x < hi.x && lo.y < hi.y; ++level) {
      // LevelPixels holds the whole level, so GL is told its row length and where the rectangle
      // starts within it.
      glPixelStorei(GL_UNPACK_ROW_LENGTH, page.LevelSize(level));
      glPixelStorei(GL_UNPACK_SKIP_PIXELS, lo.x);
      glPixelStorei(GL_UNPACK_SKIP_ROWS, lo.y);
      glTexSubImage2D(GL_TEXTURE_2D, level, lo.x, lo.y, hi.x - lo.x, hi.y - lo.y, GL_RGBA, GL_UNSIGNED_BYTE,
                      page.LevelPixels(level).data());
      // The rectangle is halved outwards, rounding the low corner down and the high one up, so
      // each smaller level covers every texel touched: 5 to 9 becomes 2 to 5, then 1 to 3.
      lo = lo / 2;
      hi = glm::min((hi + 1) / 2, glm::ivec2(page.LevelSize(level + 1)));
    }
    // Unpack settings are context-wide; left in place they would skew the full upload below and
    // other texture uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    return t.id;
  }
  const bool fresh = !t.id;
  if (fresh) {
    // Storage for the whole chain at once: the driver allocates the page once, at its final size,
    // rather than growing it level by level.
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexStorage2D(GL_TEXTURE_2D, page.LevelCount(), GL_RGBA8, page.Size(), page.Size());
    // Works on the bound texture, so it has to follow the bind. Filters are set once, as they stay
    // with the texture.
    SetPageFilters(page);
  } else {
    glBindTexture(GL_TEXTURE_2D, t.id);
  }
  // A page just opened is mostly empty: the GPU clears it and only what was placed on it so far
  // goes up, rather than the whole page and its mip chain in one frame.
  if (fresh && page.ChangedSince(AtlasPage::kFirstVersion, lo, hi)) {
    ClearToEmpty(t.id, page);
    // Marks the cleared texture as holding the page's first version, then calls again. The id is
    // now set, so the second call returns at once or uploads the changed rectangle, and cannot
    // come back to this branch.
    t.version = AtlasPage::kFirstVersion;
    return TextureFor(page);
  }
  t.version = page.Version();
  // Reached when ChangedSince cannot give a rectangle: every level is sent whole into the existing
  // storage.
  for (int level = 0; level < page.LevelCount(); ++level)
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, page.LevelSize(level), page.LevelSize(level), GL_RGBA, GL_UNSIGNED_BYTE,
                    page.LevelPixels(level).data());
  return t.id;
}

void UiGlRenderer::ClearToEmpty(unsigned texture, const AtlasPage& page) {
  // The clear may happen in the middle of Draw, so the caller's framebuffer is remembered and
  // bound again afterwards.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  const GLfloat empty[4] = {1, 1, 1, 0};  // transparent white, as the page starts on the CPU
  for (int level = 0; level < page.LevelCount(); ++level) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    glClearBufferfv(GL_COLOR, 0, empty);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  glDeleteFramebuffers(1, &fbo);
}

void UiGlRenderer::SetPageFilters(const AtlasPage& page) {
  if (page.Mipmapped()) {
    // Limits sampling to the levels the page really has.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, page.LevelCount() - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

int UiGlRenderer::Draw(const UiBatch& batch, glm::ivec2 screen) {
  if (batch.Commands().empty() || !Init()) return 0;
  // Uniforms belong to a program, so both need the screen size and the texture unit, whichever the
  // batch ends up using.
  for (const Program& p : m_Programs) {
    glUseProgram(p.id);
    glUniform2f(p.screen, float(screen.x), float(screen.y));
    glUniform1i(p.tex, 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(m_Vao);
  // Unlike the index buffer, this binding is not kept by the vertex array, and glBufferData needs
  // it.
  glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.Vertices().size() * sizeof(UiVertex)), batch.Vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batch.Indices().size() * sizeof(std::uint32_t)), batch.Indices().data(), GL_STREAM_DRAW);
  int calls = 0;
  // Matches neither program, so the first command drawn always selects its own.
  int bound = -1;
  for (const UiDrawCommand& c : batch.Commands()) {
    if (!c.page) continue;
    if (int(c.tiled) != bound) {
      bound = int(c.tiled);
      glUseProgram(m_Programs[bound].id);
    }
    // The bind is needed even after TextureFor, which returns an up-to-date texture without
    // binding it.
    glBindTexture(GL_TEXTURE_2D, TextureFor(*c.page));
    // With an index buffer bound, the pointer argument is a byte offset: first index 6 becomes 24.
    glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT, reinterpret_cast<void*>(std::size_t(c.firstIndex) * sizeof(std::uint32_t)));
    ++calls;
  }
  glBindVertexArray(0);
  return calls;
}

void UiGlRenderer::Release() {
  for (auto& [id, t] : m_Textures) glDeleteTextures(1, &t.id);
  m_Textures.clear();
  for (Program& p : m_Programs) {
    if (p.id) glDeleteProgram(p.id);
    // Clearing the ids is what lets Init see that it must build again, and makes a second Release
    // harmless.
    p = {};
  }
  if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
  if (m_Vbo) glDeleteBuffers(1, &m_Vbo);
  if (m_Ibo) glDeleteBuffers(1, &m_Ibo);
  m_Vao = m_Vbo = m_Ibo = 0;
}

}  // namespace eng::ui
