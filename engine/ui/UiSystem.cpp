/*
 * Lays out the canvases, sends the pointer to controls and gathers what is drawn. The Events stage
 * lays out canvases absent from the last full layout and routes the pointer; the Render stage lays
 * out every root canvas it finds, and DrawScreen builds its batch from the rectangles stored by
 * then. Layout runs from a root down, each size fixed before the children that depend on it.
 * Picking and building walk in the same order, so what is drawn later is hit first.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/data/DataLibrary.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/AtlasPage.h"
#include "engine/ui/Control.h"
#include "engine/ui/Fader.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/SpriteSetData.h"
#include "engine/ui/UiGlRenderer.h"
#include "engine/ui/UiRect.h"

namespace eng::ui {

namespace {

// Keeps z, which the layout does not own, and writes only on a change, so an element that stays
// put leaves its transform untouched.
void SetLocal(Transform& t, glm::vec2 pos, float rotation) {
  const glm::vec3 p(pos, t.LocalPosition().z);
  if (t.LocalPosition() != p) t.SetLocalPosition(p);
  const glm::quat q = glm::angleAxis(glm::radians(rotation), glm::vec3(0, 0, 1));
  if (t.LocalRotation() != q) t.SetLocalRotation(q);
}

// The size a child asks for: its own size on the anchors' span, or its text's width.
glm::vec2 SizeOf(const UiRect& r, glm::vec2 parentSize, float scale) {
  // Anchors 0 to 1 on a 400 wide parent with a size of -20 give 380. Groups pass a zero parent
  // size, so there only m_Size counts.
  glm::vec2 size = (r.m_AnchorMax - r.m_AnchorMin) * parentSize + r.m_Size;
  if (Label* label = r.GetObject().GetComponent<Label>(); label && label->m_AutoWidth)
    size.x = label->PreferredSize(scale).x;
  return glm::max(size, glm::vec2(0));
}

// Replaces the length along the group's axis by padding, active children and gaps; the other axis
// stays. Inner groups are fitted first, as their length is part of the sum. Padding 10 and 10,
// three children of 50 and spacing 5 give 180.
glm::vec2 FitGroup(const LayoutGroup& g, const Object& o, glm::vec2 size, float scale) {
  if (!g.m_FitContent) return size;
  const int axis = g.m_Axis == LayoutAxis::Horizontal ? 0 : 1;
  float len = axis == 0 ? g.m_Padding.x + g.m_Padding.y : g.m_Padding.z + g.m_Padding.w;
  int n = 0;
  for (auto& c : o.Children())
    if (UiRect* r = c->GetComponent<UiRect>(); r && c->ActiveSelf()) {
      glm::vec2 s = SizeOf(*r, glm::vec2(0), scale);
      if (LayoutGroup* inner = c->GetComponent<LayoutGroup>(); inner && inner != &g) s = FitGroup(*inner, *c, s, scale);
      len += s[axis];
      ++n;
    }
  if (n > 1) len += g.m_Spacing * float(n - 1);
  size[axis] = len;
  return size;
}

void LayoutChildren(Object& parent, glm::vec2 pmin, glm::vec2 psize, float scale);

// pos is where the pivot goes in the parent's space. The group is fitted before the size is
// stored, since the children are arranged inside the final size.
void Place(UiRect& r, glm::vec2 pos, glm::vec2 size, float scale) {
  if (LayoutGroup* g = r.GetObject().GetComponent<LayoutGroup>()) size = FitGroup(*g, r.GetObject(), size, scale);
  r.SetRectSize(size);
  SetLocal(r.GetTransform(), pos, r.m_Rotation);
  LayoutChildren(r.GetObject(), -r.m_Pivot * size, size, scale);
}

// Children outside a group are placed at once from their anchors. Those in a group are collected
// first, because the free space depends on all their sizes. A child without a UiRect hands the
// parent's rectangle on to its own children.
void LayoutChildren(Object& parent, glm::vec2 pmin, glm::vec2 psize, float scale) {
  LayoutGroup* group = parent.GetComponent<LayoutGroup>();
  if (group && !group->Enabled()) group = nullptr;
  std::vector<std::pair<UiRect*, glm::vec2>> arranged;
  for (auto& child : parent.Children()) {
    UiRect* r = child->GetComponent<UiRect>();
    if (!r) {
      LayoutChildren(*child, pmin, psize, scale);
      continue;
    }
    // Hidden children take no room in the group; they fall through to their anchors.
    if (group && child->ActiveSelf()) {
      glm::vec2 size = SizeOf(*r, glm::vec2(0), scale);
      if (LayoutGroup* g = child->GetComponent<LayoutGroup>()) size = FitGroup(*g, *child, size, scale);
      arranged.push_back({r, size});
      continue;
    }
    const glm::vec2 size = SizeOf(*r, psize, scale);
    // The pivot also picks the point within the anchors' span: anchors 0 to 1 and a pivot of 0.5
    // on a parent from -100 to 100 give 0.
    const glm::vec2 anchor = pmin + psize * (r->m_AnchorMin + (r->m_AnchorMax - r->m_AnchorMin) * r->m_Pivot);
    Place(*r, anchor + r->m_AnchoredPosition, size, scale);
  }
  if (!group || arranged.empty()) return;
  // Rows run left to right, columns top to bottom.
  const int axis = group->m_Axis == LayoutAxis::Horizontal ? 0 : 1, cross = 1 - axis;
  const glm::vec4 pad = group->m_Padding;
  // Padding is left, right, top, bottom in x, y, z, w.
  const glm::vec2 innerMin = pmin + glm::vec2(pad.x, pad.w), innerMax = pmin + psize - glm::vec2(pad.y, pad.z);
  float content = group->m_Spacing * float(arranged.size() - 1);
  for (auto& a : arranged) content += a.second[axis];
  const float free = (innerMax[axis] - innerMin[axis]) - content;
  const float k = group->m_Align == LayoutAlign::Start ? 0.f : group->m_Align == LayoutAlign::Center ? 0.5f : 1.f;
  // Inner width 300, three children of 80 and spacing 10: content 260, free 40, so a centred row
  // starts at 20. Content that is too long makes free negative and sticks out.
  float cursor = free * k;
  for (auto& [r, size] : arranged) {
    glm::vec2 lo;
    // lo is the lower left corner. Y grows upwards, so a column counts the cursor down from the
    // top edge.
    if (axis == 0) lo.x = innerMin.x + cursor;
    else lo.y = innerMax.y - cursor - size.y;
    const float room = (innerMax[cross] - innerMin[cross]) - size[cross];
    // Across a row, "start" is the top; across a column, the left.
    float c = group->m_CrossAlign == LayoutAlign::Center ? 0.5f : group->m_CrossAlign == LayoutAlign::Start ? 0.f : 1.f;
    if (axis == 0) c = 1 - c;
    lo[cross] = innerMin[cross] + room * c;
    Place(*r, lo + r->m_Pivot * size, size, scale);
    cursor += size[axis] + group->m_Spacing;
  }
}

// One enabled fader with m_BlocksTouches off is enough to take the object and everything below it
// out of picking.
bool BlocksTouches(const Object& o) {
  for (Fader* f : o.GetComponents<Fader>())
    if (f->Enabled() && !f->m_BlocksTouches) return false;
  return true;
}

// Faders on one object multiply, so two at 0.5 give 0.25; a non-finite alpha counts as 0 and hides
// the object.
float AlphaOf(const Object& o) {
  float a = 1;
  for (Fader* f : o.GetComponents<Fader>())
    if (f->Enabled()) a *= std::isfinite(f->m_Alpha) ? std::clamp(f->m_Alpha, 0.f, 1.f) : 0.f;
  return a;
}

// Visits parents before children, as BuildObject draws them. order is shared by reference through
// the whole walk, so a higher number means drawn later and thus in front.
void PickObject(Object& o, Canvas& canvas, glm::vec2 screen, int rank, int& order, std::vector<UiHit>& hits) {
  if (!o.ActiveInHierarchy() || !BlocksTouches(o)) return;
  if (Canvas* nested = o.GetComponent<Canvas>(); nested && nested != &canvas) return;  // picked on its own
  for (Graphic* g : o.GetComponents<Graphic>()) {
    ++order;
    if (!g->Enabled() || !g->m_HitTarget) continue;
    UiRect* r = g->Rect();
    if (r && r->ContainsScreenPoint(screen, canvas.EventCamera())) hits.push_back({g, rank, order});
  }
  for (auto& c : o.Children()) PickObject(*c, canvas, screen, rank, order, hits);
}

// Screen pixels per local unit of an element, as drawn.
float PixelScale(const Transform& t, const Canvas& canvas) {
  const glm::mat4& m = t.LocalToWorld();
  if (canvas.IsOverlay()) return glm::length(glm::vec3(m[0]));
  const Camera* cam = canvas.EventCamera();
  if (!cam) return 1;
  const glm::vec3 a = cam->WorldToScreenPoint(t.Position());
  // Steps along the camera's right, not the element's own axis, so an element turned edge-on does
  // not measure as zero.
  const glm::vec3 b = cam->WorldToScreenPoint(t.Position() + cam->GetTransform().Right() * glm::length(glm::vec3(m[0])));
  return a.z > 0 ? glm::length(glm::vec2(b - a)) : 1.f;
}

void BuildObject(Object& o, const Canvas& canvas, const glm::mat4& view, bool perspective, glm::vec2 screen, float alpha, UiBatch& batch) {
  if (!o.ActiveInHierarchy()) return;
  if (Canvas* nested = o.GetComponent<Canvas>(); nested && nested != &canvas) return;
  alpha *= AlphaOf(o);
  // Skips the whole subtree: each level multiplies by at most 1, so nothing below could become
  // visible again.
  if (!(alpha > 0.001f)) return;
  auto graphics = o.GetComponents<Graphic>();
  if (!graphics.empty()) {
    batch.SetTransform(view * o.GetTransform().LocalToWorld(), perspective, screen);
    DrawContext ctx{alpha, PixelScale(o.GetTransform(), canvas)};
    for (Graphic* g : graphics)
      if (g->Enabled()) g->Build(batch, ctx);
  }
  for (auto& c : o.Children()) BuildObject(*c, canvas, view, perspective, screen, alpha, batch);
}

}  // namespace

namespace {
int g_LiveInterfaces = 0;
}  // namespace

UiSystem::UiSystem(World& world) : m_World(world) {
  ++g_LiveInterfaces;
  // The input module goes first in the frame: routing reads what it has just applied.
  Input::Of(world);
  LoadSpriteSets();
}

// The font, the sprites and their atlas pages are shared by the interfaces of every world alive at
// once; when the last one goes they go too, so the next world packs its pages from empty and draws
// the same way whatever ran before it in the process (many worlds run one after another in tests).
UiSystem::~UiSystem() {
  if (--g_LiveInterfaces > 0) return;
  SpriteLibrary::ReleaseShared();
  Font::ReleaseShared();
  AtlasPage::ReleaseShared();
}

UiSystem& UiSystem::Of(World& world) {
  if (auto* s = world.GetSystem<UiSystem>()) return *s;
  return world.AddSystem<UiSystem>(world);
}

void UiSystem::LoadSpriteSets() {
  const DataLibrary* library = DataLibrary::Of(m_World);
  if (!library) return;
  for (const SpriteSetData* set : library->LoadAll<SpriteSetData>("Sprites")) SpriteLibrary::Shared().AddSet(*set);
}

void UiSystem::OnStage(FrameStage stage) {
  if (stage == FrameStage::Events) {
    // Publishes the previous frame's total: its Events and Render layouts have both been added up
    // by now.
    m_LayoutMs = m_LayoutMsThisFrame;
    m_LayoutMsThisFrame = 0;
    // Touches land on what the last frame showed, laid out after all its movement: only canvases
    // that were not on screen then (or a resized screen) need laying out before routing.
    Layout(true);
    Route();
  } else if (stage == FrameStage::Render) {
    Layout(false);
  }
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
  // Hidden canvases wait: one is laid out again before it is drawn or touched, once it shows.
  std::vector<Canvas*> roots;
  for (Canvas* c : m_World.FindAll<Canvas>(false))
    if (!c->GetObject().Parent() || !c->GetObject().Parent()->GetComponentInParent<Canvas>()) roots.push_back(c);
  return roots;
}

void UiSystem::LayoutAll() {
  for (Canvas* c : RootCanvases()) LayoutCanvas(*c);
}

void UiSystem::Layout(bool onlyNew) {
  const auto start = std::chrono::steady_clock::now();
  const glm::ivec2 screen = RenderSettings::Of(m_World).ScreenSize();
  const bool resized = screen != m_LaidOutScreen;
  std::vector<Ref<Canvas>> laidOut;
  for (Canvas* c : RootCanvases()) {
    const bool known = std::any_of(m_LaidOut.begin(), m_LaidOut.end(), [c](const Ref<Canvas>& r) { return r.Get() == c; });
    if (!onlyNew || resized || !known) LayoutCanvas(*c);
    laidOut.emplace_back(c);
  }
  // Only the full pass replaces the record, so a canvas hidden in the last Render stage counts as
  // new once it shows.
  if (!onlyNew) {
    m_LaidOut = std::move(laidOut);
    m_LaidOutScreen = screen;
  }
  m_LayoutMsThisFrame += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
  canvas.MarkLaidOut();
  Object& o = canvas.GetObject();
  Transform& t = o.GetTransform();
  UiRect* rect = o.GetComponent<UiRect>();
  glm::vec2 size, pivot = rect ? rect->m_Pivot : glm::vec2(0.5f);
  float scale = 1;
  if (canvas.IsOverlay()) {
    // The canvas covers the screen: its world units are screen pixels.
    scale = canvas.ScaleFactor();
    const glm::vec2 screen(RenderSettings::Of(canvas.GetWorld()).ScreenSize());
    // A 1920 by 1080 screen at scale 1.5 is laid out as 1280 by 720, and the local scale stretches
    // it back. Placing the pivot at screen * pivot brings the lower left corner to (0, 0).
    size = screen / scale;
    const glm::vec3 pos(screen * pivot, 0);
    if (t.Position() != pos) t.SetPosition(pos);
    if (t.Rotation() != glm::quat(1, 0, 0, 0)) t.SetRotation(glm::quat(1, 0, 0, 0));
    if (t.LocalScale() != glm::vec3(scale)) t.SetLocalScale(glm::vec3(scale));
  } else {
    size = rect ? rect->m_Size : canvas.m_ReferenceResolution;
    if (canvas.m_FaceCamera)
      if (Camera* cam = canvas.EventCamera()) {
        const glm::quat q = cam->GetTransform().Rotation();
        if (t.Rotation() != q) t.SetRotation(q);
      }
    // Measures how many pixels one local unit covers; the layout uses it only for the width of
    // automatic labels. It stays 1 without a camera or with the canvas behind it.
    if (Camera* cam = canvas.EventCamera()) {
      const glm::vec3 a = cam->WorldToScreenPoint(t.Position());
      const glm::vec3 b = cam->WorldToScreenPoint(t.Position() + cam->GetTransform().Right() * t.LossyScale().x);
      if (a.z > 0) scale = std::max(1e-3f, glm::length(glm::vec2(b - a)));
    }
  }
  if (rect) rect->SetRectSize(size);
  LayoutChildren(o, -pivot * size, size, scale);
}

// Back to front: world canvases from far to near, then overlays by rising m_SortOrder. BuildBatch
// draws in this order and Pick takes the index as rank, so both must use the same list.
std::vector<Canvas*> UiSystem::SortedCanvases() const {
  std::vector<Canvas*> world, overlay;
  for (Canvas* c : m_World.FindAll<Canvas>(false)) {
    if (!c->IsActiveAndEnabled()) continue;
    const Object* parent = c->GetObject().Parent();
    if (parent && parent->GetComponentInParent<Canvas>()) continue;  // drawn with its parent canvas
    (c->IsOverlay() ? overlay : world).push_back(c);
  }
  auto distance = [](Canvas* c) {
    Camera* cam = c->EventCamera();
    return cam ? glm::length(c->GetTransform().Position() - cam->GetTransform().Position()) : 0.f;
  };
  std::stable_sort(world.begin(), world.end(), [&](Canvas* a, Canvas* b) { return distance(a) > distance(b); });
  std::stable_sort(overlay.begin(), overlay.end(), [](Canvas* a, Canvas* b) { return a->m_SortOrder < b->m_SortOrder; });
  world.insert(world.end(), overlay.begin(), overlay.end());
  return world;
}

void UiSystem::PickCanvas(Canvas& canvas, glm::vec2 screen, int rank, std::vector<UiHit>& hits) {
  int order = 0;
  PickObject(canvas.GetObject(), canvas, screen, rank, order, hits);
}

void UiSystem::SortHits(std::vector<UiHit>& hits) {
  std::stable_sort(hits.begin(), hits.end(), [](const UiHit& a, const UiHit& b) {
    if (a.canvasRank != b.canvasRank) return a.canvasRank > b.canvasRank;
    return a.order > b.order;
  });
}

void UiSystem::Pick(glm::vec2 screen, std::vector<UiHit>& hits) const {
  hits.clear();
  const std::vector<Canvas*> canvases = SortedCanvases();
  for (std::size_t i = 0; i < canvases.size(); ++i) {
    // A canvas without an enabled HitTester lets touches through but still uses up its index,
    // which keeps the ranks in drawing order.
    HitTester* tester = canvases[i]->GetObject().GetComponent<HitTester>();
    if (!tester || !tester->IsActiveAndEnabled()) continue;
    PickCanvas(*canvases[i], screen, static_cast<int>(i), hits);
  }
  SortHits(hits);
}

bool UiSystem::IsOverUi(glm::vec2 screen) const {
  std::vector<UiHit> hits;
  Pick(screen, hits);
  return !hits.empty();
}

bool UiSystem::IsPointerOverUi() const { return IsOverUi(Input::Of(m_World).Position()); }

// Takes the nearest control from the object upwards. The canvas object itself is still checked
// before the walk stops, and controls beyond it are out of reach.
Control* UiSystem::ControlOf(const Object& object) {
  for (const Object* o = &object; o; o = o->Parent()) {
    if (Control* c = o->GetComponent<Control>()) return c;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

void UiSystem::Route() {
  Input& input = Input::Of(m_World);
  const glm::vec2 pos = input.Position();
  if (input.Pressed()) {
    if (Control* old = m_Pressed.Get()) old->m_Pressed = false;
    m_Pressed.Reset();
    std::vector<UiHit> hits;
    Pick(pos, hits);
    // Only the front-most element takes the tap; a panel in front shields what is behind it.
    Control* control = hits.empty() ? nullptr : ControlOf(hits.front().graphic->GetObject());
    // A control that is not interactable gets nothing, yet still shields what lies behind it.
    if (control && control->IsInteractable()) {
      m_Pressed.Reset(control);
      control->m_Pressed = true;
      control->OnPointerDown(pos);
    }
  } else if (Control* c = m_Pressed.Get(); c && input.Held()) {
    c->OnPointerDrag(pos);
  }
  // Not an else: press and release can arrive in one frame, and the control then gets both calls.
  if (input.Released()) {
    if (Control* c = m_Pressed.Get()) {
      std::vector<UiHit> hits;
      Pick(pos, hits);
      // The release counts as on the control only if the front-most hit still leads to it.
      // OnPointerUp is called either way, after the pressed flag is cleared.
      const bool over = !hits.empty() && ControlOf(hits.front().graphic->GetObject()) == c && c->IsInteractable();
      c->m_Pressed = false;
      c->OnPointerUp(pos, over);
    }
    m_Pressed.Reset();
  }
}

void UiSystem::BuildBatch(UiBatch& batch) const {
  batch.Clear();
  const glm::vec2 screen(RenderSettings::Of(m_World).ScreenSize());
  for (Canvas* canvas : SortedCanvases()) {
    glm::mat4 view(1);
    bool perspective = false;
    if (!canvas->IsOverlay()) {
      Camera* cam = canvas->EventCamera();
      if (!cam || cam->WorldToScreenPoint(canvas->GetTransform().Position()).z <= 0) continue;
      view = cam->ViewProjection();
      perspective = true;
    }
    BuildObject(canvas->GetObject(), *canvas, view, perspective, screen, 1.f, batch);
  }
}

// Needs the OpenGL context current. The renderer is made on the first draw, so an interface that
// is never drawn has none.
void UiSystem::DrawScreen(glm::ivec2 screenSize) {
  BuildBatch(m_Batch);
  if (!m_Gl) m_Gl = std::make_unique<UiGlRenderer>();
  m_Stats.canvases = static_cast<int>(SortedCanvases().size());
  m_Stats.quads = static_cast<int>(m_Batch.QuadCount());
  m_Stats.drawCalls = m_Gl->Draw(m_Batch, screenSize);
}

// Call with the context still current, as Release needs it. A later DrawScreen makes a new
// renderer.
void UiSystem::ReleaseGl() {
  if (m_Gl) m_Gl->Release();
  m_Gl.reset();
}

}  // namespace eng::ui
