/*
 * Holds the renderer's GLSL sources and builds them into programs on demand. Get looks a name up
 * in the source table, puts the shared prelude before both stages, compiles and links them, and
 * keeps the result, or the failure, for later calls. The vertex stages work out light and fog and
 * hand them on as varyings, which the fragment stages combine with colour and textures. Varying
 * names and types must therefore agree between the prelude and both stages of a table row. Uniform
 * locations are cached in each program, and Clear drops programs and failures together.
 */
#include "engine/render/GlPrograms.h"

#include <GLES3/gl3.h>

#include <vector>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Shared by every program: the camera, the sun, the ambient light and the fog. On a fill-bound GPU
// the fragment work is the frame, so everything that varies smoothly over a face (the light of a
// low-poly face, the distance fog, where a point falls in the fog mask and the cloud pattern) is
// worked out per vertex; the fragment stage only samples the mask, and only where fog can be (a
// software rasteriser runs both sides of a branch, so that one sample is the fog's whole fill cost).
constexpr const char* kVersion = "#version 300 es\n";
// Goes only before vertex sources. It turns VARYING into out and brings in FogVertex and Light;
// without it the prelude declares inputs and offers MaskFog and ApplyFog instead.
constexpr const char* kVertexStage = "#define STAGE_VERTEX 1\n";
constexpr const char* kCommon = R"(
precision highp float;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uLightWrap;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFogColor;
uniform vec3 uFog;  // start, end, on
uniform float uTime;
uniform sampler2D uFogMaskTex;
uniform sampler2D uFogNoiseTex;
uniform mat4 uFogMaskViewProj;
uniform vec4 uFogMaskColor;
uniform vec3 uFogMask;  // on, density, height
#ifdef STAGE_VERTEX
#define VARYING out
#else
#define VARYING in
#endif
VARYING vec3 vFogMaskPos;  // the ground spot under the point in the mask camera's clip space (x, y, w)
VARYING vec2 vFogAmount;   // ground fog (clouded) before the mask clears it (0: no fog can be here), distance fog
#ifdef STAGE_VERTEX
void FogVertex(vec3 world) {
  vec4 p = uFogMaskViewProj * vec4(world.x, 0.0, world.z, 1.0);
  vFogMaskPos = p.xyw;
  // The clouds are a few metres across: sampled at the corners, they cost the fill nothing.
  vec2 noiseUv = world.xz * 0.035 + vec2(uTime * 0.004, uTime * 0.0025);
  float cloud = 0.8 + 0.2 * textureLod(uFogNoiseTex, noiseUv, 0.0).r;
  float thin = 1.0 - smoothstep(0.0, max(1e-3, uFogMask.z), world.y);
  float d = length(world - uCameraPos);
  vFogAmount = vec2(step(0.5, uFogMask.x) * uFogMask.y * thin * cloud,
                    uFog.z * clamp((d - uFog.x) / max(1e-4, uFog.y - uFog.x), 0.0, 1.0));
}
vec3 Light(vec3 n) {
  float ndl = dot(n, -uLightDir);
  float diff = clamp((ndl + uLightWrap) / (1.0 + uLightWrap), 0.0, 1.0);
  vec3 amb = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  return amb + uLightColor * diff;
}
#else
// How much of the ground fog covers the point: none where the mask is lit, thinning out with height.
float MaskFog() {
  if (vFogAmount.x <= 0.001) return 0.0;
  vec2 uv = vFogMaskPos.xy / vFogMaskPos.z * 0.5 + 0.5;
  float clearing = 0.0;
  if (uv.x >= 0.0 && uv.x <= 1.0 && uv.y >= 0.0 && uv.y <= 1.0) {
    // The mask has no mip levels: an explicit level needs no screen-space derivatives.
    vec4 m = textureLod(uFogMaskTex, uv, 0.0);
    clearing = clamp(max(max(m.r, m.g), m.b), 0.0, 1.0);
    if (clearing >= 0.999) return 0.0;
  }
  return vFogAmount.x * (1.0 - clearing);
}
vec3 ApplyFog(vec3 c) {
  c = mix(c, uFogMaskColor.rgb, MaskFog());
  return mix(c, uFogColor.rgb, vFogAmount.y);
}
#endif
)";

// The model matrix arrives as four vec4 attributes, one per column, at locations 4 to 7, which the
// vertex array setup must match. The wave is driven by world position, so neighbouring water
// meshes move together at a shared edge; with uWave at 1 it shifts a point by at most 0.12. The
// normal ignores the wave, so lighting stays that of the resting surface. vLocalY is taken before
// the model transform, so moving or scaling an object does not shift its colour cutoff.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform vec2 uMainOffset;
uniform float uWave;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLight;
out vec2 vUV;
out vec4 vColor;
out float vLocalY;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  // Water rolls gently; other meshes have no wave.
  world.y += uWave * (sin(world.x * 0.9 + uTime * 1.3) + sin(world.z * 1.1 - uTime * 0.9)) * 0.06;
  vWorld = world.xyz;
  // Normals go through the inverse transpose of the model's 3x3 part; its cofactors are that up
  // to the determinant, whose sign keeps mirrored models facing out.
  vec3 c0 = cross(iModel1.xyz, iModel2.xyz), c1 = cross(iModel2.xyz, iModel0.xyz), c2 = cross(iModel0.xyz, iModel1.xyz);
  float det = dot(iModel0.xyz, c0);
  vNormal = normalize((c0 * aNormal.x + c1 * aNormal.y + c2 * aNormal.z) * (det < 0.0 ? -1.0 : 1.0));
  vLight = Light(vNormal);
  vUV = aUV + uMainOffset;
  vColor = aColor;
  vLocalY = aPos.y;
  FogVertex(vWorld);
  gl_Position = uViewProj * world;
}
)";

// The cutoff compares the point's height within the model's own bounds, scaled to 0..1. With
// bounds 0 to 2 and a cutoff of 0.5, a vertex at 1.5 has h = 0.75 and takes _CutoffColor, dimmed
// to between about 0.75 and 1 by the brightness of the old colour. A cutoff of 1 recolours nothing
// inside the bounds, and the small margin keeps rounding at the top edge from doing so. Alpha is
// kept, and emission is added after lighting, so it shows in the dark too.
constexpr const char* kLitFragment = R"(
in vec3 vLight;
in vec2 vUV;
in vec4 vColor;
in float vLocalY;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float uMainTexOn;
uniform vec4 _EmissionColor;
uniform float _ColorCutoff;
uniform vec4 _CutoffColor;
uniform vec2 uBoundsY;
out vec4 oColor;
void main() {
  vec4 base = vColor * _Color;
  // Most models are coloured per vertex: no texture to sample.
  if (uMainTexOn > 0.5) base *= texture(_MainTex, vUV);
  float h = (vLocalY - uBoundsY.x) / max(1e-4, uBoundsY.y - uBoundsY.x);
  if (h > _ColorCutoff + 1e-4) base.rgb = _CutoffColor.rgb * (0.75 + 0.25 * dot(base.rgb, vec3(0.333)));
  vec3 c = base.rgb * vLight + _EmissionColor.rgb;
  oColor = vec4(ApplyFog(c), base.a);
}
)";

// Leaves vLight unread, so neither sun nor ambient light changes the colour; fog still does.
// Transparent uses this source as well, so any difference in blending has to come from the GL
// state at the draw.
constexpr const char* kUnlitFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float uMainTexOn;
out vec4 oColor;
void main() {
  vec4 base = vColor * _Color;
  if (uMainTexOn > 0.5) base *= texture(_MainTex, vUV);
  oColor = vec4(ApplyFog(base.rgb), base.a);
}
)";

// The rim term is 0 seen from straight above and 0.18 at a grazing angle; with view.y at 0.5 it is
// 0.25 * 0.18 = 0.045. A glint starts only where the product of the three sines passes 0.6, and
// adds at most 0.22. Alpha comes from _Color alone, so vertex alpha has no effect here.
constexpr const char* kWaterFragment = R"(
in vec3 vWorld;
in vec3 vLight;
in vec4 vColor;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
out vec4 oColor;
void main() {
  vec3 view = normalize(uCameraPos - vWorld);
  vec3 base = _Color.rgb * vColor.rgb;
  // Lighter towards the horizon, with slow glints where two ripple trains meet.
  float rim = pow(1.0 - clamp(dot(view, vec3(0.0, 1.0, 0.0)), 0.0, 1.0), 2.0);
  vec3 c = base * vLight + rim * 0.18;
  // Three ripple trains in different directions: their product peaks rarely and irregularly.
  vec2 q = vWorld.xz * 2.2;
  float g = sin(dot(q, vec2(1.3, 0.4)) + uTime * 1.1) * sin(dot(q, vec2(-0.5, 1.1)) - uTime * 0.8) *
            sin(dot(q, vec2(0.7, -0.9)) * 1.7 + uTime * 0.6);
  c += smoothstep(0.6, 0.85, g) * 0.22;
  c += _EmissionColor.rgb;
  oColor = vec4(ApplyFog(c), _Color.a);
}
)";

// Both textures are sampled at every fragment, so both need to be bound even when _TexLerp is 0
// (inactive only) or 1 (active only).
constexpr const char* kPlanetFragment = R"(
in vec3 vLight;
in vec2 vUV;
in vec4 vColor;
uniform vec4 _Color;
uniform sampler2D _InactiveTex;
uniform sampler2D _ActiveTex;
uniform float _TexLerp;
uniform vec4 _EmissionColor;
out vec4 oColor;
void main() {
  vec4 tex = mix(texture(_InactiveTex, vUV), texture(_ActiveTex, vUV), clamp(_TexLerp, 0.0, 1.0));
  vec4 base = vColor * _Color * tex;
  vec3 c = base.rgb * vLight + _EmissionColor.rgb;
  oColor = vec4(ApplyFog(c), base.a);
}
)";

// Distance is measured on the ground plane, so the mesh only has to cover the disc. With radius 5
// and thickness 1 the coverage is 1 up to 4, 0.5 at 4.5 and 0 from 5 on. No fog is applied: the
// output is a coverage value as much as a colour, and fog would add light outside the disc.
constexpr const char* kCircleFragment = R"(
in vec3 vWorld;
uniform vec4 _Color;
uniform vec4 _FillColor;
uniform vec4 _Center;
uniform float _Radius;
uniform float _Thickness;
out vec4 oColor;
void main() {
  float d = distance(vWorld.xz, _Center.xz);
  // Full inside, fading to nothing across the border ring; the colour is scaled by the coverage
  // so that discs drawn over one another keep the larger value.
  float inside = 1.0 - smoothstep(_Radius - max(_Thickness, 1e-3), _Radius, d);
  vec4 c = _FillColor * _Color;
  oColor = vec4(c.rgb * inside, c.a * inside);
}
)";

// The fade uses world height over uBoundsY.y and is squared, so halfway up only a quarter of the
// alpha is left. The moving band mixes in the glow colour by at most _GlowColor.a.
constexpr const char* kBubbleWallFragment = R"(
in vec3 vWorld;
in vec2 vUV;
uniform vec4 _Color;
uniform vec4 _GlowColor;
uniform vec2 uBoundsY;
out vec4 oColor;
void main() {
  // Opaque-looking at the ground line, gone at the top; the part under the ground stays hidden.
  float h = clamp(vWorld.y / max(1e-3, uBoundsY.y), 0.0, 1.0);
  float fade = (1.0 - h) * (1.0 - h);
  float band = 0.5 + 0.5 * sin((vUV.x + vUV.y) * 1.7 - uTime * 1.4 + vWorld.y * 2.5);
  vec3 c = mix(_Color.rgb, _GlowColor.rgb, band * _GlowColor.a);
  float a = _Color.a * fade * step(-0.001, vWorld.y);
  oColor = vec4(ApplyFog(c), a);
}
)";

// Camera-facing quads for particles: one instance per particle.
constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 p = iPosSize.xyz + (uCamRight * aCorner.x + uCamUp * aCorner.y) * iPosSize.w;
  vCorner = aCorner * 2.0;
  vColor = iColor;
  FogVertex(p);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// vCorner has length 1 at the middle of a quad's side when aCorner runs to 0.5, so the sprite is a
// disc: solid up to 0.55, then fading to nothing at 1, with the quad's corners left transparent.
constexpr const char* kSpriteFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform vec4 _Color;
out vec4 oColor;
void main() {
  float r = length(vCorner);
  float a = 1.0 - smoothstep(0.55, 1.0, r);
  vec4 c = vColor * _Color;
  oColor = vec4(ApplyFog(c.rgb), c.a * a);
}
)";

// Blob shadows: flat quads on the ground, dark in the middle and soft at the edge.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 p = iPosSize.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iPosSize.w * 2.0;
  vCorner = aCorner * 2.0;
  vColor = iColor;
  FogVertex(p);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Fog thins the shadow's alpha instead of tinting its colour, because the ground underneath
// already carries the fog and tinting would lay it on twice. At a distance fog of 0.5 with no
// ground fog the shadow has half its strength.
constexpr const char* kShadowFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 oColor;
void main() {
  float r = length(vCorner);
  float a = 1.0 - smoothstep(0.35, 1.0, r);
  oColor = vec4(vColor.rgb, vColor.a * a * (1.0 - vFogAmount.y) * (1.0 - MaskFog()));
}
)";

// Positions are already in world space: there is no model matrix, and fog is worked out at the
// line's ends and interpolated between them.
constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() {
  vColor = aColor;
  FogVertex(aPos);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

constexpr const char* kLineFragment = R"(
in vec4 vColor;
uniform vec4 _Color;
out vec4 oColor;
void main() {
  vec4 c = vColor * _Color;
  oColor = vec4(ApplyFog(c.rgb), c.a);
}
)";

// Returns a shader the caller must delete, or 0 after logging the message and deleting the failed
// object. The log buffer has at least one zeroed char, so reading it as a string works even when
// the driver reports an empty log.
unsigned Compile(GLenum type, const std::string& source, const std::string& name) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(std::max(1, len));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    Log::Error("Renderer: shader '" + name + "' does not compile: " + std::string(log.data()));
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// One row per program. The members point at string literals, so they stay valid for the whole run.
struct Source {
  const char* name;
  const char* vertex;
  const char* fragment;
};
// Row order is the order Names() reports. Rows may share sources, yet each name still gets its own
// program and uniform cache.
constexpr Source kSources[] = {
    {"Lit", kMeshVertex, kLitFragment},           {"Unlit", kMeshVertex, kUnlitFragment},
    {"Transparent", kMeshVertex, kUnlitFragment}, {"Water", kMeshVertex, kWaterFragment},
    {"Planet", kMeshVertex, kPlanetFragment},     {"Circle", kMeshVertex, kCircleFragment},
    {"Sprite", kSpriteVertex, kSpriteFragment},   {"Shadow", kShadowVertex, kShadowFragment},
    {"Line", kLineVertex, kLineFragment},         {"BubbleWall", kMeshVertex, kBubbleWallFragment},
};

}  // namespace

// A name the program does not use gives -1, which is cached like any other location so the driver
// is asked once; GL ignores glUniform calls on -1. A string is built only on a miss.
int GlPrograms::Program::Uniform(std::string_view name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  int loc = glGetUniformLocation(id, std::string(name).c_str());
  uniforms.emplace(std::string(name), loc);
  return loc;
}

std::vector<std::string_view> GlPrograms::Names() {
  std::vector<std::string_view> names;
  for (const auto& s : kSources) names.emplace_back(s.name);
  return names;
}

// Programs still held are deleted here, so the GL context must outlive this object.
GlPrograms::~GlPrograms() { Clear(); }

// Pointers from Get and locations from Uniform are invalid afterwards. Forgetting the failures
// lets a later Get try those names again.
void GlPrograms::Clear() {
  for (auto& [name, p] : m_Programs) glDeleteProgram(p.id);
  m_Programs.clear();
  m_Failed.clear();
}

// The pointer stays valid while other programs are added, since std::map does not move its
// elements; only Clear or destruction ends it.
GlPrograms::Program* GlPrograms::Get(std::string_view name) {
  if (auto it = m_Programs.find(name); it != m_Programs.end()) return &it->second;
  // A failed name is not rebuilt, so a broken shader logs its error once rather than at each draw.
  if (m_Failed.count(name)) return nullptr;
  const Source* src = nullptr;
  for (const auto& s : kSources)
    if (name == s.name) src = &s;
  if (!src) {
    m_Failed[std::string(name)] = true;
    return nullptr;
  }
  // The #version line has to come first in GLSL ES, and the stage define has to precede the
  // prelude that tests it.
  unsigned vs = Compile(GL_VERTEX_SHADER, std::string(kVersion) + kVertexStage + kCommon + src->vertex, src->name);
  unsigned fs = Compile(GL_FRAGMENT_SHADER, std::string(kVersion) + kCommon + src->fragment, src->name);
  // Both stages are compiled before this test, so errors in both are logged in one go; the stage
  // that did compile is then released.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    m_Failed[std::string(name)] = true;
    return nullptr;
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  glLinkProgram(prog);
  // Shaders attached to a program are only marked for deletion and go when the program does, so
  // nothing has to keep their ids.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(prog, sizeof log, nullptr, log);
    Log::Error("Renderer: program '" + std::string(name) + "' does not link: " + log);
    glDeleteProgram(prog);
    m_Failed[std::string(name)] = true;
    return nullptr;
  }
  // Stored only after a successful link, so m_Programs holds no unusable entry and a hit needs no
  // further check.
  Program& p = m_Programs[std::string(name)];
  p.id = prog;
  return &p;
}

}  // namespace eng
