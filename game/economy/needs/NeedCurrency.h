#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/economy/needs/INeedCurrency.h"

namespace eng {
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class SaveManager;
class WorldCurrencyUI;

// What a structure asks to be paid before it comes alive (a bubble, a bridge, a house, the
// spaceship): a list of kind-and-amount needs that the player fills by standing next to it. Paid
// amounts are saved per need at once, so a half-paid structure is still half paid after a restart.
// A floating label shows what is still owed. When every need is paid it disables itself and raises
// onValidated; its owner then repairs, unlocks or levels up.
//
// Resource amounts are scaled by a remote multiplier (rounded to multiples of 5); with the no-metal
// switch on, metal needs are skipped entirely. Each paid unit credits exactly one need, and never
// more than that need still asks.
class NeedCurrency : public eng::Component, public INeedCurrency {
 public:
  // One kind and amount; the required amount and the paid amount are run-time state.
  struct Need {
    const CurrencyData* m_Data = nullptr;
    int m_Count = 0;       // designer amount
    int m_RCount = 0;      // required amount, after the multiplier
    int m_GivenCount = 0;  // paid so far

    static void BindFields(eng::Fields<Need>& f);

    void Init(double _Multiplier);
    int GetGivenCount() const { return m_GivenCount; }
    void SetGivenCount(int _Count) { m_GivenCount = _Count; }
    int GetTotalCount() const { return m_RCount; }
    int GetRemCount() const { return m_RCount - m_GivenCount; }
    bool IsValidated() const { return m_GivenCount >= m_RCount; }

    // Bag resources: max(5, 5 x round(count x multiplier / 5)), halves to even; other kinds keep
    // the designer amount.
    static int RequiredCount(int _Count, double _Multiplier, bool _IsInBag);
  };

  static constexpr const char* c_SaveKey = "NeedCurrency";
  static constexpr const char* c_MetalSaveKey = "Metal";

  eng::Signal<> onChanged;    // a paid unit landed
  eng::Signal<> onValidated;  // the last need was credited

  const eng::Template* m_CurrencyUITemplate = nullptr;  // its root carries a WorldCurrencyUI
  std::vector<Need> m_Needs;                            // display and save order
  bool m_SaveWithParent = false;
  glm::vec3 m_UILocalPos{0};
  glm::vec2 m_UIOffsets{0};

  NeedCurrency();
  ~NeedCurrency() override;

  static void BindFields(eng::Fields<NeedCurrency>& f);

  bool IsEnabled() const { return m_IsEnabled; }
  // Owners enable the need while the structure may be paid; the label shows only while enabled, and
  // until the last paid unit has landed.
  void SetEnabled(bool _Enabled);

  bool CanGiveCurrency() const override;
  bool CanGiveCurrency(const CurrencyData& _Kind) const override;
  bool CanGiveCurrency(const CurrencyData& _Kind, int _Amount) const override;
  // What the first open need of that kind still asks (0 when none is open).
  int GetCurrencyNeededAmount(const CurrencyData& _Kind) const override;
  // Credits `_Amount` to the need GetCurrencyNeededAmount reports, when it still asks that much,
  // saves it, then flies the unit to the structure; the unit is destroyed when it lands.
  void GiveCurrency(Currency& _Unit, int _Amount) override;

  void CheckValidated();
  bool IsValidated() const { return m_IsValidated; }
  bool HasCurrencyCount(const CurrencyData& _Kind, int _Count) const;
  // Paid over required, over the needs that count; 1 once validated, 0 before the needs are set up
  // (a need is set up when its object is first active).
  float GetProgression() const;
  void RefreshUI();
  // The need multiplier of this structure, read when the needs are set up.
  double GetDVRMultiplier() const;
  // The multiplier for a structure name on a planet: planet 1 has its own value for each named
  // structure (exact names), everything else uses the common one.
  static double MultiplierFor(std::string_view _StructureName, int _Planet);

  // A metal need while the no-metal switch is on: ignored everywhere.
  bool IsSkipped(const Need& _Need) const;
  const std::vector<Need>& GetNeeds() const { return m_Needs; }
  // The object-state prefix of need number i ("NeedCurrency_<i>").
  static std::string NeedSaveKey(std::size_t _Index);
  WorldCurrencyUI* GetCurrencyUI() const { return m_CurrencyUI.Get(); }

 protected:
  // Set up before the structures that own it, which ask whether it is paid when they are created.
  int ExecutionOrder() const override { return -10; }
  void OnCreate() override;

 private:
  // The first counted, unpaid need of that kind.
  const Need* FindOpenNeed(const CurrencyData& _Kind) const;
  Need* FindOpenNeed(const CurrencyData& _Kind);
  const eng::Object& MultiplierObject() const;
  void SetUpNeeds();
  void CreateLabel();
  void ShowLabel();
  // A landing: `_Need` is the index of the need the unit credited (kNoNeed when none).
  void OnUnitLanded(Currency& _Unit, std::size_t _Need, int _Amount);
  static constexpr std::size_t kNoNeed = static_cast<std::size_t>(-1);

  eng::Ref<SaveManager> m_SaveManager;
  eng::Ref<WorldCurrencyUI> m_CurrencyUI;
  bool m_IsEnabled = false;
  bool m_IsValidated = false;
  bool m_NoMetal = false;  // the no-metal switch, sampled when the needs are set up
  std::vector<int> m_InFlight;  // per need: credited, still in the air (the label shows it as owed)
};

}  // namespace game
