#pragma once
#include "engine/core/Signal.h"
#include "game/missions/TargetedGoalStep.h"

namespace game {

class CurrencyData;

// Take currency once from a place that hands it out (a machine, the HUB): the first unit taken ends
// the mission. While the bag has no room left the text asks to sell first and the top bar points at
// selling.
class CollectFromSourceGoalStep : public TargetedGoalStep {
 public:
  static constexpr const char* c_SellPrefix = "Sell and ";

  void Begin() override;
  void End() override;

 protected:
  // The place, or nullptr when it is missing (the field's name comes from GetMissingReference).
  virtual eng::Object* Source() const = 0;
  virtual eng::Signal<>* TakenNotification() const = 0;
  // The kind it hands out, when it hands out one kind only.
  virtual const CurrencyData* SourceKind() const { return nullptr; }
  virtual bool WantsFogZone() const { return true; }
  // What to name in the error when the place is missing.
  virtual std::string MissingSourceName() const { return GetMissingReference(); }

 private:
  void Refresh();
  bool IsBagFull() const;

  eng::ScopedConnection m_TakenConnection;
  eng::ScopedConnection m_StackConnection;
};

}  // namespace game
