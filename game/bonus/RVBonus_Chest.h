#pragma once
#include "game/bonus/RVBonus.h"

namespace game {

class RVBonusData_Chest;

// A chest of resources: its button's title is "+" and the chest's reward, recomputed when the
// permanent chest bonus raises it.
class RVBonus_Chest : public RVBonus {
 public:
  static constexpr const char* c_PermaChestKey = "PermaBonus_Chest";

  static void BindFields(eng::Fields<RVBonus_Chest>& f);

  const RVBonusData_Chest* GetChestData() const;
  void RefreshTitle();
  // A permanent bonus was applied (the chest value bonus raises the title).
  void OnPermaBonusActivated(const std::string& _BonusKey);

 protected:
  void OnBegin() override;

 private:
  eng::ScopedConnection m_PermaConnection;
};

}  // namespace game
