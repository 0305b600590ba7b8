#pragma once
// Small interfaces for the touch and joystick tests: a 540 x 960 screen (canvas units are pixels,
// the canvas centre is (270, 480)), the joystick built as the game scene builds it, and pointer
// helpers that each run one frame.
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/player/input/VisualJoystick.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game::testing_support {

class InputTest : public GameTest {
 protected:
  static constexpr glm::vec2 kCentre{270, 480};
  static constexpr glm::vec2 kRest{0, -290};  // the joystick base's rest position, canvas local
  static constexpr float kDt = 1.f / 60;

  InputTest() {
    eng::RenderSettings::Of(world).SetScreenSize({540, 960});
    eng::Input::Of(world);
    eng::ui::UiSystem::Of(world);
  }

  // The joystick on a full-screen overlay canvas, base at kRest, knob inside it.
  VisualJoystick& MakeJoystick(float amplitude = 70, float deadZone = 8) {
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject("Joystick");
    root.AddComponent<eng::ui::Canvas>();
    root.AddComponent<eng::ui::UiRect>();
    eng::ui::UiRect& base = Rect("Base", root, kRest, {180, 180});
    eng::ui::UiRect& knob = Rect("Knob", base.GetObject(), {0, 0}, {84, 84});
    auto& joystick = root.AddComponent<VisualJoystick>();
    joystick.m_Amplitude = amplitude;
    joystick.m_DeadZone = deadZone;
    joystick.m_ContainerTr.Reset(&base);
    joystick.m_DotTr.Reset(&knob);
    return joystick;
  }

  eng::ui::UiRect& Rect(const std::string& name, eng::Object& parent, glm::vec2 pos, glm::vec2 size) {
    eng::Object& o = world.CreateObject(name, &parent);
    auto& r = o.AddComponent<eng::ui::UiRect>();
    r.m_AnchoredPosition = pos;
    r.m_Size = size;
    return r;
  }

  // Screen pixels of a point given in canvas-local units.
  static glm::vec2 Screen(glm::vec2 local) { return kCentre + local; }

  void Pointer(eng::PointerEvent::Kind kind, glm::vec2 local) {
    eng::Input::Of(world).Queue({kind, Screen(local), 1, true});
    Frame(kDt);
  }
  void Down(glm::vec2 local) { Pointer(eng::PointerEvent::Kind::Down, local); }
  void Move(glm::vec2 local) { Pointer(eng::PointerEvent::Kind::Move, local); }
  void Up(glm::vec2 local) { Pointer(eng::PointerEvent::Kind::Up, local); }
};

inline void ExpectNear3(glm::vec3 actual, glm::vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

}  // namespace game::testing_support
