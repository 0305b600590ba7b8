#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CurrencyData;
class DisplayNeedCompletion;
class Extractor;
class IGoalUnlockCondition;
class LevelUpgradeData;
class NeedCurrency;
class Player;
class PlayerStack;
class Revivable;
class SaveManager;
class WorldUpgradeUI;

// What the two kinds of extractor share: revived by the bubbles like any structure, unlocked by
// paying their need (when the running mission allows it), then upgraded level by level through
// their LevelUpgradeData, with money, a rewarded-video ticket or a rewarded video. Their level and
// unlocked state live in the level save under the record's key and the machine's name.
class GenerateCurrencyBase : public eng::Component {
 public:
  static constexpr const char* c_CollectLayer = "CollectCurrency";
  static constexpr const char* c_RVPlacement = "RVMachineUpgrade";
  static constexpr const char* c_UpgradeSound = "LevelUpgrade";
  static constexpr const char* c_ProductionBonusKey = "ProductionTimed";
  static constexpr const char* c_FrequencyPermaBonusKey = "PermaBonus_ExtractorFrequency";
  static constexpr const char* c_CapacityPermaBonusKey = "PermaBonus_ExtractorCapacity";

  // The machine gained a level.
  eng::Signal<> onUpgrade;

  eng::Ref<Revivable> m_Revivable;
  const CurrencyData* m_CurrencyData = nullptr;
  eng::Ref<NeedCurrency> m_NeedCurrency;
  eng::Ref<Extractor> m_Extractor;
  const eng::Template* m_UpgradeUITemplate = nullptr;
  const eng::Template* m_DisplayNeedCompletionZoneTemplate = nullptr;
  glm::vec3 m_UpgradeUILocalPos{0};
  glm::vec2 m_UpgradeUIOffsets{0};
  std::vector<std::string> m_UpgradeText;
  const LevelUpgradeData* m_UpgradeData = nullptr;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_Revivable", &GenerateCurrencyBase::m_Revivable);
    f("m_CurrencyData", &GenerateCurrencyBase::m_CurrencyData);
    f("m_NeedCurrency", &GenerateCurrencyBase::m_NeedCurrency);
    f("m_Extractor", &GenerateCurrencyBase::m_Extractor);
    f("m_UpgradeUITemplate", &GenerateCurrencyBase::m_UpgradeUITemplate);
    f("m_DisplayNeedCompletionZoneTemplate", &GenerateCurrencyBase::m_DisplayNeedCompletionZoneTemplate);
    f("m_UpgradeUILocalPos", &GenerateCurrencyBase::m_UpgradeUILocalPos);
    f("m_UpgradeUIOffsets", &GenerateCurrencyBase::m_UpgradeUIOffsets);
    f("m_UpgradeText", &GenerateCurrencyBase::m_UpgradeText);
    f("m_UpgradeData", &GenerateCurrencyBase::m_UpgradeData);
  }

  GenerateCurrencyBase();
  ~GenerateCurrencyBase() override;

  // The bubbles reached the machine (the flag is not looked at: revival is final).
  void OnRevived(bool _Revive, bool _Immediate);
  // True when linear progression is off, there is no mission condition or it allows paying now;
  // otherwise the need is enabled once it does.
  bool CheckGoalCondition();
  void OnUnlockCondition();
  virtual void OnNeedCurrencyValidated();
  virtual void SetGenerating(bool _Generate, bool _Immediate);
  // Set by the mission steps that target the machine while they run.
  void SetCurrentGoal(bool _IsGoal);
  // Reads the level's values and refreshes the upgrade widget (nothing until unlocked).
  virtual void RefreshUpgrade(bool _RVAvailable);
  // The upgrade button: paid when the player holds the price, else by a ticket, else by a video.
  void OnUpgradeButton();
  void OnRewardGranted();
  void OnRVAvailable(bool _Available);
  // One level up (nothing unless unlocked or at the last level).
  void Upgrade();

  // The bonus manager's notifications: a timed bonus started or ended, a permanent one was chosen.
  virtual void OnBonusActivated(std::string_view _BonusKey, float _ProductionSpeedFactor, bool _Enabled) = 0;
  virtual void OnPermaBonusActivated(std::string_view /*_PermaBonusKey*/) {}

  bool IsUnlocked() const { return m_IsUnlocked; }
  bool IsGenerating() const { return m_IsGenerating; }
  bool IsCurrentGoal() const { return m_IsCurrentGoal; }
  int GetLevel() const;
  bool IsMaxLevel() const;
  bool IsUpgradeShown() const { return m_IsUpgradeShown; }
  DisplayNeedCompletion* GetDisplayNeedCompletionZone() const { return m_DisplayNeedCompletionZone.Get(); }
  WorldUpgradeUI* GetUpgradeUI() const { return m_UpgradeUI.Get(); }

 protected:
  void OnCreate() override;
  void OnBegin() override;

  // What each kind adds to the start of play, after the level and the upgrade are known.
  virtual void StartUp() {}
  // Whether the ring is due at start when the machine is still locked.
  virtual bool WantsRingAtStart() const;
  // The machine's own part of a level up (stock widget, sound), after the level has risen.
  virtual void OnUpgraded() {}

  void CreateRing();
  void SetNeedEnabled(bool _Enabled);
  void MoveToCollectLayer();
  SaveManager* Save() const;
  PlayerStack* Stack() const;

  bool m_IsUnlocked = false;
  bool m_IsGenerating = false;
  bool m_IsRVAvailable = false;
  bool m_IsCurrentGoal = false;
  eng::Ref<IGoalUnlockCondition> m_GoalUnlockCondition;
  eng::Ref<DisplayNeedCompletion> m_DisplayNeedCompletionZone;
  eng::Ref<Player> m_Player;

 private:
  // The upgrade widget above the machine.
  void CreateUpgradeUI();
  void ShowUpgradeUI(bool _Shown);
  void RefreshUpgradeUI(int _Level, const std::string& _Icon, int _Price, bool _Buyable, bool _RVAvailable);
  void LaunchUpgradeAnimation();

  bool m_IsUpgradeShown = false;
  eng::Ref<WorldUpgradeUI> m_UpgradeUI;
};

}  // namespace game
