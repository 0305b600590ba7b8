#pragma once
#include <string_view>

namespace game {

// One remote tuning value: its key ("B_", "I_" or "F_" followed by the name), its type (bool, int
// or double) and its built-in default. Every read is one in-memory lookup in the publisher layer's
// remote configuration, so a value can change between two reads; it keeps nothing itself. Without
// installed services (tools, some tests) a read gives the default.
template <class T>
class RemoteValue {
 public:
  constexpr RemoteValue(const char* key, T defaultValue) : m_Key(key), m_Default(defaultValue) {}

  T Get() const;
  operator T() const { return Get(); }

  constexpr std::string_view Key() const { return m_Key; }
  // The name under which the game knows the value: the key without its type prefix.
  constexpr std::string_view Name() const { return std::string_view(m_Key).substr(2); }
  constexpr T Default() const { return m_Default; }

 private:
  const char* m_Key;
  T m_Default;
};

extern template class RemoteValue<bool>;
extern template class RemoteValue<int>;
extern template class RemoteValue<double>;

}  // namespace game
