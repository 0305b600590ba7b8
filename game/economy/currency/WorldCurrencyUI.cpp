/*
 * Keeps a label's currency lines in two containers that must agree: m_Currencies maps a record id
 * to its line, and m_Order holds the same ids in registration order. AddLine and RemoveLine change
 * both together. The setters look the id up through Find, which logs unknown names, and then
 * forward to the CurrencyLine.
 */
#include "game/economy/currency/WorldCurrencyUI.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/player/camera/MainCamera.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/CurrencyLine.h"

namespace game {

ENG_COMPONENT(WorldCurrencyUI);

void WorldCurrencyUI::OnCreate() {
  FollowCamera::OnCreate();
  if (auto* canvas = m_Canvas.Get()) {
    if (MainCamera* main = MainCamera::Instance(); main && main->m_Camera) canvas->SetEventCamera(main->m_Camera.Get());
  }
  m_BaseScale = GetTransform().LocalScale();
}

void WorldCurrencyUI::OnCameraZoomFactorChanged(float _ZoomFactor) {
  FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
  // Scales from the stored base rather than the current scale, so factors do not compound: a zoom
  // of 2 followed by 1.5 gives 1.5 times the base, not 3.
  GetTransform().SetLocalScale(m_BaseScale * _ZoomFactor);
}

void WorldCurrencyUI::RegisterCurrency(const CurrencyData* _Data) {
  if (!_Data) {
    eng::Log::Error("Currency Data Missing for register");
    return;
  }
  if (HasCurrency(_Data->Id())) return;  // one line per kind: the first registration stays
  // Without a container the lines hang directly under the label's own object.
  AddLine(*_Data, m_CurrencyContainer ? m_CurrencyContainer.Get() : &GetObject());
}

// Does not check for duplicates: callers test HasCurrency first, otherwise the id would enter
// m_Order twice. The entry keeps a pointer to _Data, which must outlive it.
CurrencyLine* WorldCurrencyUI::AddLine(const CurrencyData& _Data, eng::Object* _Parent) {
  if (!m_CurrencyLineTemplate) {
    eng::Log::Error("WorldCurrencyUI " + GetObject().Path() + ": m_CurrencyLineTemplate is missing");
    return nullptr;
  }
  eng::Object* object = GetWorld().Instantiate(*m_CurrencyLineTemplate, _Parent);
  if (!object) return nullptr;
  CurrencyLine* line = object->GetComponentInChildren<CurrencyLine>(true);
  if (!line) {
    eng::Log::Error("WorldCurrencyUI " + GetObject().Path() + ": the template " + m_CurrencyLineTemplate->Id() +
                    " has no CurrencyLine");
    // Nothing has been recorded yet, so after this failure the kind still counts as unregistered
    // and can be tried again.
    GetWorld().Destroy(*object);
    return nullptr;
  }
  object->SetName(_Data.Id());
  if (!_Data.m_Icon.empty()) line->SetIcon(_Data.m_Icon);
  CurrencyStruct entry;
  entry.m_Data = &_Data;
  entry.m_Line.Reset(line);
  m_Currencies[_Data.Id()] = entry;
  m_Order.push_back(_Data.Id());
  return line;
}

void WorldCurrencyUI::RemoveLine(const std::string& _Name) {
  auto it = m_Currencies.find(_Name);
  if (it == m_Currencies.end()) return;
  if (CurrencyLine* line = it->second.m_Line.Get()) {
    // Hidden at once: the object itself goes at the end of the frame.
    line->GetObject().SetActive(false);
    GetWorld().Destroy(line->GetObject());
  }
  // _Name is read again after this erase, so callers must not pass a reference to the map's key or
  // to an element of m_Order.
  m_Currencies.erase(it);
  std::erase(m_Order, _Name);
}

// The returned pointer leads into the map and stays valid until that entry is erased; adding other
// kinds does not move it.
WorldCurrencyUI::CurrencyStruct* WorldCurrencyUI::Find(const std::string& _Name, const char* _Operation) {
  auto it = m_Currencies.find(_Name);
  if (it == m_Currencies.end()) {
    eng::Log::Warning("WorldCurrencyUI " + GetObject().Path() + ": " + _Operation + " of the unregistered currency " + _Name);
    return nullptr;
  }
  return &it->second;
}

void WorldCurrencyUI::SetCurrency(const std::string& _Name, int _Value) {
  if (auto* entry = Find(_Name, "SetCurrency"))
    if (auto* line = entry->m_Line.Get()) line->SetCount(_Value);
}

void WorldCurrencyUI::SetCurrency(const std::string& _Name, const std::string& _Text) {
  if (auto* entry = Find(_Name, "SetCurrency"))
    if (auto* line = entry->m_Line.Get()) line->SetCount(_Text);
}

void WorldCurrencyUI::EnableBackground(bool _Enabled) {
  if (auto* background = m_BackgroundGo.Get()) background->SetActive(_Enabled);
}

// Only shows or hides the line: a hidden kind stays registered and still accepts new counts.
void WorldCurrencyUI::EnableCurrency(const std::string& _Name, bool _Enabled) {
  if (auto* entry = Find(_Name, "EnableCurrency"))
    if (auto* line = entry->m_Line.Get()) line->GetObject().SetActive(_Enabled);
}

bool WorldCurrencyUI::HasCurrency(const std::string& _Name) const { return m_Currencies.count(_Name) != 0; }

// Returns null for an unknown name without logging, unlike Find, so it suits callers that merely
// probe.
CurrencyLine* WorldCurrencyUI::GetLine(const std::string& _Name) const {
  auto it = m_Currencies.find(_Name);
  return it == m_Currencies.end() ? nullptr : it->second.m_Line.Get();
}

}  // namespace game
