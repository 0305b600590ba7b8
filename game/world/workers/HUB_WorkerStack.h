#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Currency;
class CurrencyData;
class HUB;
class HUBCurrencyUI;

// What a HUB worker carries: one kind, up to his house's capacity, shown by the counter over his
// head. The load and the fed flag are saved on his house (the worker himself has no save name of his
// own that survives a change of house), so both survive restarts. Unloading into the HUB goes in
// chunks, one flight every 0.05 s, while the HUB has room.
class HUB_WorkerStack : public eng::Component {
 public:
  static constexpr const char* c_SaveKey = "HUBWorker";
  static constexpr float c_GiveDelay = 0.05f;

  eng::Signal<> onCurrencyChanged;
  eng::Signal<> onCurrencySendDone;

  int m_NbCurrencyGivenMax = 3;  // an unload is split into this many chunks
  eng::Ref<HUBCurrencyUI> m_CurrencyLine;
  bool m_PlayingMood = false;

  static void BindFields(eng::Fields<HUB_WorkerStack>& f);

  // Takes the saved load of the house's worker (clamped to [0, capacity] when a capacity is set).
  void InitWorkerStack(eng::Object& _House, const CurrencyData& _Kind);
  // One harvested unit: the load grows by one and is saved; the unit (if any) is destroyed.
  void CollectCurrency(Currency* _Unit);
  void SaveStack();
  void ClearCurrency();
  void SpendCurrency(int _Amount);
  int GetCurrencyCount() const { return m_CurrencyAmount; }
  bool HasCurrency() const { return m_CurrencyAmount > 0; }
  bool IsMaxCapacity() const { return m_CurrencyAmount >= m_MaxCapacity; }
  // Load over capacity; 1 (full) while the capacity is 0.
  float GetBagPercent() const;
  void SetMaxCapacity(int _Capacity);
  int GetMaxCapacity() const { return m_MaxCapacity; }
  const CurrencyData* GetCurrencyType() const { return m_CurrencyType; }
  void ChangeCurrencyLineVisibleState(bool _Visible);
  void SendCurrencyToHub();
  bool IsSending() const { return m_SendRoutine.IsRunning(); }

  // The fed flag saved on the house: 1 = ate at the last meal.
  bool IsSavedFed() const;
  void SaveFed(bool _Fed);

  // The chunk of the first flight of an unload, then of the ones after a flight: see the unload.
  static int FirstChunk(int _SpaceLeft, int _Load, int _ChunkCount);
  static int NextChunk(int _Chunk, int _SpaceLeft, int _Load);

 protected:
  void OnCreate() override;

 private:
  eng::Routine SendRoutine();
  void Save();
  void RefreshLine();

  eng::Ref<eng::Object> m_Home;
  int m_MaxCapacity = 0;
  const CurrencyData* m_CurrencyType = nullptr;
  int m_CurrencyAmount = 0;
  bool m_LineWanted = true;
  eng::RoutineHandle m_SendRoutine;
};

}  // namespace game
