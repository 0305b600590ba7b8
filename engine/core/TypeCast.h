#pragma once
#include <climits>
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace eng {

// A dynamic_cast that remembers its answer per dynamic type. Component and system lookups ask the
// same question ("is this a UiRect?") of the same few dozen types every frame; dynamic_cast walks
// the class hierarchy and compares type names each time. For one most-derived type the cast is
// always the same pointer offset (or always fails), so it is worked out once per thread and reused.
class TypeCast {
 public:
  template <class T, class Base>
  static T* To(Base* object) {
    if (!object) return nullptr;
    using Target = std::remove_const_t<T>;
    using Source = std::remove_const_t<Base>;
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const std::type_info* type = &typeid(*object);
    auto it = offsets.find(type);
    if (it == offsets.end()) {
      Target* cast = dynamic_cast<Target*>(const_cast<Source*>(object));
      const std::ptrdiff_t offset =
          cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(object) : kNoCast;
      it = offsets.emplace(type, offset).first;
    }
    if (it->second == kNoCast) return nullptr;
    return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(object)) + it->second);
  }

 private:
  static constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;
};

}  // namespace eng
