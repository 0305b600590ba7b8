#pragma once
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/HitTester.h"
#include "engine/ui/UiBatch.h"

namespace eng {
class Object;
}

namespace eng::ui {

class Canvas;
class Control;
class UiGlRenderer;

// The interface of a world. Once a frame, after all movement and before drawing, it lays every
// shown canvas out, inactive elements included (a canvas that appeared since is laid out before
// routing too). At the start of every frame (after input) it routes the primary pointer: a press goes to the control of the
// front-most element under it (overlay canvases by sort order above world canvases by distance),
// drags follow it, and the release clicks when it ends over the same control. After the cameras it
// draws every canvas over the screen as batched quads. Layout, hit tests and routing are pure
// logic and run headless; only drawing needs GL.
class UiSystem final : public WorldSystem, public ScreenPass {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;
  // The world's interface; added on first use, with the sprite sets of its data library.
  static UiSystem& Of(World& world);

  void OnStage(FrameStage stage) override;
  void DrawScreen(glm::ivec2 screenSize) override;
  void ReleaseGl() override;

  // Lays out every shown canvas now.
  void LayoutAll();
  static void LayoutCanvas(Canvas& canvas);
  // Every element under the point on canvases with an enabled hit tester, front-most first.
  void Pick(glm::vec2 screen, std::vector<UiHit>& hits) const;
  bool IsOverUi(glm::vec2 screen) const;
  bool IsPointerOverUi() const;
  // Builds the geometry of every visible canvas (what drawing uploads).
  void BuildBatch(UiBatch& batch) const;

  // The canvases to draw, back to front.
  std::vector<Canvas*> SortedCanvases() const;
  static void PickCanvas(Canvas& canvas, glm::vec2 screen, int rank, std::vector<UiHit>& hits);
  static void SortHits(std::vector<UiHit>& hits);
  // The control a touch on this element goes to: the element's own or the nearest above it.
  static Control* ControlOf(const Object& object);

  struct Stats {
    int canvases = 0;
    int quads = 0;
    int drawCalls = 0;
  };
  const Stats& LastStats() const { return m_Stats; }
  // Milliseconds the last frame spent laying canvases out (for the frame benchmarks).
  double LastLayoutMs() const { return m_LayoutMs; }

 private:
  void Route();
  std::vector<Canvas*> RootCanvases() const;
  // Every shown canvas, or (onlyNew) those the last full layout did not see.
  void Layout(bool onlyNew);
  void LoadSpriteSets();

  World& m_World;
  Ref<Control> m_Pressed;
  UiBatch m_Batch;
  std::unique_ptr<UiGlRenderer> m_Gl;
  Stats m_Stats;
  double m_LayoutMs = 0;
  std::vector<Ref<Canvas>> m_LaidOut;  // the canvases of the last full layout
  glm::ivec2 m_LaidOutScreen{-1};
  double m_LayoutMsThisFrame = 0;
};

}  // namespace eng::ui
