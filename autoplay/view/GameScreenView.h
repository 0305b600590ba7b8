#pragma once
#include "autoplay/view/IScreenView.h"

namespace eng {
class Object;
class World;
}  // namespace eng

namespace autoplay {

// The screen of the running game, read from its objects: the astronaut and his bars, the
// resources, loose units and price labels the camera shows, the air of the bubbles, the buttons
// that can be pressed, the joystick, the mission panel with its target, the goal filter, the desk,
// the guards and the machines with their stock. It
// only reads; nothing here changes the game.
class GameScreenView final : public IScreenView {
 public:
  explicit GameScreenView(eng::World& _World) : m_World(_World) {}

  Sight Look() const override;
  ProgressSight Progress() const override;
  std::optional<std::vector<glm::vec3>> WayTo(const glm::vec3& _From, const glm::vec3& _To) const override;
  std::optional<glm::vec3> NearestGround(const glm::vec3& _Place, float _Within) const override;
  glm::vec2 ToScreen(const glm::vec3& _World) const override;

  // How far beyond the screen's edges (a share of its size) things still count as seen: the
  // camera's edge is no wall, a player glimpses what is just past it as the view moves.
  static constexpr float c_ScreenMargin = 0.25f;

 private:
  bool OnScreen(const glm::vec3& _World) const;
  bool IsPlaying() const;
  int Planet() const;
  void LookAtPlayer(Sight& _Sight) const;
  void LookAtJoystick(Sight& _Sight) const;
  void LookAtResources(Sight& _Sight) const;
  void LookAtUnits(Sight& _Sight) const;
  void LookAtNeeds(Sight& _Sight) const;
  void LookAtAir(Sight& _Sight) const;
  void LookAtButtons(Sight& _Sight) const;
  void LookAtPointedButtons(Sight& _Sight) const;
  void LookAtPopups(Sight& _Sight) const;
  void LookAtMission(Sight& _Sight) const;
  void LookAtFilter(Sight& _Sight) const;
  void LookAtPermaChoice(Sight& _Sight) const;
  void LookAtDesk(Sight& _Sight) const;
  void LookAtSellTab(DeskSight& _Desk) const;
  void LookAtEnemies(Sight& _Sight) const;
  void LookAtBonuses(Sight& _Sight) const;
  void LookAtMachines(Sight& _Sight) const;
  void LookAtTeleporters(Sight& _Sight) const;
  // Where to stand to pay into an area whose middle is no ground (a bridge over water): the ground
  // inside it nearest to the player; none when its middle is ground.
  std::optional<glm::vec3> StandPoint(const glm::vec3& _Center, float _Radius, const glm::vec3& _Player) const;

  eng::World& m_World;
};

}  // namespace autoplay
