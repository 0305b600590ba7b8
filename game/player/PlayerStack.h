#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "game/framework/GamePhase.h"

namespace eng {
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Currency;
class CurrencyData;
class ICollectCurrency;
class INeedCurrency;
class Level;
class PlayerUI;
class SaveManager;

// Everything the astronaut owns: one whole amount per currency kind, in a fixed order (the soft
// currency, the rewarded-video ticket, then the planet's kinds), saved through the save store after
// every change. Units seen in the world only visit it: a collected unit flies to the player and is
// destroyed, a paid unit is created at the player and flies into its receiver. Kinds that take bag
// room count towards the capacity set by the "Stacking" upgrade; a bag bonus or the subscription
// lifts the limit.
//
// Amounts never go below 0 and never overflow: spending or clearing takes at most what is carried,
// and additions saturate at INT32_MAX.
class PlayerStack : public eng::Component {
 public:
  // The planet's kinds have been appended (on entering GAME).
  eng::Signal<> onCurrencyLoaded;
  // Raised after every save of the stack.
  eng::Signal<> onCurrencyChanged;

  int m_NbCurrencyGivenMax = 10;  // a payment is split into at most this many chunks
  const CurrencyData* m_MoneyData = nullptr;
  const CurrencyData* m_RVTicketData = nullptr;
  const eng::Template* m_BagFullEffect = nullptr;       // the two alternating bag-full texts
  const eng::Template* m_SellResourceEffect = nullptr;
  eng::Ref<PlayerUI> m_PlayerUI;
  float m_AnimDuration = 0.35f;        // flight time of a collected unit
  eng::Curve m_AnimCurve = eng::Curve::Linear();
  float m_AnimScaleFactor = 0.5f;      // scale at the end of the flight, relative to the start
  float m_AnimHeight = 1.5f;           // arc height of the flight
  eng::Curve m_AnimHeightCurve;        // arc profile over the flight (flat when empty)

  // Seconds between two payment chunks and between two collected units.
  static constexpr float c_GiveDelay = 0.05f;
  static constexpr float c_CollectDelay = 0.05f;
  // Least seconds between two bag-full texts.
  static constexpr float c_BagFullEffectDelay = 0.5f;

  PlayerStack();
  ~PlayerStack() override;

  static void BindFields(eng::Fields<PlayerStack>& f);

  // Amounts. A kind that is not carried counts 0; an index out of range counts 0.
  int GetCurrencyCount(const CurrencyData& _Data) const;
  int GetCurrencyCount(int _CurrencyIndex) const;
  const std::vector<const CurrencyData*>& GetCurrencyTypes() const { return m_CurrencyTypes; }
  const std::vector<int>& GetCurrencyCounts() const { return m_CurrencyAmount; }
  bool IsCarried(const CurrencyData& _Data) const { return IndexOf(_Data) >= 0; }
  bool HasCurrency(const CurrencyData& _Data, int _Amount) const;

  // Adds to a carried kind (saturating), saves and refreshes the counters; a kind that is not
  // carried, or an amount <= 0, is ignored.
  void GiveCurrency(const CurrencyData& _Data, int _Amount);
  // Takes at most what is carried, saves and refreshes; returns the amount actually taken.
  int SpendCurrency(const CurrencyData& _Data, int _Amount);
  // Sets a carried, losable kind to 0; other kinds are left alone. Returns the amount removed.
  int ClearCurrency(const CurrencyData& _Data);

  // One unit picked up: counted and saved at once; immediate units are collected and destroyed at
  // once, the others fly to the player first and update the counters when they land. A unit of a
  // kind that is not carried is left alone.
  void CollectCurrency(Currency& _Currency, bool _Immediate);
  // Whether a unit of this kind can be taken now: the kind is carried, and the bag has room or the
  // kind takes none.
  bool CanCollect(const CurrencyData& _Data) const;

  // Collecting from a provider: one routine per provider, a unit every c_CollectDelay seconds while
  // the bag has room; a full bag plays the bag-full text and ends it.
  void CollectCurrency(ICollectCurrency& _Provider);
  void StopCollectCurrency(ICollectCurrency& _Provider);
  bool IsCollectingFrom(ICollectCurrency& _Provider) const;

  // Paying a receiver: one routine per receiver, a chunk every c_GiveDelay seconds, the kinds in
  // the stack's order. A second call while one runs does nothing.
  void GiveCurrency(INeedCurrency& _Receiver);
  void StopGiveCurrency(INeedCurrency& _Receiver);
  bool IsGivingTo(INeedCurrency& _Receiver) const;

  // The bag: load is the sum of the kinds that take bag room.
  int GetBagCurrencyCount() const;
  int GetSpaceLeft() const;  // negative when over capacity
  // Load over capacity; 1 when the capacity is not set (0 or less), as the bag is then full.
  float GetBagPercent() const;
  bool IsMaxCapacity() const;
  int GetMaxCapacity() const { return m_MaxCapacity; }
  void SetMaxCapacity(int _MaxCapacity);
  // A permanent infinite bag (the subscription) cannot be switched off.
  void SetInfiniteStacking(bool _Enabled, bool _Permanent);
  bool IsInfiniteStacking() const { return m_IsInfiniteStacking; }
  bool IsInfiniteStackingPermanent() const { return m_IsInfiniteStackingPermanent; }

  // The bag-full text, at most every c_BagFullEffectDelay seconds, alternating between the two.
  void PlayBagFullEffect();
  int GetBagFullEffectCount() const { return m_EffectCounter; }
  // The top bar's counters (money, tickets, a line per planet kind) and, with the flag, the bag bar
  // and the bag-full alert.
  void RefreshCounters(bool _RefreshBagCounter);
  // Writes every carried amount to the save store, then raises onCurrencyChanged.
  void SaveStack();
  // Appends the planet's kinds with their saved amounts (a kind already carried is not added again)
  // and raises onCurrencyLoaded.
  void LoadStack();
  // True once the planet's kinds have been loaded.
  bool IsCurrencyLoaded() const { return m_IsCurrencyLoaded; }
  // 100 units of every planet resource (debug view).
  void GiveCurrencyCheat();

 protected:
  void OnCreate() override;
  // Flights stop with the object: the units in the air land at once.
  void OnDeactivate() override;
  void OnTeardown() override;

 private:
  int IndexOf(const CurrencyData& _Data) const;
  void RefreshTopBar(bool _RefreshBagAlert);
  void AppendKind(const CurrencyData& _Data);
  // Stores the amount at an index, kept within [0, INT32_MAX].
  void SetAmount(int _Index, std::int64_t _Amount);
  void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
  void RefreshBagCounter();
  void ShowBagCounter(bool _ShowBar);
  void PlayFeedback();
  eng::Routine CollectFlight(eng::Ref<Currency> _Currency, const CurrencyData* _Data);
  eng::Routine CollectRoutine(ICollectCurrency* _Provider, eng::Ref<ICollectCurrency> _Ref);
  eng::Routine GiveRoutine(INeedCurrency* _Receiver, eng::Ref<INeedCurrency> _Ref);
  // One unit of a kind, created at the stack and made passive; nullptr when the kind has no template.
  Currency* CreateUnit(const CurrencyData& _Data);

  eng::Ref<SaveManager> m_SaveManager;
  eng::Ref<Level> m_CurrentLevel;
  int m_MaxCapacity = 0;
  std::vector<const CurrencyData*> m_CurrencyTypes;
  std::vector<int> m_CurrencyAmount;
  std::map<const ICollectCurrency*, eng::RoutineHandle> m_CollectCurrencyRoutines;
  std::map<const INeedCurrency*, eng::RoutineHandle> m_GiveCurrencyRoutines;
  std::vector<eng::Ref<Currency>> m_FlyingUnits;  // collected units still flying to the player
  double m_LastMaxEffectTime = -1e9;
  bool m_IsInfiniteStackingPermanent = false;
  bool m_IsInfiniteStacking = false;
  int m_EffectCounter = 0;
  bool m_IsCurrencyLoaded = false;
  eng::ScopedConnection m_PhaseConnection;
};

}  // namespace game
