#pragma once
#include <memory>
#include <type_traits>

namespace eng {

// Shared between an object (or component) and every Ref to it. The owner clears `alive` when it is
// destroyed, so references held elsewhere see the target as absent without dangling.
struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point at: scene objects and components.
class Tracked {
 public:
  Tracked() : m_Token(std::make_shared<LifeToken>()) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { m_Token->alive = false; }

  // False from the moment the engine destroys this (the end of the frame that asked for it).
  bool IsAlive() const { return m_Token->alive; }
  const std::shared_ptr<LifeToken>& Token() const { return m_Token; }

 protected:
  void MarkDestroyed() { m_Token->alive = false; }

 private:
  std::shared_ptr<LifeToken> m_Token;
};

// A weak handle to an object, a component or an interface a component implements. It tests false
// once the target has been destroyed, so "destroyed objects count as absent" holds everywhere.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  Ref(T& target) { Reset(&target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : m_Ptr(other.m_Ptr), m_Token(other.m_Token) {}

  void Reset(T* target = nullptr) {
    m_Ptr = target;
    m_Token.reset();
    if (!target) return;
    const Tracked* tracked;
    if constexpr (std::is_base_of_v<Tracked, T>) {
      tracked = target;
    } else {
      tracked = dynamic_cast<const Tracked*>(target);  // an interface of a component
    }
    if (tracked) m_Token = tracked->Token();
    else m_Ptr = nullptr;  // not something the engine tracks: refuse rather than dangle
  }

  T* Get() const { return Valid() ? m_Ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Valid(); }
  bool Valid() const { return m_Ptr && m_Token && m_Token->alive; }

  // Two refs are equal when they name the same target, alive or not.
  template <class U>
  bool operator==(const Ref<U>& other) const { return static_cast<const void*>(m_Ptr) == static_cast<const void*>(other.m_Ptr); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  template <class U>
  friend class Ref;
  T* m_Ptr = nullptr;
  std::shared_ptr<LifeToken> m_Token;
};

// True when the reference is empty or its target has been destroyed.
template <class T>
bool IsNull(const Ref<T>& ref) { return !ref.Valid(); }

}  // namespace eng
