#pragma once
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/nav/NavPath.h"
#include "game/framework/GamePhase.h"
#include "game/framework/SingletonMB.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CurrencyData;
class GrindCurrency;
class Revivable_Repairable;

// Tells the HUB's workers which resources they can walk to: every revived resource is tested for a
// path over the navigation mesh from the HUB, and once reachable it stays known for the level.
// Changes (a revival, a bridge repaired) come in bursts, so the check runs once, half a second
// after the last one. A level without a HUB never checks.
class GrindableManager : public SingletonMB<GrindableManager> {
 public:
  static constexpr float c_RemainingTime = 0.5f;
  // How far the ends of a path may be snapped onto the navigation mesh.
  static constexpr float c_SnapDistance = 10;

  static void BindFields(eng::Fields<GrindableManager>&) {}

  void RegisterGrindCurrency(GrindCurrency& _Resource);
  void RegisterRevivableRepairable(Revivable_Repairable& _Structure);
  // The HUB of the level (it registers itself when created).
  void RegisterHub(eng::Object& _Hub);
  // Schedules a check in c_RemainingTime seconds; every call restarts the delay.
  void NeedToComputePath();

  // The reachable resource of the kind, grindable now, nearest to `_Position`, or nullptr.
  GrindCurrency* FindNearestCurrency(const CurrencyData& _Kind, const glm::vec3& _Position) const;
  // True once a resource of the kind was found reachable from the HUB.
  bool IsGrindableAvailable(const CurrencyData& _Kind) const;
  bool HasPathTo(const glm::vec3& _From, const glm::vec3& _To);

  bool IsActive() const { return m_IsActive; }
  bool MustComputePath() const { return m_MustComputePath; }
  float GetMustComputeDelay() const { return m_MustComputeDelay; }
  std::size_t GetPendingCount() const { return m_AllCurrencies.size(); }
  // Starts the checks as at the start of play (the phase change does it in the game).
  void Activate();
  // Runs the reachability check now.
  void ComputePaths();

 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);

  std::map<const CurrencyData*, std::vector<eng::Ref<GrindCurrency>>> m_GrindCurrencyList;
  std::vector<eng::Ref<GrindCurrency>> m_AllCurrencies;
  std::vector<eng::Ref<Revivable_Repairable>> m_AllRepairable;
  bool m_MustComputePath = false;
  eng::NavPath m_Path;
  eng::Ref<eng::Object> m_Hub;
  float m_MustComputeDelay = 0;
  bool m_IsActive = false;
  eng::ScopedConnection m_PhaseConnection;
};

}  // namespace game
