#pragma once
#include "engine/core/Ref.h"
#include "game/framework/View.h"

namespace eng::ui {
class UiImage;
}

namespace game {

// The boot screen's loading bar: a picture whose fill amount shows how far the game scene has
// loaded.
class LoadingView : public View<LoadingView> {
 public:
  eng::Ref<eng::ui::UiImage> m_LoadingBar;

  static void BindFields(eng::Fields<LoadingView>& f);

  void SetProgression(float _Progression);
  float GetProgression() const;
  // Keeps the screen (its whole interface tree) over the game scene while that scene starts and
  // loads its planet, and takes it away once the planet made when the game leaves LOADING draws:
  // the planet's first picture follows the full bar with nothing in between.
  void HoldUntilPlanetShows();

 private:
  eng::Connection m_PhaseConnection;
};

}  // namespace game
