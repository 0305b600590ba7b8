#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/world/revive/Revivable.h"

namespace game {

class Bonus;
class BonusData;

// A place of the planet that offers one bonus, again and again: its pickup lies on the spot, and
// once taken (or withdrawn because the same kind was taken elsewhere) it comes back RV_SPOT_DELAY
// seconds later, as soon as the bonus can be offered. A spot may wait for its bubble (revival)
// and may be switched by a remote value through its tag ("Hoverboard", "NewChests").
class BonusSpot : public Revivable {
 public:
  static constexpr const char* c_HoverboardTag = "Hoverboard";
  static constexpr const char* c_NewChestsTag = "NewChests";

  bool m_HasMorvelCompact = false;
  std::string m_MorvelCompactKey;
  bool m_NeedToBeRevived = false;
  const BonusData* m_Data = nullptr;

  static void BindFields(eng::Fields<BonusSpot>& f);

  void Init(bool _IsRevived) override;
  void Revive(bool _Immediate) override;
  virtual void OnBonusActivated(Bonus* _Bonus, const BonusData& _Data, const glm::vec3& _Position, bool _Enabled);

  Bonus* GetBonus() const { return m_Bonus.Get(); }
  bool IsWaiting() const { return m_IsWaiting; }
  float GetRemainingTime() const { return m_RemainingTime; }

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTick() override;

 private:
  void ConnectManager();
  bool CanOffer() const;
  // The remote switch of the spot's tag lets it offer.
  bool IsTagAllowed() const;
  void CreateBonus();
  void StartWaiting();

  eng::Ref<Bonus> m_Bonus;
  bool m_IsWaiting = false;
  bool m_Usable = false;
  float m_RemainingTime = 0;
  eng::ScopedConnection m_ManagerConnection;
};

}  // namespace game
