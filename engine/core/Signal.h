#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class Component;

namespace detail {
// One subscriber of a signal. Shared between the signal's list and the Connection handles, so a
// handle can cut it even after the signal itself is gone.
struct SlotBase {
  bool connected = true;
  std::shared_ptr<LifeToken> owner;  // when set, the slot is skipped once its owner is destroyed
  virtual ~SlotBase() = default;
  bool Callable() const { return connected && (!owner || owner->alive); }
};
}  // namespace detail

// A handle to one subscription. Copyable; Disconnect() is safe at any time, also during an
// emission and after the signal is gone.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<detail::SlotBase> slot) : m_Slot(std::move(slot)) {}
  void Disconnect() {
    if (auto s = m_Slot.lock()) s->connected = false;
    m_Slot.reset();
  }
  bool Connected() const {
    auto s = m_Slot.lock();
    return s && s->Callable();
  }

 private:
  std::weak_ptr<detail::SlotBase> m_Slot;
};

// A connection that is cut when this handle goes out of scope.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : m_Connection(std::move(c)) {}
  ScopedConnection(ScopedConnection&& other) noexcept : m_Connection(std::exchange(other.m_Connection, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      m_Connection.Disconnect();
      m_Connection = std::exchange(other.m_Connection, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { m_Connection.Disconnect(); }
  void Disconnect() { m_Connection.Disconnect(); }
  bool Connected() const { return m_Connection.Connected(); }

 private:
  Connection m_Connection;
};

// A named multicast notification. Subscribers are called synchronously in subscription order.
// An emission walks the list as it was when the emission began: a subscriber added during it is
// first called by the next emission; one removed during it is not called from then on. Connecting
// with an owner (a component or an object) ties the
// subscription to that component: it is cut when the component is destroyed, so a subscriber can
// never be called after it is gone.
template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() {
    for (auto& s : m_Slots) s->connected = false;
  }

  Connection Connect(Handler handler) { return Add(std::move(handler), nullptr); }

  // The subscription lasts until `owner` is destroyed (or Disconnect is called).
  Connection Connect(const Tracked& owner, Handler handler) { return Add(std::move(handler), owner.Token()); }

  template <class... EmitArgs>
  void Emit(EmitArgs&&... args) const {
    if (m_Slots.empty()) return;
    auto snapshot = m_Slots;  // shared_ptrs keep each slot alive through the emission
    for (auto& slot : snapshot) {
      if (slot->Callable()) static_cast<Slot&>(*slot).handler(args...);
    }
    Prune();
  }

  bool HasListeners() const {
    for (auto& s : m_Slots)
      if (s->Callable()) return true;
    return false;
  }
  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (auto& s : m_Slots)
      if (s->Callable()) ++n;
    return n;
  }
  void DisconnectAll() {
    for (auto& s : m_Slots) s->connected = false;
    m_Slots.clear();
  }

 private:
  struct Slot : detail::SlotBase {
    Handler handler;
  };

  Connection Add(Handler handler, std::shared_ptr<LifeToken> owner) {
    Prune();
    auto slot = std::make_shared<Slot>();
    slot->handler = std::move(handler);
    slot->owner = std::move(owner);
    m_Slots.push_back(slot);
    return Connection(std::weak_ptr<detail::SlotBase>(slot));
  }

  void Prune() const {
    std::erase_if(m_Slots, [](const std::shared_ptr<detail::SlotBase>& s) { return !s->Callable(); });
  }

  mutable std::vector<std::shared_ptr<detail::SlotBase>> m_Slots;
};

}  // namespace eng
