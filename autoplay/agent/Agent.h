#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "autoplay/agent/CombatPlanner.h"
#include "autoplay/agent/UpgradePlanner.h"
#include "autoplay/agent/MachineErrands.h"
#include "autoplay/view/IScreenView.h"

namespace autoplay {

class Finger;

// A player that plays by itself. Every frame it looks at the screen (IScreenView), keeps in mind
// what it has seen (price labels and resources scroll off the screen as it walks), picks one
// structure to pay for (the price label nearest to paid), and works towards it as a person would:
// harvest the resource the label asks for with the right tool (the game chooses the tool), walk
// over the units that fall, carry them to the label and stand there while they are paid, press the
// buttons that appear, close the panels that pop up in front (the button that says "not now" or
// "close"), and walk back into the air before the oxygen runs out. It acts only with its
// finger: a drag on the joystick, a lift to stand still, a tap on a button.
//
// It follows the missions as a player does: it taps the button a goal filter leaves open, taps the
// mission panel when a reward waits for its claim, and walks to where the goal arrow points when
// the mission's target is neither a price label nor a resource its errands already lead to.
//
// Guards are fought as CombatPlanner says (retreat when low, keep the gun on the guard that fights,
// pick up its reward, meet a guard whose reward a label asks for, keep away from one it would not
// beat yet), and the desk's upgrades are bought as UpgradePlanner says. A new planet starts with
// nothing remembered.
//
// Waiting for a countdown it has seen is not being stuck: it stands by and claims the level when
// the button shows. It notices when it is stuck (no progress for c_StuckSeconds of game time, also
// while the game holds the astronaut still once play has begun): it says where and why, sets the
// plan it was following aside for a while and explores; after c_GiveUpPeriods stuck periods in a
// row it gives up. Its choices depend only on what it sees and on its seed.
class Agent {
 public:
  static constexpr double c_StuckSeconds = 60;
  static constexpr int c_GiveUpPeriods = 3;

  // A stuck period: when, where and why.
  using StuckHandler = std::function<void(double _Time, const glm::vec3& _Where, const std::string& _Why)>;

  Agent(const IScreenView& _View, Finger& _Finger, std::uint32_t _Seed);

  // One frame: look, decide, move the finger.
  void Step();
  // Something moved forward (a unit picked up or paid, a bubble grown): the stuck clock restarts.
  void NoteProgress(double _Time);
  void OnStuck(StuckHandler _Handler) { m_OnStuck = std::move(_Handler); }

  bool GaveUp() const { return m_GaveUp; }
  // What the agent is doing, in words (the log and the stuck reports use it).
  const std::string& Doing() const { return m_Doing; }
  const glm::vec3& LastPosition() const { return m_Sight.player.position; }

 private:
  enum class Plan { NONE, PAY, PICK, HARVEST, AIR, EXPLORE, TAP, WAIT, MISSION, UPGRADE, FIGHT, SEEK, HUB, BONUS, MACHINE };
  // How often the desk's rows are weighed again.
  static constexpr double c_UpgradeRethink = 0.5;
  // Bonuses (AgentBonus.cpp): how far it turns aside for a pickup, how close it stands to press its
  // button, how long it leaves a pickup alone once pressed (watched or not) or not reached.
  static constexpr float c_BonusDetour = 5;
  static constexpr float c_BonusStand = 1.2f;
  static constexpr double c_BonusRest = 30;
  static constexpr double c_BonusWalk = 10;
  struct Goal {
    Plan plan = Plan::NONE;
    std::string id;        // the need, resource or button aimed at; empty for places
    std::string kind;      // the currency it is about
    glm::vec3 point{0};    // where to walk
    float arrive = 0.4f;   // close enough
    double since = 0;      // when it was chosen
    double lastChange = 0;  // the last time standing there changed anything
    int lastCarried = -1;
    glm::vec2 screen{0};    // where to tap
  };
  struct Remembered {
    NeedSight need;
    double seen = 0;
  };
  struct RememberedResource {
    ResourceSight resource;
    double seen = 0;
  };

  void Remember();
  void CheckStuck();
  void Decide();
  bool KeepGoal();
  std::optional<Goal> AirGoal() const;
  // Steps aside from where it stands (to walk onto a unit again).
  void StepOff();
  std::optional<Goal> TapGoal() const;
  std::optional<Goal> PopupGoal() const;
  Goal TapOn(const ButtonSight& _Button) const;
  std::optional<Goal> FilterGoal() const;
  // The permanent-bonus choice: the free pick, then the button that ends the choice.
  std::optional<Goal> PermaChoiceGoal() const;
  std::optional<Goal> ClaimGoal() const;
  // The shop, its pop-up and the payment sheet: the agent claims the daily reward there and never buys.
  static bool IsShopPanel(const std::string& _Id);
  static bool EndsWith(const std::string& _Text, const std::string& _End);
  std::optional<Goal> MissionGoal();
  std::string MissionWords() const;
  // A unit lying by the mission's target, to pick up.
  std::optional<Goal> MissionPickGoal() const;
  // The kind the resource the current mission points at gives (the fish of a catch mission), or empty.
  std::string MissionKind() const;
  void NoteOutOfReach(const MissionSight& _Mission, const std::string& _Why);
  void WaitForTheGame();
  std::optional<Goal> UpgradeGoal() const;
  // A bonus on the ground near the way: walk onto it, then press its button once.
  std::optional<Goal> BonusGoal();
  bool KeepBonusGoal();
  // A pickup it walked to or pressed in vain is left alone, each time for longer.
  void RestBonus(const std::string& _Id);
  // Walked to for longer than c_BonusWalk without its button doing its work: it is rested.
  bool ChasedInVain(const std::string& _Id);
  // Selling (AgentSelling.cpp): what is carried beyond what the price labels in reach ask for; a
  // full bag with some is sold from the top bar's desk button, one sell line after the other.
  std::map<std::string, int> Surplus() const;
  bool WantsToSell() const;
  std::optional<Goal> SellGoal() const;
  std::optional<Goal> SellStep() const;
  // The wanted upgrade's next level can be paid now.
  bool CanBuyWantedUpgrade() const;
  // Weighs the desk's rows against what the errands meet (m_WantedUpgrade).
  void ChooseUpgrade();
  // The kinds the price labels in reach still ask for, beyond what is carried.
  std::map<std::string, int> WantedKinds() const;
  // A fight's order, before any errand; a guard to meet when the errands find nothing to do.
  bool CombatGoal();
  bool SeekGoal();
  void FollowOrder(const CombatPlanner::Order& _Order);
  CombatPlanner::CanGo CanGo() const;
  // A new planet: what was remembered of the last one is forgotten.
  void ForgetPlanet();
  // The HUB economy (HubPlanner.cpp): give an idle HUB worker his work, feed the depot, empty the HUB.
  std::optional<Goal> HubGoal();
  bool KeepHubGoal();
  bool IsWanted(const std::string& _Kind) const;
  // What the price labels in mind ask for of a kind beyond what it carries.
  int StillOwed(const std::string& _Kind) const;
  // The machines' errands (MachineErrands): empty an extractor, feed a converter.
  std::optional<Goal> MachineGoal();
  bool KeepMachineGoal();
  std::optional<Goal> WorkGoal();
  std::optional<Goal> ExploreGoal();
  std::optional<Goal> WaitGoal();
  const NeedSight* ChooseNeed();
  std::optional<Goal> PickGoal(const std::map<std::string, int>& _Wanted) const;
  std::optional<Goal> HarvestGoal(const std::map<std::string, int>& _Wanted);
  void Act();
  void Walk();
  void SetGoal(Goal _Goal, std::string _Doing);

  bool Reachable(const glm::vec3& _Point, float _Tolerance) const;
  // The way to `_Point` (ending within `_Tolerance` of it): straight there, or to a lit teleporter
  // pad (`pad`) when the ride makes it much shorter or is the only way.
  struct Route {
    std::vector<glm::vec3> way;
    std::optional<glm::vec3> pad;
    glm::vec3 landing{0};  // where the pad puts him
  };
  std::optional<Route> RouteTo(const glm::vec3& _Point, float _Tolerance) const;
  float OutsideAir(const glm::vec3& _Point) const;
  // Out and back on one bar of oxygen...
  bool FogAllows(const glm::vec3& _Point) const;
  // ...and away from guards it would not beat yet.
  bool SafeFromFog(const glm::vec3& _Point) const;
  bool Blocked(const std::string& _Id) const;
  void SetAside(const std::string& _Id, double _Seconds);
  int UnitsLying(const std::string& _Kind) const;

  const IScreenView& m_View;
  Finger& m_Finger;
  std::mt19937 m_Random;
  Sight m_Sight;
  Goal m_Goal;
  std::string m_Doing = "waiting for the game";
  MachineErrands::Errand m_Errand;  // the machine errand under way (Plan::MACHINE)
  std::vector<glm::vec3> m_Way;
  std::optional<glm::vec3> m_Pad;  // the teleporter pad the way ends on
  glm::vec3 m_Landing{0};          // and where it puts him
  // The pad he was carried onto: it does not carry him back until he has stepped off it.
  std::optional<glm::vec3> m_LandedOn;
  double m_WayTime = -1;
  std::map<std::string, Remembered> m_Needs;
  std::map<std::string, RememberedResource> m_Resources;
  std::map<std::string, std::pair<glm::vec3, double>> m_Countdowns;  // id -> where, when it ends
  std::map<std::string, double> m_SetAside;  // id -> until when it is left alone
  std::map<std::string, int> m_BonusMisses;     // bonus -> visits that brought nothing
  std::map<std::string, double> m_BonusChase;  // bonus -> when the walk to it began
  std::set<std::string> m_OutOfReach;        // structures whose price label no way leads to, mission targets
  std::set<std::string> m_Visited;           // mission targets walked to
  std::string m_MissionOutOfReach;           // the entry of m_OutOfReach about the mission's target
  std::string m_MissionOutOfReachId;         // and the mission and target it is about
  double m_LastProgress = 0;
  bool m_ClockStarted = false;
  int m_StuckPeriods = 0;
  bool m_GaveUp = false;
  StuckHandler m_OnStuck;
  CombatPlanner m_Combat;
  std::string m_WantedUpgrade;  // the desk row it buys next, empty for none
  double m_UpgradeChosen = -1;
  int m_UpgradeMoney = -1;
  int m_Planet = 0;
};

}  // namespace autoplay
