#pragma once
// Builds small interfaces in code for the interface tests: a 540 x 960 screen, overlay and world
// canvases, rectangles, images, buttons, and a helper that taps a screen point through the input.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fader.h"
#include "engine/ui/HitTester.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::RenderSettings::Of(world).SetScreenSize({540, 960});
    eng::Input::Of(world);
    ui = &eng::ui::UiSystem::Of(world);
  }

  eng::ui::Canvas& Overlay(const std::string& name, int sortOrder = 0) {
    eng::Object& o = world.CreateObject(name);
    auto& c = o.AddComponent<eng::ui::Canvas>();
    c.m_SortOrder = sortOrder;
    o.AddComponent<eng::ui::UiRect>();
    o.AddComponent<eng::ui::HitTester>();
    return c;
  }

  // A rectangle anchored at a point of its parent, its pivot at the centre.
  eng::ui::UiRect& Rect(const std::string& name, eng::Object& parent, glm::vec2 pos, glm::vec2 size,
                        glm::vec2 anchor = glm::vec2(0)) {
    eng::Object& o = world.CreateObject(name, &parent);
    auto& r = o.AddComponent<eng::ui::UiRect>();
    r.SetAnchor(anchor);
    r.m_AnchoredPosition = pos;
    r.m_Size = size;
    return r;
  }

  eng::ui::UiImage& Image(const std::string& name, eng::Object& parent, glm::vec2 pos, glm::vec2 size) {
    return Rect(name, parent, pos, size).GetObject().AddComponent<eng::ui::UiImage>();
  }

  eng::ui::Button& MakeButton(const std::string& name, eng::Object& parent, glm::vec2 pos, glm::vec2 size) {
    eng::ui::UiImage& img = Image(name, parent, pos, size);
    return img.GetObject().AddComponent<eng::ui::Button>();
  }

  // Down on one frame, up on the next.
  void Tap(glm::vec2 at) {
    auto& input = eng::Input::Of(world);
    input.Queue({eng::PointerEvent::Kind::Down, at, 1, true});
    world.Frame(1.f / 60);
    input.Queue({eng::PointerEvent::Kind::Up, at, 1, true});
    world.Frame(1.f / 60);
  }

  std::string FrontName(glm::vec2 at) {
    std::vector<eng::ui::UiHit> hits;
    ui->Pick(at, hits);
    return hits.empty() ? "" : hits.front().graphic->GetObject().Name();
  }

  eng::World world;
  eng::ui::UiSystem* ui = nullptr;
};
