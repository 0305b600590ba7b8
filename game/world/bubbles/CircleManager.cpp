/*
 * Keeps the border walls, the fog mask discs and the revivals in step with the oxygen circles. On
 * a tick with a dirty flag, ComputeArcGroups reduces the active circles to the closed loops of
 * arcs around their union, and RefreshArcGroups builds or pools just the walls that differ from
 * those shown. Changed discs are then redrawn and the revivables tested. The player's circle has
 * its own slot and flag: it shapes the outline too, but leads to temporary revivals that end when
 * it moves away. Geometry is flat, with angles in degrees growing from +x towards -z.
 */
#include "game/world/bubbles/CircleManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialData.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/world/bubbles/Circle.h"
#include "game/world/bubbles/CircleCamera.h"
#include "game/framework/FSMManager.h"
#include "game/world/revive/Revivable.h"

namespace game {

namespace {

constexpr float c_TwoPi = 6.2831855f;
// Used for degrees when angles are compared and for world units when radii and centres are.
constexpr float c_Tolerance = 0.01f;
// Closed chains count as passes too, so an outline of more than this many separate loops is
// reported as a failure.
constexpr int c_MaxGroupPasses = 100;

// Height is ignored, so circles and revivables on uneven ground are compared as if they lay on one
// plane.
float HorizontalDistance(const glm::vec3& _A, const glm::vec3& _B) {
  const float dx = _B.x - _A.x, dz = _B.z - _A.z;
  return std::sqrt(dx * dx + dz * dz);
}

// The minus on z sets the sense of rotation: 90 degrees points to -z. GetSignedAngle is the
// inverse and has to keep the same sign, or arcs would be drawn mirrored.
glm::vec3 PointAt(const glm::vec3& _Center, float _Radius, float _Degrees) {
  const float a = glm::radians(_Degrees);
  return {_Center.x + _Radius * std::cos(a), 0, _Center.z - _Radius * std::sin(a)};
}

// Signed angle from `_From` to `_To` about the vertical axis, in the outline's sense, in [0, 360).
float SignedAngleBetween(const glm::vec3& _From, const glm::vec3& _To) {
  const float cross = _From.x * _To.z - _From.z * _To.x;
  const float dot = _From.x * _To.x + _From.z * _To.z;
  // For `_From` (1, 0, 0) and `_To` (0, 0, -1) the cross value is -1 and the dot is 0, which gives
  // 90 degrees.
  float a = glm::degrees(std::atan2(-cross, dot));
  if (a < 0) a += 360;
  // A tiny negative angle plus 360 can round to exactly 360, which has to become 0 to stay in the
  // half-open range.
  return a >= 360 ? a - 360 : a;
}

void DestroyObject(const eng::Ref<eng::Object>& _Object) {
  if (eng::Object* o = _Object.Get()) o->GetWorld().Destroy(*o);
}

}  // namespace

void CircleManager::BindFields(eng::Fields<CircleManager>& f) {
  f("m_SafeAngle", &CircleManager::m_SafeAngle).Range(0, 360);
  f("m_BorderHeight", &CircleManager::m_BorderHeight);
  f("m_BorderUnderHeight", &CircleManager::m_BorderUnderHeight);
  f("m_BorderThickness", &CircleManager::m_BorderThickness).Range(0, 1000);
  f("m_FogOffset", &CircleManager::m_FogOffset).Range(0, 1000);
  f("m_FogBorderThickness", &CircleManager::m_FogBorderThickness).Range(0, 1000);
  f("m_CircleMaterial", &CircleManager::m_CircleMaterial);
  f("m_BorderMaterial", &CircleManager::m_BorderMaterial);
}
ENG_COMPONENT(CircleManager);

// Tells whether a wall already on screen can stand for a newly computed arc. The circle itself
// must match, so equal arcs of two different circles are not taken for one another.
bool CircleManager::Arc::IsEqual(const Arc& _Other) const {
  return m_Circle == _Other.m_Circle && std::abs(m_FromAngle - _Other.m_FromAngle) <= c_Tolerance &&
         std::abs(m_ToAngle - _Other.m_ToAngle) <= c_Tolerance && std::abs(m_Radius - _Other.m_Radius) <= c_Tolerance &&
         glm::distance(m_Center, _Other.m_Center) <= c_Tolerance;
}

// ---------------------------------------------------------------------------------------------
// Registration

void CircleManager::OnCreate() {
  m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase o, GamePhase n) { OnGamePhaseChanged(o, n); });
}

void CircleManager::OnDestroySpecific() { m_PhaseConnection.Disconnect(); }

void CircleManager::RegisterCircle(Circle& _Circle) {
  // A circle initialised twice stays one circle: a second entry would draw a second full wall.
  if (std::find(m_Circles.begin(), m_Circles.end(), &_Circle) == m_Circles.end()) m_Circles.emplace_back(&_Circle);
}

void CircleManager::UnregisterCircle(Circle& _Circle) {
  // Both maps are keyed by the circle's address. The entries have to go with the circle, or a
  // later one created at that address would pick up its discs.
  if (auto it = m_Bubbles.find(&_Circle); it != m_Bubbles.end()) {
    DestroyObject(it->second.m_Go);
    m_Bubbles.erase(it);
  }
  if (auto it = m_FogBubbles.find(&_Circle); it != m_FogBubbles.end()) {
    DestroyObject(it->second.m_Go);
    m_FogBubbles.erase(it);
  }
  // References whose circle is already gone are swept out in the same go.
  std::erase_if(m_Circles, [&](const eng::Ref<Circle>& c) { return c == &_Circle || !c; });
  // The outline must lose the circle's walls too.
  SetDirty();
}

// Neither this nor RegisterCircle asks for a redraw; the circle's first Refresh does that, once
// its centre and radius are set.
void CircleManager::SetPlayerCircle(Circle& _Circle) { m_PlayerCircle.Reset(&_Circle); }

Circle* CircleManager::GetPlayerCircle() const { return m_PlayerCircle.Get(); }

void CircleManager::RegisterRevivable(Revivable& _Revivable) {
  // The position is taken once, here; the revive passes test this stored point, so a revivable
  // that moves later is still judged by where it registered.
  m_RevivableSpots.push_back({eng::Ref<Revivable>(&_Revivable), _Revivable.GetTransform().Position()});
}

eng::Object* CircleManager::GetBubbleObject(const Circle& _Circle) const {
  auto it = m_Bubbles.find(&_Circle);
  return it == m_Bubbles.end() ? nullptr : it->second.m_Go.Get();
}

eng::Object* CircleManager::GetFogBubbleObject(const Circle& _Circle) const {
  auto it = m_FogBubbles.find(&_Circle);
  return it == m_FogBubbles.end() ? nullptr : it->second.m_Go.Get();
}

// ---------------------------------------------------------------------------------------------
// Queries

float CircleManager::GetCircleDistance(const Circle& _From, const glm::vec3& _Position) {
  return HorizontalDistance(_From.m_Position, _Position);
}

float CircleManager::GetCircleDistance(const Circle& _From, const Circle& _To) {
  return HorizontalDistance(_From.m_Position, _To.m_Position);
}

// `_Range` widens each circle, or narrows it when negative. Listed circles count whether active or
// passive; the player's own slot is not consulted.
bool CircleManager::IsPositionInside(const glm::vec3& _Position, float _Range) const {
  for (const eng::Ref<Circle>& ref : m_Circles)
    if (const Circle* c = ref.Get(); c && GetCircleDistance(*c, _Position) < c->m_Radius + _Range) return true;
  return false;
}

float CircleManager::GetSignedAngle(const glm::vec3& _Center, const glm::vec3& _Position) {
  float a = glm::degrees(std::atan2(-(_Position.z - _Center.z), _Position.x - _Center.x));
  if (a < 0) a += 360;
  return a >= 360 ? a - 360 : a;
}

// Degrees to travel forwards from one angle to the other, in [0, 360): from 350 to 10 is 20, while
// from 10 to 350 is 340.
float CircleManager::AngularAdvance(float _From, float _To) {
  float a = std::fmod(_To - _From, 360.f);
  if (a < 0) a += 360;
  return a >= 360 ? a - 360 : a;
}

// Distance between neighbouring points along a border, coarser for larger circles so that the
// point count stays low: radius 5 gives 31 steps, radius 6 gives 18 and radius 12 gives 15.
float CircleManager::GetPerimeterOffset(float _Radius) {
  if (_Radius < 6) return 1;
  if (_Radius < 12) return 2;
  return 5;
}

// ---------------------------------------------------------------------------------------------
// The frame's work

void CircleManager::OnTick() { RefreshCycle(); }

void CircleManager::RefreshCycle() {
  // One outline serves both flags, as the player's circle is part of the same union. The flags
  // differ in the revive pass that follows.
  if (m_IsPlayerDirty || m_IsDirty) {
    RefreshOutline();
    if (m_IsPlayerDirty) {
      m_IsPlayerDirty = false;
      TemporaryRevivePass();
    }
  }
  if (m_IsDirty) {
    // Cleared before the pass, because a revival may change a circle and mark the manager dirty
    // again; clearing afterwards would lose that request.
    m_IsDirty = false;
    RevivePass();
  }
}

void CircleManager::RefreshOutline() {
  std::vector<Circle*> working;
  Circle* player = m_PlayerCircle.Get();
  if (player && player->m_IsActive) working.push_back(player);
  for (const eng::Ref<Circle>& ref : m_Circles)
    if (Circle* c = ref.Get(); c && c->m_IsActive) working.push_back(c);

  std::vector<ArcGroup> groups;
  if (!ComputeArcGroups(std::move(working), groups)) {
    eng::Log::Error("Unable to compute groups");
    // The walls on screen stay as they were. The circles also keep their dirty flags, so their
    // discs are still redrawn by the next outline that succeeds.
    return;
  }
  m_ArcGroups = std::move(groups);
  RefreshArcGroups();

  std::vector<Circle*> drawn;
  for (const eng::Ref<Circle>& ref : m_Circles)
    if (Circle* c = ref.Get()) drawn.push_back(c);
  if (player) drawn.push_back(player);
  RefreshCircleModels(drawn);
  for (Circle* c : drawn) c->ResetDirty();
}

// ---------------------------------------------------------------------------------------------
// The outline

bool CircleManager::ComputeArcGroups(std::vector<Circle*> _W, std::vector<ArcGroup>& _Groups) const {
  // A circle strictly inside another adds nothing to the union.
  for (std::size_t i = 0; i < _W.size();) {
    bool covered = false;
    for (std::size_t j = 0; j < _W.size() && !covered; ++j)
      covered = j != i && _W[j]->m_Radius > GetCircleDistance(*_W[i], *_W[j]) + _W[i]->m_Radius;
    // Erasing moves the next circle into slot `i`, so the index advances only when nothing was
    // removed. As an example, radius 3 at distance 5 from a circle of radius 10 is dropped, since
    // 10 > 8.
    if (covered) _W.erase(_W.begin() + static_cast<std::ptrdiff_t>(i));
    else ++i;
  }

  // Starts with each remaining circle and loses those that meet another. A circle that meets
  // others but has no crossing left on the outline lies hidden under them and gets no wall.
  std::vector<Circle*> standalone = _W;
  auto dropStandalone = [&](const Circle* _C) { std::erase(standalone, _C); };

  std::vector<Intersection> storage;
  storage.reserve(_W.size() * 4);
  for (int i = 0; i < static_cast<int>(_W.size()); ++i)
    for (int j = i + 1; j < static_cast<int>(_W.size()); ++j)
      if (FindIntersections(_W, i, j, storage)) {
        dropStandalone(_W[std::size_t(i)]);
        dropStandalone(_W[std::size_t(j)]);
      }

  std::vector<const Intersection*> remaining;
  remaining.reserve(storage.size());
  // From here on crossings are handled by pointer into `storage`, so nothing may be added to it
  // any more.
  for (const Intersection& x : storage) remaining.push_back(&x);

  // Each chain is one closed loop of the outline. Circles standing in a ring give two: the outer
  // border and the border of the hole.
  std::vector<std::vector<const Intersection*>> chains;
  int passes = 0;
  while (!remaining.empty()) {
    std::vector<const Intersection*> group{remaining.front()};
    // FindGroup removes crossings from its list as it goes, so it works on a copy; a chain that
    // fails to close must not take crossings out of `remaining`.
    std::vector<const Intersection*> candidates = remaining;
    if (FindGroup(remaining.front(), group, candidates)) {
      for (const Intersection* member : group) std::erase(remaining, member);
      chains.push_back(std::move(group));
    }
    // A bound on the passes keeps a chain that never closes from hanging the frame; a last pass
    // that closes the last chain still counts as success.
    if (++passes >= c_MaxGroupPasses && !remaining.empty()) return false;
  }

  _Groups.clear();
  for (std::vector<const Intersection*>& chain : chains) {
    OrderIntersGroup(_W, chain);
    ArcGroup group;
    group.m_Arcs.reserve(chain.size());
    for (std::size_t k = 0; k < chain.size(); ++k) {
      const Circle* c = _W[std::size_t(chain[k]->m_ToIndex)];
      Arc arc;
      arc.m_Circle = c;
      arc.m_FromAngle = chain[k]->m_ToAngle;
      // An arc runs on the circle entered at crossing k until the next crossing leaves that
      // circle; the modulo closes the loop. Two circles of radius 5 whose centres are 6 apart
      // along x give about 233 to 127 degrees on the second circle and 53 to 307 on the first.
      arc.m_ToAngle = chain[(k + 1) % chain.size()]->m_FromAngle;
      arc.m_Center = c->m_Position;
      arc.m_Radius = c->m_Radius;
      group.m_Arcs.push_back(arc);
      dropStandalone(c);
    }
    _Groups.push_back(std::move(group));
  }
  for (const Circle* c : standalone) {
    Arc arc;
    arc.m_Circle = c;
    arc.m_FromAngle = 0;
    // A lone circle has no crossings to end its arc, so it starts at 0 and stops m_SafeAngle
    // degrees short of a full turn: with 2, it ends at 358.
    arc.m_ToAngle = 360 - m_SafeAngle;
    arc.m_Center = c->m_Position;
    arc.m_Radius = c->m_Radius;
    _Groups.push_back(ArcGroup{{arc}});
  }
  return true;
}

// Adds the crossings of two circles that lie on the outline, and returns true when the circles
// meet at all, even if both points were hidden by a third circle.
bool CircleManager::FindIntersections(const std::vector<Circle*>& _W, int _I, int _J, std::vector<Intersection>& _Out) const {
  const Circle& a = *_W[std::size_t(_I)];
  const Circle& b = *_W[std::size_t(_J)];
  const glm::vec3 d(b.m_Position.x - a.m_Position.x, 0, b.m_Position.z - a.m_Position.z);
  const float m = std::sqrt(d.x * d.x + d.z * d.z);
  const float rA = a.m_Radius, rB = b.m_Radius;
  const float tiny = std::numeric_limits<float>::denorm_min();
  // Too far apart, one within the other, or the same circle twice. Passing this test also means
  // that `m` is not zero, which the divisions below rely on.
  if (m > rA + rB || m < std::abs(rA - rB) || (m < tiny && std::abs(rA - rB) < tiny)) return false;

  // Tangent circles give h = 0; rounding must not turn that into the root of a negative number.
  const float along = (m * m + rA * rA - rB * rB) / (2 * m);
  // `along` is the distance from the first centre to the line through both crossings, and `h` is
  // half the length between them: radii 5 and 5 with centres 6 apart give 3 and 4.
  const float h = std::sqrt(std::max(0.f, rA * rA - along * along));
  const glm::vec3 p(a.m_Position.x + d.x / m * along, 0, a.m_Position.z + d.z / m * along);

  // Going round in the direction of growing angles, the outline leaves circle `_I` here and enters
  // `_J`; at `bottom` it changes back. The order of the two index and angle pairs records this,
  // and chaining depends on it.
  const glm::vec3 top(p.x - h * d.z / m, 0, p.z + h * d.x / m);
  if (!IsInsideOtherCircle(_W, _I, _J, top))
    _Out.push_back({top, _I, GetSignedAngle(a.m_Position, top), _J, GetSignedAngle(b.m_Position, top)});
  const glm::vec3 bottom(p.x + h * d.z / m, 0, p.z - h * d.x / m);
  if (!IsInsideOtherCircle(_W, _I, _J, bottom))
    _Out.push_back({bottom, _J, GetSignedAngle(b.m_Position, bottom), _I, GetSignedAngle(a.m_Position, bottom)});
  return true;
}

// A crossing strictly inside a third circle is within the union, not on its border. The two
// circles that cross are left out, as rounding could place the point just inside them.
bool CircleManager::IsInsideOtherCircle(const std::vector<Circle*>& _W, int _I, int _J, const glm::vec3& _Point) {
  for (int k = 0; k < static_cast<int>(_W.size()); ++k)
    if (k != _I && k != _J && GetCircleDistance(*_W[std::size_t(k)], _Point) < _W[std::size_t(k)]->m_Radius) return true;
  return false;
}

// Walks the outline from crossing to crossing: the next one leaves the circle just entered and is
// the nearest ahead on it. It succeeds on coming back to the start and fails when no continuation
// exists.
bool CircleManager::FindGroup(const Intersection* _FromInters, std::vector<const Intersection*>& _Group,
                              std::vector<const Intersection*>& _Intersections) {
  for (;;) {
    const Intersection* last = _Group.back();
    const Intersection* next = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Intersection* c : _Intersections) {
      if (c == last || c->m_FromIndex != last->m_ToIndex) continue;
      // The nearest crossing ahead has to win, since a circle can be part of the outline in
      // several separate arcs; a farther one would run the wall through covered ground.
      const float advance = AngularAdvance(last->m_ToAngle, c->m_FromAngle);
      if (advance < best) {
        best = advance;
        next = c;
      }
    }
    if (!next) return false;
    // The starting crossing was never removed from the candidates, which is what lets the loop
    // close here.
    if (next == _FromInters) return true;
    if (std::find(_Group.begin(), _Group.end(), next) != _Group.end()) return false;
    _Group.push_back(next);
    std::erase(_Intersections, next);
  }
}

// Puts the chain in walking order in place: slot p + 1 receives the nearest crossing ahead, among
// those not yet placed, that leaves the circle entered at slot p. The arcs are read from
// neighbouring slots, so they need this order.
void CircleManager::OrderIntersGroup(const std::vector<Circle*>& _W, std::vector<const Intersection*>& _Group) {
  for (std::size_t p = 0; p + 1 < _Group.size(); ++p) {
    const glm::vec3& centre = _W[std::size_t(_Group[p]->m_ToIndex)]->m_Position;
    const glm::vec3 from(_Group[p]->m_Position.x - centre.x, 0, _Group[p]->m_Position.z - centre.z);
    std::size_t chosen = 0;
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t q = p + 1; q < _Group.size(); ++q) {
      if (_Group[q]->m_FromIndex != _Group[p]->m_ToIndex) continue;
      const glm::vec3 to(_Group[q]->m_Position.x - centre.x, 0, _Group[q]->m_Position.z - centre.z);
      const float advance = SignedAngleBetween(from, to);
      if (advance < best) {
        best = advance;
        chosen = q;
      }
    }
    std::swap(_Group[chosen], _Group[p + 1]);
  }
}

std::vector<glm::vec3> CircleManager::GetArcPoints(const Arc& _Arc) {
  float span = _Arc.m_ToAngle - _Arc.m_FromAngle;
  // An arc that passes angle 0 ends at a smaller number than it starts: 233 to 127 is -106, so 254
  // degrees. Equal angles count as a full turn.
  if (!(_Arc.m_ToAngle > _Arc.m_FromAngle)) span += 360;
  const float r = _Arc.m_Radius;
  const float length = r * c_TwoPi * (span / 360);
  const int n = length > 0 ? static_cast<int>(std::floor(length / GetPerimeterOffset(r))) : 0;
  std::vector<glm::vec3> points;
  // The arc is shorter than one step, so its two ends alone make a single straight piece of wall.
  if (n <= 0) {
    points.push_back(PointAt(_Arc.m_Center, r, _Arc.m_FromAngle));
    points.push_back(PointAt(_Arc.m_Center, r, _Arc.m_ToAngle));
    return points;
  }
  points.reserve(std::size_t(n) + 1);
  const float step = span / static_cast<float>(n);
  float angle = _Arc.m_FromAngle;
  // For a wrapped arc the angle runs past 360, which sine and cosine accept.
  for (int k = 0; k < n; ++k, angle += step) points.push_back(PointAt(_Arc.m_Center, r, angle));
  // The end is computed from its own angle and not from the summed steps, so rounding cannot leave
  // a gap to the neighbouring arc.
  points.push_back(PointAt(_Arc.m_Center, r, _Arc.m_ToAngle));
  return points;
}

// ---------------------------------------------------------------------------------------------
// Border walls

std::shared_ptr<eng::Material> CircleManager::BorderMaterial() {
  // Created on first use and then shared by the walls; without a configured material a plain
  // border material is built.
  if (!m_BorderMaterialInstance) {
    eng::ModelLibrary& lib = eng::RenderSettings::Of(GetWorld()).Models();
    m_BorderMaterialInstance = m_BorderMaterial ? lib.GetMaterial(*m_BorderMaterial) : std::make_shared<eng::Material>("BubbleWall", "Border");
  }
  return m_BorderMaterialInstance;
}

std::shared_ptr<eng::Material> CircleManager::CircleMaterial() {
  if (!m_CircleMaterialInstance) {
    eng::ModelLibrary& lib = eng::RenderSettings::Of(GetWorld()).Models();
    m_CircleMaterialInstance = m_CircleMaterial ? lib.GetMaterial(*m_CircleMaterial) : lib.GetMaterial("Circle");
  }
  return m_CircleMaterialInstance;
}

// Hands out a switched-on wall object, reused if possible. Pooled meshes were emptied on return,
// so the caller has to fill the mesh with CreateBorder.
CircleManager::CircleObject CircleManager::TakeBorderObject() {
  while (!m_ObjectPool.empty()) {
    CircleObject pooled = std::move(m_ObjectPool.back());
    m_ObjectPool.pop_back();
    eng::Object* go = pooled.m_Go.Get();
    if (!go || go->IsDestroyPending() || !pooled.m_Mr) continue;  // destroyed from outside: forget it
    go->SetName("Border");
    go->SetActive(true);
    return pooled;
  }
  CircleObject created;
  eng::Object& go = GetWorld().CreateObject("Border");
  auto& renderer = go.AddComponent<eng::MeshRenderer>();
  renderer.m_CastShadows = false;
  renderer.m_ReceiveShadows = false;
  renderer.SetSharedMaterial(0, BorderMaterial());
  created.m_Mesh = std::make_shared<eng::Mesh>("Border");
  renderer.SetMesh(created.m_Mesh);
  created.m_Go.Reset(&go);
  created.m_Mr.Reset(&renderer);
  return created;
}

void CircleManager::RefreshArcGroups() {
  // Mark and sweep: walls matched by a new arc are kept untouched, missing ones are built, and
  // those still unmarked at the end go back to the pool.
  for (Arc& shown : m_Arcs) shown.m_Keep = false;
  for (const ArcGroup& group : m_ArcGroups) {
    for (const Arc& arc : group.m_Arcs) {
      auto same = std::find_if(m_Arcs.begin(), m_Arcs.end(), [&](const Arc& shown) { return shown.IsEqual(arc); });
      if (same != m_Arcs.end()) {
        same->m_Keep = true;
        continue;
      }
      Arc added = arc;
      added.m_CircleObject = TakeBorderObject();
      added.m_Keep = true;
      CreateBorder(added.m_CircleObject, GetArcPoints(added));
      m_Arcs.push_back(std::move(added));
    }
  }
  for (auto it = m_Arcs.begin(); it != m_Arcs.end();) {
    if (it->m_Keep) {
      ++it;
      continue;
    }
    if (eng::Object* go = it->m_CircleObject.m_Go.Get()) go->SetActive(false);
    // The object is only switched off, not destroyed, so its renderer and mesh can serve a later
    // arc.
    if (it->m_CircleObject.m_Mesh) it->m_CircleObject.m_Mesh->Clear();
    m_ObjectPool.push_back(std::move(it->m_CircleObject));
    it = m_Arcs.erase(it);
  }
}

void CircleManager::CreateBorder(CircleObject& _Object, const std::vector<glm::vec3>& _Points) const {
  const std::size_t n = _Points.size();
  std::vector<glm::vec3> vertices(2 * n);
  std::vector<glm::vec2> uvs(2 * n);
  for (std::size_t k = 0; k < n; ++k) {
    // The lower row takes the first n vertices and the upper row the next n, so point k has its
    // top at n + k. The wall reaches from m_BorderUnderHeight below the outline to m_BorderHeight
    // above it.
    vertices[k] = _Points[k] - glm::vec3(0, m_BorderUnderHeight, 0);
    vertices[n + k] = vertices[k] + glm::vec3(0, m_BorderUnderHeight + m_BorderHeight, 0);
    // Ground coordinates serve as texture coordinates, so the pattern does not restart at the
    // joint between two arcs.
    uvs[k] = uvs[n + k] = glm::vec2(_Points[k].x, _Points[k].z);
  }
  std::vector<std::uint32_t> triangles;
  // The test for zero keeps the unsigned n - 1 from wrapping round to a huge reservation.
  triangles.reserve((n > 0 ? n - 1 : 0) * 12);
  for (std::uint32_t k = 0; k + 1 < n; ++k) {
    const std::uint32_t N = static_cast<std::uint32_t>(n);
    // Two triangles per piece, each listed in both windings, so the wall can be seen from inside
    // and outside the bubble. Three points give two pieces and 24 indices.
    const std::uint32_t quad[12] = {k, N + k, N + k + 1, k, N + k + 1, N + k, k, k + 1, N + k + 1, k, N + k + 1, k + 1};
    triangles.insert(triangles.end(), quad, quad + 12);
  }
  eng::Mesh& mesh = *_Object.m_Mesh;
  mesh.Clear();
  mesh.SetPositions(vertices);
  mesh.SetIndices(triangles);
  mesh.SetUVs(uvs);
}

// ---------------------------------------------------------------------------------------------
// Discs

void CircleManager::RefreshCircleModels(const std::vector<Circle*>& _Circles) {
  bool drawn = false;
  for (std::size_t i = 0; i < _Circles.size(); ++i) {
    Circle& c = *_Circles[i];
    if (!c.m_IsActive || !c.m_IsDirty) continue;
    const int n = static_cast<int>(std::floor(c.m_Radius * c_TwoPi / GetPerimeterOffset(c.m_Radius)));
    // Fewer than three border points make no disc: radius 0.4 gives 2 and is skipped, radius 0.5
    // gives 3.
    if (n <= 2) continue;
    DrawDiscs(c, static_cast<int>(i));
    drawn = true;
  }
  if (!drawn) return;
  // The mask is rendered again only when at least one disc was really redrawn.
  if (CircleCamera* camera = CircleCamera::Instance()) camera->SetDirty();
}

void CircleManager::DrawDiscs(Circle& _Circle, int _Index) {
  const float r = _Circle.m_Radius;
  const int n = static_cast<int>(std::floor(r * c_TwoPi / GetPerimeterOffset(r)));
  std::vector<glm::vec3> vertices(std::size_t(n) + 1), normals(std::size_t(n) + 1, glm::vec3(0, 1, 0));
  std::vector<glm::vec2> uvs(std::size_t(n) + 1);
  std::vector<std::uint32_t> triangles;
  triangles.reserve(std::size_t(n) * 3);
  // The mesh reaches a full border thickness beyond the circle, and is built around the local
  // origin; the object is moved to the centre further down.
  const float outer = r + m_BorderThickness;
  float angle = 0;
  for (int k = 0; k < n; ++k, angle += 360.f / static_cast<float>(n)) {
    vertices[std::size_t(k) + 1] = PointAt(glm::vec3(0), outer, angle);
    uvs[std::size_t(k) + 1] = glm::vec2(vertices[std::size_t(k) + 1].x, vertices[std::size_t(k) + 1].z);
  }
  for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(n); ++k) {
    // A fan around vertex 0, which stays at the origin. The last triangle returns to vertex 1:
    // with 31 points it is 0, 31, 1.
    const std::uint32_t tri[3] = {0, k + 1, k + 1 < static_cast<std::uint32_t>(n) ? k + 2 : 1};
    triangles.insert(triangles.end(), tri, tri + 3);
  }

  auto bubbleIt = m_Bubbles.find(&_Circle);
  // The two disc objects are made once per circle and then refilled, but made anew if the bubble
  // object has been destroyed in the meantime.
  if (bubbleIt == m_Bubbles.end() || !bubbleIt->second.m_Go) {
    CircleObject bubble;
    eng::Object& go = GetWorld().CreateObject("Circle_" + std::to_string(_Index));
    go.SetLayer("Circle");
    auto& renderer = go.AddComponent<eng::MeshRenderer>();
    renderer.m_CastShadows = false;
    renderer.m_ReceiveShadows = false;
    renderer.SetSharedMaterial(0, CircleMaterial());
    // The bubble is filled with red and the fog disc with green, so the two stay apart in the
    // mask's colour channels. This needs a material of its own for each renderer.
    renderer.OwnMaterial().SetColor("_FillColor", glm::vec4(1, 0, 0, 1));
    bubble.m_Mesh = std::make_shared<eng::Mesh>("Circle");
    renderer.SetMesh(bubble.m_Mesh);
    bubble.m_Go.Reset(&go);
    bubble.m_Mr.Reset(&renderer);

    CircleObject fog;
    // As a child of the bubble disc, the fog disc follows its position without being moved itself.
    eng::Object& fogGo = GetWorld().CreateObject("CircleFog", &go);
    fogGo.SetLayer("Circle");
    fogGo.GetTransform().SetLocalPosition(glm::vec3(0, -1, 0));
    auto& fogRenderer = fogGo.AddComponent<eng::MeshRenderer>();
    fogRenderer.m_CastShadows = false;
    fogRenderer.m_ReceiveShadows = false;
    fogRenderer.SetSharedMaterial(0, CircleMaterial());
    fogRenderer.OwnMaterial().SetColor("_FillColor", glm::vec4(0, 1, 0, 1));
    // Both renderers share one mesh, so refilling it below updates the fog disc as well; its
    // larger size comes from its scale.
    fogRenderer.SetMesh(bubble.m_Mesh);
    fog.m_Go.Reset(&fogGo);
    fog.m_Mr.Reset(&fogRenderer);
    fog.m_Mesh = bubble.m_Mesh;
    m_FogBubbles[&_Circle] = fog;
    bubbleIt = m_Bubbles.insert_or_assign(&_Circle, bubble).first;
  }
  CircleObject& bubble = bubbleIt->second;
  const glm::vec3& centre = _Circle.m_Position;
  bubble.m_Go->GetTransform().SetPosition(glm::vec3(centre.x, -1, centre.z));
  eng::Mesh& mesh = *bubble.m_Mesh;
  mesh.Clear();
  mesh.SetPositions(vertices);
  mesh.SetUVs(uvs);
  mesh.SetIndices(triangles);
  mesh.SetNormals(normals);

  const float R = r + 0.5f * m_BorderThickness;
  eng::Material& bubbleMat = bubble.m_Mr->OwnMaterial();
  bubbleMat.SetVector("_Center", glm::vec4(centre, 0));
  bubbleMat.SetFloat("_Radius", R);
  bubbleMat.SetFloat("_Thickness", m_BorderThickness);

  CircleObject& fog = m_FogBubbles[&_Circle];
  if (eng::Object* fogGo = fog.m_Go.Get()) {
    // Scales the shared mesh so that radius R lands on R + m_FogOffset. With radius 5, thickness 1
    // and offset 2, R is 5.5 and the scale 7.5 / 5.5, about 1.36. A zero R would divide by zero,
    // hence the fallback.
    const float scale = R > 0 ? (R + m_FogOffset) / R : 1;
    fogGo->GetTransform().SetLocalScale(glm::vec3(scale));
    eng::Material& fogMat = fog.m_Mr->OwnMaterial();
    fogMat.SetVector("_Center", glm::vec4(centre, 0));
    fogMat.SetFloat("_Radius", R + m_FogOffset);
    fogMat.SetFloat("_Thickness", m_FogBorderThickness);
  }
}

// ---------------------------------------------------------------------------------------------
// Revivals

void CircleManager::RevivePass() {
  // By index up to the current size: revivables that register while others revive (objects a
  // transformation switches on) are handled in this same pass.
  for (std::size_t i = 0; i < m_RevivableSpots.size(); ++i) {
    Revivable* revivable = m_RevivableSpots[i].m_Revivable.Get();
    if (!revivable || revivable->IsRevived()) continue;
    // A copy, so it stays valid if Revive makes the list grow.
    const glm::vec3 position = m_RevivableSpots[i].m_RevivablePos;
    for (std::size_t j = 0; j < m_Circles.size(); ++j) {
      const Circle* c = m_Circles[j].Get();
      // Passive circles belong to the outline but never revive here. The border itself counts as
      // outside.
      if (c && c->m_IsActive && !c->m_IsPassive && GetCircleDistance(*c, position) < c->m_Radius) {
        revivable->Revive(false);
        // One covering circle is enough; going on could call Revive a second time.
        break;
      }
    }
  }
}

// Compares coverage by the player's circle with each revivable's present state and calls
// ReviveTemporary only on a change, so standing still causes no repeated calls. Revivables already
// revived for good are left alone.
void CircleManager::TemporaryRevivePass() {
  const Circle* player = m_PlayerCircle.Get();
  for (std::size_t i = 0; i < m_RevivableSpots.size(); ++i) {
    Revivable* revivable = m_RevivableSpots[i].m_Revivable.Get();
    if (!revivable || revivable->IsRevived() || !revivable->m_IsTemporaryRevivable) continue;
    // Stays false without an active player circle, so whatever was temporarily revived is switched
    // back.
    bool covered = false;
    if (player && player->m_IsActive) {
      const glm::vec3& p = m_RevivableSpots[i].m_RevivablePos;
      const float dx = p.x - player->m_Position.x, dz = p.z - player->m_Position.z;
      // Squares are compared, which gives the same answer as the distance without taking a root.
      covered = player->m_Radius * player->m_Radius > dx * dx + dz * dz;
    }
    if (covered && !revivable->IsTemporaryRevived()) revivable->ReviveTemporary(true, false);
    else if (!covered && revivable->IsTemporaryRevived()) revivable->ReviveTemporary(false, false);
  }
}

void CircleManager::InitRevivables() {
  for (std::size_t i = 0; i < m_RevivableSpots.size(); ++i) {
    Revivable* revivable = m_RevivableSpots[i].m_Revivable.Get();
    if (!revivable) continue;
    const glm::vec3 position = m_RevivableSpots[i].m_RevivablePos;
    bool inside = false;
    for (std::size_t j = 0; j < m_Circles.size() && !inside; ++j) {
      const Circle* c = m_Circles[j].Get();
      inside = c && !c->m_IsPassive && GetCircleDistance(*c, position) < c->m_Radius;
    }
    // Called for those outside as well, so each revivable gets a definite starting state.
    revivable->Init(inside);
  }
}

void CircleManager::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
  // Only the step out of LOADING counts: going on from START_TRANSITION to GAME does not
  // initialise the revivables a second time.
  if (_OldPhase == GamePhase::LOADING && (_NewPhase == GamePhase::START_TRANSITION || _NewPhase == GamePhase::GAME))
    InitRevivables();
}

// ---------------------------------------------------------------------------------------------

void CircleManager::Clear() {
  m_Circles.clear();
  m_ArcGroups.clear();
  // The fog discs are children of these objects, so their map is just emptied.
  for (auto& [circle, bubble] : m_Bubbles) DestroyObject(bubble.m_Go);
  m_Bubbles.clear();
  m_FogBubbles.clear();
  for (Arc& arc : m_Arcs) DestroyObject(arc.m_CircleObject.m_Go);
  m_Arcs.clear();
  // A wall is either shown in m_Arcs or waiting in the pool, so both lists have to be gone
  // through.
  for (CircleObject& pooled : m_ObjectPool) DestroyObject(pooled.m_Go);
  m_ObjectPool.clear();
}

}  // namespace game
