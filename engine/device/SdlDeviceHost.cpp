/*
 * Carries out device requests through SDL and holds at most one game controller open between
 * calls. Vibrate gets it from FindRumbleController, which reuses the open one while it is attached
 * and otherwise searches again. If the controller subsystem fails to start, only vibration is
 * lost.
 */
#include "engine/device/SdlDeviceHost.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/device/LocalNotification.h"

namespace eng::device {

SdlDeviceHost::SdlDeviceHost() {
  m_SubsystemReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!m_SubsystemReady) Log::Warning(std::string("device: no game controller support, vibrations are logged: ") + SDL_GetError());
}

SdlDeviceHost::~SdlDeviceHost() {
  // The controller has to be closed before its subsystem shuts down.
  if (m_Controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(m_Controller));
  if (m_SubsystemReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlDeviceHost::OpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Warning("device: the system could not open " + url + ": " + SDL_GetError());
  return false;
}

void* SdlDeviceHost::FindRumbleController() {
  auto* current = static_cast<SDL_GameController*>(m_Controller);
  if (current && SDL_GameControllerGetAttached(current)) return current;
  // The held controller was unplugged. Its handle still has to be closed before the search for
  // another.
  if (current) SDL_GameControllerClose(current);
  m_Controller = nullptr;
  if (!m_SubsystemReady) return nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (c && SDL_GameControllerHasRumble(c)) {
      m_Controller = c;
      return c;
    }
    // Opened only to ask about rumble, so it is closed again when it has none.
    if (c) SDL_GameControllerClose(c);
  }
  return nullptr;
}

bool SdlDeviceHost::Vibrate(HapticImpact impact) {
  auto* controller = static_cast<SDL_GameController*>(FindRumbleController());
  if (!controller) return false;
  // These are the Light values; Medium and Heavy replace them below. Both motors get the same
  // strength, and 0xFFFF is the full range.
  Uint16 strength = 0x4000;
  Uint32 ms = 40;
  if (impact == HapticImpact::Medium) strength = 0x9000, ms = 60;
  if (impact == HapticImpact::Heavy) strength = 0xFFFF, ms = 90;
  return SDL_GameControllerRumble(controller, strength, strength, ms) == 0;
}

void SdlDeviceHost::ShowNotification(const LocalNotification& notification) {
  Log::Message("[Reminder] " + notification.title + ": " + notification.text);
}

}  // namespace eng::device
