/*
 * Connects the panel's buttons to the currency cheat and the frame recorder when the view is
 * created. Showing passes through Show, which refuses in builds that define NDEBUG.
 */
#include "game/framework/DebugView.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "game/framework/FrameProfiler.h"
#include "game/player/Player.h"

namespace game {

ENG_COMPONENT(DebugView);

void DebugView::BindFields(eng::Fields<DebugView>& f) {
  View<DebugView>::BindFields(f);
  f("m_CheatButton", &DebugView::m_CheatButton);
  f("m_ProfilerStartButton", &DebugView::m_ProfilerStartButton);
  f("m_ProfilerEndButton", &DebugView::m_ProfilerEndButton);
}

void DebugView::OnCreate() {
  View<DebugView>::OnCreate();
  // A button field left empty is skipped, so a layout may leave out some of them.
  if (eng::ui::Button* b = m_CheatButton.Get()) b->OnClick().Connect(*this, [this] { OnCheatButton(); });
  if (eng::ui::Button* b = m_ProfilerStartButton.Get()) b->OnClick().Connect(*this, [this] { OnProfilerStartButton(); });
  if (eng::ui::Button* b = m_ProfilerEndButton.Get()) b->OnClick().Connect(*this, [this] { OnProfilerEndButton(); });
}

void DebugView::Show() {
  if (!c_Reachable) return;  // release builds never show the developers' panel
  View<DebugView>::Show();
}

void DebugView::Toggle() {
  // In a release build a hidden panel stays hidden, as this ends in Show's early return.
  if (IsVisible()) Hide();
  else Show();
}

void DebugView::OnCheatButton() {
  if (Player* player = Player::Instance()) player->GiveCurrencyCheat();
  else eng::Log::Warning("[DebugView] The currency cheat needs a player on the planet; there is none");
}

void DebugView::OnProfilerStartButton() {
  // Start and Stop both fetch the recorder through the view's world, so the view keeps no
  // recording state itself.
  FrameProfiler::Of(GetWorld()).Start(eng::device::Device::Current().TempDir() / "mylog");
}

void DebugView::OnProfilerEndButton() { FrameProfiler::Of(GetWorld()).Stop(); }

}  // namespace game
