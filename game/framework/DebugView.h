#pragma once
#include "engine/input/Keys.h"
#include "engine/core/Ref.h"
#include "game/framework/View.h"

namespace eng::ui {
class Button;
}

namespace game {

// The developers' panel: a currency cheat and the frame recorder's switches. No game code shows it; in
// debug builds F1 toggles it, and in release builds it never shows.
class DebugView : public View<DebugView> {
 public:
  // SDL's key code of F1.
  static constexpr int c_ToggleKey = eng::keys::F1;
  // Whether this build lets the panel show at all.
  static constexpr bool c_Reachable =
#ifdef NDEBUG
      false;
#else
      true;
#endif

  eng::Ref<eng::ui::Button> m_CheatButton;
  eng::Ref<eng::ui::Button> m_ProfilerStartButton;
  eng::Ref<eng::ui::Button> m_ProfilerEndButton;

  static void BindFields(eng::Fields<DebugView>& f);

  void Show() override;
  // Shows the panel when hidden, hides it when shown.
  void Toggle();

  void OnCheatButton();
  void OnProfilerStartButton();
  void OnProfilerEndButton();

 protected:
  void OnCreate() override;
};

}  // namespace game
