#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/framework/View.h"

namespace eng {
class Object;
namespace ui {
class Button;
class Label;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

// The planet's title screen: its picture, name and number, what the player has to do there, and a
// play button (or, when the remote configuration says so, an automatic start).
class MainMenuView : public View<MainMenuView> {
 public:
  static constexpr float c_AutoLaunchDelay = 1.5f;

  eng::Ref<eng::ui::UiImage> m_PlanetIcon;
  eng::Ref<eng::ui::Label> m_PlanetName;
  eng::Ref<eng::ui::Label> m_LevelText;
  eng::Ref<eng::Object> m_EscapeGoalContainer;
  eng::Ref<eng::Object> m_SaveGoalContainer;
  eng::Ref<eng::ui::Label> m_SaveGoalText;
  eng::Ref<eng::ui::Button> m_PlayButton;

  static void BindFields(eng::Fields<MainMenuView>& f);

  using View<MainMenuView>::Show;
  void Show(int _Level);
  void OnPlayButton();
  void SetPlanetName(const std::string& _Name);
  // The name of a picture of the sprite library.
  void SetPlanetIcon(const std::string& _Icon);
  void EnableEscapeGoal(bool _Enable);
  void EnableSaveGoal(bool _Enable, int _WorkerCount);

 protected:
  void OnCreate() override;

 private:
  static eng::Routine AutoLaunch();
};

}  // namespace game
