#pragma once
#include <type_traits>

#include "engine/core/Ref.h"

namespace game {

// The absence test used on lists of world objects: true for an empty reference, for a value that
// is not an engine object, and for an engine object that has been destroyed.
class Extensions {
 public:
  template <class T>
  static bool IsNull(const eng::Ref<T>& _Ref) {
    return !_Ref.Valid();
  }
  // For a pointer the caller knows is not dangling (held next to its life token).
  template <class T>
  static bool IsNull(const T* _Value) {
    if (!_Value) return true;
    const eng::Tracked* tracked;
    if constexpr (std::is_base_of_v<eng::Tracked, T>) tracked = _Value;
    else if constexpr (std::is_polymorphic_v<T>) tracked = dynamic_cast<const eng::Tracked*>(_Value);
    else tracked = nullptr;
    return !tracked || !tracked->IsAlive();
  }
};

}  // namespace game
