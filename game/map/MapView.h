#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/framework/View.h"

namespace eng::ui {
class UiRect;
}

namespace game {

enum class GamePhase;

// The in-game map of the current planet: its picture, the zones already opened by bubbles and
// where the astronaut stands. One map per planet, in the planets' order, repeating.
class MapView : public View<MapView> {
 public:
  struct Map {
    eng::Ref<eng::ui::UiRect> m_World;       // the planet's picture
    eng::Ref<eng::ui::UiRect> m_PlayerSpot;  // the astronaut's marker
    std::vector<eng::Ref<eng::Object>> m_Zones;  // overlays of the zones, shown once opened
    static void BindFields(eng::Fields<Map>& f);
  };

  // Raised when the player closes the map.
  eng::Signal<> onMapOpened;

  std::vector<Map> m_MapZones;
  eng::Ref<eng::ui::Button> m_CloseButton;

  static void BindFields(eng::Fields<MapView>& f);

  // `_ZoneNb` is 1-based; a zone the map has no overlay for is passed over.
  void ActivateZone(int _ZoneNb);
  // (-1..1, -1..1) across the picture.
  void SetPlayerPos(glm::vec2 _PosPercent);
  void OnClick();
  const Map* GetCurrentMap() const { return m_CurrentMap; }

 protected:
  void OnCreate() override;
  void OnTeardown() override;

 private:
  void SelectMap();

  const Map* m_CurrentMap = nullptr;
  eng::ScopedConnection m_PhaseConnection;
  eng::ScopedConnection m_CloseConnection;
};

}  // namespace game
