/*
 * Shows one planet's map out of a list and drives its zone overlays, player marker and close
 * button. Entering the LOADING phase selects the map for the saved level; until then m_CurrentMap
 * is null and the zone and marker calls do nothing. Closing gives the buttons and the player back,
 * hides the view and then raises onMapOpened.
 */
#include "game/map/MapView.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/framework/FSMManager.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/Player.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(MapView);

void MapView::Map::BindFields(eng::Fields<Map>& f) {
  f("m_World", &Map::m_World);
  f("m_PlayerSpot", &Map::m_PlayerSpot);
  f("m_Zones", &Map::m_Zones);
}

void MapView::BindFields(eng::Fields<MapView>& f) {
  View<MapView>::BindFields(f);
  f("m_MapZones", &MapView::m_MapZones);
  f("m_CloseButton", &MapView::m_CloseButton);
}

void MapView::OnCreate() {
  View<MapView>::OnCreate();
  m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase, GamePhase _New) {
    if (_New == GamePhase::LOADING) SelectMap();
  });
  if (eng::ui::Button* close = m_CloseButton.Get()) m_CloseConnection = close->OnClick().Connect(*this, [this] { OnClick(); });
}

void MapView::OnTeardown() {
  m_PhaseConnection.Disconnect();
  m_CloseConnection.Disconnect();
}

void MapView::SelectMap() {
  // Cleared first, so an empty list leaves no earlier selection behind.
  m_CurrentMap = nullptr;
  if (m_MapZones.empty()) {
    eng::Log::Error("[MapView] m_MapZones is empty: the planet map cannot be shown");
    return;
  }
  SaveManager* save = SaveManager::Instance();
  const int level = save ? save->GetLevel() : 1;
  const int count = static_cast<int>(m_MapZones.size());
  // Levels count from 1 and repeat through the maps: with 3 maps, level 5 gives 4 % 3 = 1. Adding
  // count keeps a level below 1 in range: level 0 gives -1 + 3 = 2.
  const int index = ((level - 1) % count + count) % count;
  for (int i = 0; i < count; ++i) {
    const Map& map = m_MapZones[static_cast<std::size_t>(i)];
    if (eng::ui::UiRect* world = map.m_World.Get()) world->GetObject().SetActive(i == index);
  }
  // Points into m_MapZones, so the vector must not be resized while this selection is in use.
  m_CurrentMap = &m_MapZones[static_cast<std::size_t>(index)];
  // Each selection hides the overlays, so zones opened earlier have to be activated again.
  for (const eng::Ref<eng::Object>& zone : m_CurrentMap->m_Zones)
    if (eng::Object* overlay = zone.Get()) overlay->SetActive(false);
}

void MapView::ActivateZone(int _ZoneNb) {
  if (!m_CurrentMap || _ZoneNb < 1 || _ZoneNb > static_cast<int>(m_CurrentMap->m_Zones.size())) return;
  if (eng::Object* overlay = m_CurrentMap->m_Zones[static_cast<std::size_t>(_ZoneNb - 1)].Get()) overlay->SetActive(true);
}

void MapView::SetPlayerPos(glm::vec2 _PosPercent) {
  if (!m_CurrentMap) return;
  eng::ui::UiRect* world = m_CurrentMap->m_World.Get();
  eng::ui::UiRect* spot = m_CurrentMap->m_PlayerSpot.Get();
  if (!world || !spot) return;
  const glm::vec2 size = world->RectSize();
  // Halved because the input spans 2 units, from -1 to 1: x = 0.5 on a picture 400 wide gives 100.
  spot->SetAnchoredPosition(glm::vec2(_PosPercent.x * size.x / 2, _PosPercent.y * size.y / 2));
}

void MapView::OnClick() {
  if (ProgressionView* bar = ProgressionView::Instance()) bar->EnableButtons(true);
  if (Player* player = Player::Instance()) player->SetBlocked(false, false);
  Hide();
  onMapOpened.Emit();
}

}  // namespace game
