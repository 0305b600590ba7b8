#pragma once
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/device/TimeSpan.h"
#include "game/economy/machines/GenerateCurrencyBase.h"

namespace game {

class GenerateCurrencyByHourUI;

// An hourly extractor: once unlocked it fills up over a fixed number of hours; the player then
// claims a batch with the button above it (the units fly to him) and the filling starts again.
// The start of the filling is saved, so it goes on while the game is closed. Each level sets the
// batch; a timed production bonus halves the wait each time it starts or ends.
class GenerateCurrencyByHour : public GenerateCurrencyBase {
 public:
  const eng::Template* m_GenerateCurrencyByHourUITemplate = nullptr;  // its root carries a GenerateCurrencyByHourUI
  glm::vec3 m_GenerateCurrencyUILocalPos{0};
  glm::vec2 m_GenerateCurrencyUIOffsets{0};
  float m_NbHourToGenerate = 4;

  static void BindFields(eng::Fields<GenerateCurrencyByHour>& f);

  void OnNeedCurrencyValidated() override;
  void SetGenerating(bool _Generate, bool _Immediate) override;
  void RefreshUpgrade(bool _RVAvailable) override;
  void OnBonusActivated(std::string_view _BonusKey, float _ProductionSpeedFactor, bool _Enabled) override;

  // The wait left, never longer than one filling: a saved start in the future counts as now.
  eng::device::TimeSpan GetRemainingTime() const;
  bool IsClaimable() const;
  void SetTimer();
  void OnClaimButton();

  bool IsFull() const { return m_IsFull; }
  int GetQuantityGenerated() const { return m_QuantityGenerated; }
  eng::device::TimeSpan GetPeriod() const;
  GenerateCurrencyByHourUI* GetUI() const { return m_UI.Get(); }

 protected:
  void OnCreate() override;
  void StartUp() override;
  bool WantsRingAtStart() const override;
  void OnTick() override;

 private:
  void StartFilling();
  void SetFull(bool _Full);

  eng::Ref<GenerateCurrencyByHourUI> m_UI;
  int m_QuantityGenerated = 0;
  bool m_IsFull = false;
};

}  // namespace game
