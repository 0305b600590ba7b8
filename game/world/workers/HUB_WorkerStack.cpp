/*
 * Counts the units of one currency kind, mirrors that count to the house's save entry and the
 * counter, and feeds it to the HUB in timed chunks. InitWorkerStack has to run first: without a
 * home nothing is saved, and without a kind the unload loop never starts. Later changes of the
 * count end in SaveStack, which redraws and saves before it signals, so listeners find the new
 * load already stored.
 */
#include "game/world/workers/HUB_WorkerStack.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/hub/HUB.h"
#include "game/economy/hub/HUBCurrencyUI.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(HUB_WorkerStack);

void HUB_WorkerStack::BindFields(eng::Fields<HUB_WorkerStack>& f) {
  f("m_NbCurrencyGivenMax", &HUB_WorkerStack::m_NbCurrencyGivenMax).Range(1, 1000);
  f("m_CurrencyLine", &HUB_WorkerStack::m_CurrencyLine);
}

void HUB_WorkerStack::OnCreate() {
  if (HUBCurrencyUI* line = m_CurrencyLine.Get()) line->GetObject().SetActive(false);
}

void HUB_WorkerStack::InitWorkerStack(eng::Object& _House, const CurrencyData& _Kind) {
  m_Home.Reset(&_House);
  m_CurrencyType = &_Kind;
  SaveManager* save = SaveManager::Instance();
  const int saved = save ? save->GetObjectCurrencyQuantity(c_SaveKey, _House, false) : 0;
  // With no capacity set, only the lower bound bites: a saved 12 stays 12, but becomes 10 under a
  // capacity of 10. A saved -3 becomes 0 either way.
  const int load = std::clamp(saved, 0, m_MaxCapacity > 0 ? m_MaxCapacity : 2147483647);
  m_CurrencyAmount = load;
  if (load != saved) {
    eng::Log::Warning("[HUB_WorkerStack] The saved load " + std::to_string(saved) + " of " + _House.Path() +
                      " is out of range; " + std::to_string(load) + " is kept");
    Save();
  }
  if (HUBCurrencyUI* line = m_CurrencyLine.Get()) {
    line->SetIcon(_Kind.m_Icon);
    line->SetCount(m_CurrencyAmount);
  }
  RefreshLine();
}

void HUB_WorkerStack::Save() {
  if (SaveManager* save = SaveManager::Instance(); save && m_Home)
    save->SaveObjectCurrencyQuantity(c_SaveKey, *m_Home, false, m_CurrencyAmount);
}

void HUB_WorkerStack::RefreshLine() {
  HUBCurrencyUI* line = m_CurrencyLine.Get();
  if (!line) return;
  line->SetCount(m_CurrencyAmount);
  line->GetObject().SetActive(m_LineWanted && m_CurrencyAmount > 0 && !m_PlayingMood);
}

void HUB_WorkerStack::SaveStack() {
  if (!m_Home) return;
  RefreshLine();
  Save();
  onCurrencyChanged.Emit();
}

void HUB_WorkerStack::CollectCurrency(Currency* _Unit) {
  if (m_CurrencyAmount < 2147483647) ++m_CurrencyAmount;
  SaveStack();
  if (_Unit) {
    _Unit->Collect();
    _Unit->Destroy();
  }
}

void HUB_WorkerStack::ClearCurrency() {
  m_CurrencyAmount = 0;
  SaveStack();
}

void HUB_WorkerStack::SpendCurrency(int _Amount) {
  // The inner max turns a negative amount into 0, so spending can't add; the outer one stops at
  // empty, so 5 less 8 leaves 0.
  m_CurrencyAmount = std::max(0, m_CurrencyAmount - std::max(0, _Amount));
  SaveStack();
}

float HUB_WorkerStack::GetBagPercent() const {
  if (m_MaxCapacity <= 0) return 1;
  return static_cast<float>(m_CurrencyAmount) / static_cast<float>(m_MaxCapacity);
}

// The load isn't trimmed here: 12 units under a new capacity of 10 make GetBagPercent return 1.2.
void HUB_WorkerStack::SetMaxCapacity(int _Capacity) { m_MaxCapacity = std::max(0, _Capacity); }

void HUB_WorkerStack::ChangeCurrencyLineVisibleState(bool _Visible) {
  m_LineWanted = _Visible;
  RefreshLine();
}

bool HUB_WorkerStack::IsSavedFed() const {
  SaveManager* save = SaveManager::Instance();
  if (!save || !m_Home) return false;
  return save->GetObjectState(c_SaveKey, *m_Home, false) == 1;
}

void HUB_WorkerStack::SaveFed(bool _Fed) {
  if (SaveManager* save = SaveManager::Instance(); save && m_Home)
    save->SetObjectState(c_SaveKey, *m_Home, false, _Fed ? 1 : 0);
}

int HUB_WorkerStack::FirstChunk(int _SpaceLeft, int _Load, int _ChunkCount) {
  // Room for 30 in 3 chunks gives 10. A load of 25 then starts with 10, while a load of 7 goes one
  // by one.
  const int chunk = std::max(0, _SpaceLeft) / std::max(1, _ChunkCount);
  return chunk == 0 || _Load < chunk ? 1 : chunk;
}

int HUB_WorkerStack::NextChunk(int _Chunk, int _SpaceLeft, int _Load) {
  // The load is what remains after the flight: from 25 in tens, 15 left keeps 10, then 5 left
  // drops to 1, and the chunk stays 1 from there.
  return _SpaceLeft < _Chunk || _Load - _Chunk < 0 ? 1 : _Chunk;
}

void HUB_WorkerStack::SendCurrencyToHub() {
  if (m_SendRoutine.IsRunning()) return;
  m_SendRoutine = StartRoutine(SendRoutine());
}

eng::Routine HUB_WorkerStack::SendRoutine() {
  HUB* hub = HUB::Instance();
  int chunk = hub ? FirstChunk(hub->GetStorageSpaceLeft(), m_CurrencyAmount, m_NbCurrencyGivenMax) : 1;
  while (m_CurrencyAmount > 0 && m_CurrencyType) {
    hub = HUB::Instance();  // the HUB may be gone between two flights
    if (!hub || !hub->CanGiveCurrency()) break;
    // The load may have been spent or cleared during the wait, after this chunk was worked out.
    chunk = std::min(chunk, m_CurrencyAmount);
    m_CurrencyAmount -= chunk;
    if (Currency* unit = Currency::CreatePassiveUnit(GetWorld(), *m_CurrencyType, GetTransform().Position() + glm::vec3(0, 1.5f, 0),
                                                     "[HUB_WorkerStack]"))
      hub->GiveCurrency(*unit, chunk);
    else
      hub->AddCurrency(*m_CurrencyType, chunk);
    SaveStack();
    chunk = NextChunk(chunk, hub->GetStorageSpaceLeft(), m_CurrencyAmount);
    co_await eng::WaitSeconds{c_GiveDelay};
  }
  // Sent however the loop ended, so units may still be left when the HUB was gone or refused.
  onCurrencySendDone.Emit();
}

}  // namespace game
