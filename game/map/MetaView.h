#pragma once
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/framework/View.h"
#include "game/map/MetaInterfaces.h"

namespace eng::ui {
class Label;
class UiImage;
}  // namespace eng::ui

namespace game {

// The end of the map: the screen fades to black, says it is loading, and the next planet loads.
class MetaView : public View<MetaView>, public IMetaView {
 public:
  eng::Ref<eng::ui::UiImage> m_LoadingBackground;
  eng::Ref<eng::ui::Label> m_LoadingText;
  float m_LoadingDuration = 0.6f;

  static void BindFields(eng::Fields<MetaView>& f);

  void Init() override;
  void PlayLoading() override;

 private:
  static eng::Routine LoadingRoutine(MetaView* _Self);
};

}  // namespace game
