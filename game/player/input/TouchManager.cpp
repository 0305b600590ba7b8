/*
 * Forwards each query to the world's input, render settings or interface system, looked up afresh
 * on every call. It holds nothing but a plain world pointer, so short-lived instances lose no
 * state, but the world must outlive them.
 */
#include "game/player/input/TouchManager.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiSystem.h"

namespace game {

bool TouchManager::Pressed() const { return eng::Input::Of(*m_World).Pressed(); }
bool TouchManager::Held() const { return eng::Input::Of(*m_World).Held(); }
bool TouchManager::Released() const { return eng::Input::Of(*m_World).Released(); }
glm::vec2 TouchManager::Position() const { return eng::Input::Of(*m_World).Position(); }

glm::vec2 TouchManager::ScreenSize() const { return glm::vec2(eng::RenderSettings::Of(*m_World).ScreenSize()); }

bool TouchManager::IsOverUI(glm::vec2 _ScreenPos) const { return eng::ui::UiSystem::Of(*m_World).IsOverUi(_ScreenPos); }

void TouchManager::SetMultiTouch(bool _Enabled) const { eng::Input::Of(*m_World).SetMultiTouch(_Enabled); }

}  // namespace game
