#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace game {

class GoalView;
class NeedCurrency;

// Keeps the mission panel's needed-resources lines equal to what a structure still needs: one line
// per kind with the remaining count, coloured when the player already carries enough. It follows
// both the structure's payments and the player's stack until stopped.
class NeedsMirror {
 public:
  ~NeedsMirror() { Stop(); }

  void Start(NeedCurrency* _Need);
  void UpdateUI();
  // Removes the subscriptions and every line.
  void Stop();

 private:
  eng::Ref<NeedCurrency> m_NeedCurrency;
  eng::ScopedConnection m_NeedConnection;
  eng::ScopedConnection m_StackConnection;
  bool m_Running = false;
};

}  // namespace game
