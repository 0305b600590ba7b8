#pragma once
#include <string>

#include "engine/core/Signal.h"
#include "game/bonus/Bonus.h"

namespace game {

class RVBonusData;
class RVButtonUI;

// A bonus paid with a rewarded-video ticket or a rewarded video. Standing on it suggests the video
// to analytics; its button shows which of the two will pay. A failed or refused video leaves it on
// the ground. The reward is granted even when the pickup is gone by the time the video has been
// watched (another pickup of its kind taken meanwhile, its spot withdrawing it).
class RVBonus : public Bonus {
 public:
  static constexpr const char* c_StarterPackTrigger = "RVChest";

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    Bonus::BindFields(f);
  }

  const RVBonusData* GetRVData() const;
  RVButtonUI* GetRVButton() const;
  void RefreshButton();
  void OnEnter() override;
  void OnButton() override;
  // Paid: the bonus is taken and the pickup goes.
  virtual void OnRewardGranted(bool _FromRVTicket);
  virtual void OnRVFailed() {}

 protected:
  void OnBegin() override;

 private:
  bool m_IsRVAvailable = false;
  eng::ScopedConnection m_AdsConnection;
};

}  // namespace game
