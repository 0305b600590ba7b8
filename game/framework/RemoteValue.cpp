/*
 * Reads a value from the current services by key, falling back to the built-in default when none
 * are installed.
 */
#include "game/framework/RemoteValue.h"

#include "game/services/RemoteConfig.h"
#include "game/services/Services.h"

namespace game {

template <class T>
T RemoteValue<T>::Get() const {
  services::Services* services = services::Services::Current();
  if (!services) return m_Default;
  return services->Remote().Get<T>(m_Key, m_Default);
}

// Get is defined only in this file, so another value type needs its own line here.
template class RemoteValue<bool>;
template class RemoteValue<int>;
template class RemoteValue<double>;

}  // namespace game
