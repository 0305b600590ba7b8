/*
 * Connects the top bar's map button to the map view. OnBegin reveals the button and subscribes to
 * its click; each click runs DisplayMiniMap, which passes the active zones and the player's scaled
 * position to the view and then shows it.
 */
#include "game/map/MiniMap.h"

#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "game/map/MapView.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/Player.h"
#include "game/map/MiniMap_Zone.h"

namespace game {

ENG_COMPONENT(MiniMap);

void MiniMap::BindFields(eng::Fields<MiniMap>& f) {
  f("m_MiniMapZones", &MiniMap::m_MiniMapZones);
  f("m_Size", &MiniMap::m_Size).Range(0, 100000);
  f("m_Offset", &MiniMap::m_Offset);
}

void MiniMap::OnBegin() {
  ProgressionView* bar = ProgressionView::Instance();
  // Without a top bar no button is wired, and the map opens only through a direct call to
  // DisplayMiniMap.
  if (!bar) return;
  // The planet has a map: the top bar's map button shows from now on.
  bar->SetMiniMapAvailable(true);
  bar->EnableMiniMapButton(true);
  if (eng::ui::Button* button = bar->m_MiniMapButton.Get())
    m_ButtonConnection = button->OnClick().Connect(*this, [this] { DisplayMiniMap(); });
}

glm::vec2 MiniMap::PlayerPercent(const glm::vec3& _PlayerPos) const {
  if (m_Size <= 0) return glm::vec2(0);  // a map without an extent shows the marker in the middle
  // World x and z become the picture's x and y. With a size of 50 and no offset, a player at x 25,
  // z -50 gets (0.5, -1). Nothing is clamped, so a player beyond the extent gets values outside
  // -1..1.
  return glm::vec2((_PlayerPos.x + m_Offset.x) / m_Size, (_PlayerPos.z + m_Offset.y) / m_Size);
}

void MiniMap::DisplayMiniMap() {
  MapView* view = MapView::Instance();
  // Checked before the player is blocked, so a missing view does not leave him stuck with no map
  // to close.
  if (!view) {
    eng::Log::Error("[MiniMap] There is no MapView in the scene; the map cannot be opened");
    return;
  }
  Player* player = Player::Instance();
  if (player) player->SetBlocked(true, false);
  for (const eng::Ref<MiniMap_Zone>& ref : m_MiniMapZones)
    if (const MiniMap_Zone* zone = ref.Get(); zone && zone->IsZoneActive()) view->ActivateZone(zone->GetAssociatedZone());
  if (player) view->SetPlayerPos(PlayerPercent(player->GetTransform().Position()));
  if (ProgressionView* bar = ProgressionView::Instance()) bar->EnableButtons(false);
  view->Show();
}

}  // namespace game
