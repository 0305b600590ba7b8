#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace eng::test {

// A component that writes every hook it receives into a shared journal ("Name.Hook"), so tests can
// compare the order of hooks across objects.
class Probe : public Component {
 public:
  Probe(std::vector<std::string>& journal, std::string name, int order = 0)
      : m_Journal(journal), m_Name(std::move(name)), m_Order(order) {}

  int ExecutionOrder() const override { return m_Order; }
  std::function<void(Probe&)> onCreate, onBegin, onTick;

 protected:
  void OnCreate() override { Note("Create"); if (onCreate) onCreate(*this); }
  void OnActivate() override { Note("Activate"); }
  void OnDeactivate() override { Note("Deactivate"); }
  void OnBegin() override { Note("Begin"); if (onBegin) onBegin(*this); }
  void OnTick() override { Note("Tick"); if (onTick) onTick(*this); }
  void OnLateTick() override { Note("Late"); }
  void OnTeardown() override { Note("Teardown"); }
  void OnAppQuit() override { Note("Quit"); }

 private:
  void Note(const char* hook) { m_Journal.push_back(m_Name + "." + hook); }
  std::vector<std::string>& m_Journal;
  std::string m_Name;
  int m_Order;
};

inline constexpr float kFrame = 1.f / 60.f;

}  // namespace eng::test
