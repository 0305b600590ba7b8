#include "autoplay/agent/Agent.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <limits>
#include <tuple>

#include <glm/geometric.hpp>

#include "autoplay/input/Finger.h"

namespace autoplay {

namespace {

float Flat(const glm::vec3& _A, const glm::vec3& _B) { return glm::length(glm::vec2(_A.x - _B.x, _A.z - _B.z)); }

float WayLength(glm::vec3 _From, const std::vector<glm::vec3>& _Way) {
  float length = 0;
  for (const glm::vec3& p : _Way) {
    length += Flat(_From, p);
    _From = p;
  }
  return length;
}

// How long a remembered resource that was seen depleted is taken to need to grow back.
constexpr double c_RegrowGuess = 40;
// Standing at a pay area or a resource with nothing changing for this long ends the visit.
constexpr double c_IdleVisit = 2.0;
// Standing on the desk's pad with nothing bought for this long ends the visit (a pressed button
// rests for c_TapRest first).
constexpr double c_TapRest = 5;
constexpr double c_DeskWait = c_TapRest + 1;
constexpr double c_HarvestGiveUp = 20;
// The spare oxygen, in seconds, kept for the walk back into the air.
constexpr float c_AirMargin = 3;
constexpr double c_WayRefresh = 0.5;
// A resource or units this close to a mission's target are what the mission points at.
constexpr float c_TargetNear = 4;
// Walking to a mission's target: how long at most, how long to look around there, and how long
// before going there again.
constexpr double c_MissionWalk = 20;
constexpr double c_MissionLook = 3;
constexpr double c_MissionRest = 30;
// A teleporter ride costs the stop on the pad: it is taken when it saves at least this many metres.
constexpr float c_TeleportGain = 8;

// The goal arrow stands over the structure it points at, so the label it points at is that
// structure's own. Nearness alone is no sign: a pad may stand by a nugget the arrow points at.
bool MissionAsks(const MissionSight& _Mission, const NeedSight& _Need) {
  if (!_Mission.hasTarget || _Mission.targetName.empty()) return false;
  if (_Need.owner == _Mission.targetName) return true;
  const std::string segment = _Mission.targetName + "/";
  return _Need.id.rfind(segment, 0) == 0 || _Need.id.find("/" + segment) != std::string::npos;
}

}  // namespace

Agent::Agent(const IScreenView& _View, Finger& _Finger, std::uint32_t _Seed)
    : m_View(_View), m_Finger(_Finger), m_Random(_Seed), m_Combat(_View) {}

void Agent::NoteProgress(double _Time) {
  m_LastProgress = _Time;
  m_StuckPeriods = 0;
}

void Agent::Step() {
  m_Finger.Tick();
  m_Sight = m_View.Look();
  if (m_Sight.planet != m_Planet) {
    ForgetPlanet();
    m_Planet = m_Sight.planet;
  }
  if (m_GaveUp) return;
  // A goal filter takes every touch but the one on the button it leaves open, and holds the
  // astronaut still until then.
  if (auto filter = FilterGoal()) {
    SetGoal(*filter, "pressing " + filter->id + ", the button the goal filter leaves open");
    if (m_ClockStarted) CheckStuck();
    Act();
    return;
  }
  // The permanent-bonus choice holds the astronaut still and hides the joystick until it ends: the
  // free pick is taken and the choice closed (no video is asked for).
  if (m_Sight.perma.shown) {
    if (auto pick = PermaChoiceGoal()) {
      SetGoal(*pick, pick->id == m_Sight.perma.stop.id ? "ending the permanent bonus choice" : "taking the free permanent bonus");
      Act();
    } else {
      m_Finger.Lift();
      m_Goal = {};
    }
    if (m_ClockStarted) CheckStuck();  // a choice that never lets go is said like any other stuck
    return;
  }
  // A screen that puts the joystick away (the planet's map) is closed like any panel in front.
  if (m_ClockStarted && !m_Sight.player.dead && !m_Sight.joystick.present && !m_Sight.popups.empty())
    if (auto popup = PopupGoal()) {
      SetGoal(*popup, "closing " + popup->id);
      Act();
      return;
    }
  if (!m_Sight.playing || m_Sight.player.dead || !m_Sight.joystick.present) {
    WaitForTheGame();
    return;
  }
  if (!m_ClockStarted) {
    m_ClockStarted = true;
    m_LastProgress = m_Sight.time;
  }
  Remember();
  CheckStuck();
  if (m_GaveUp) {
    m_Finger.Lift();
    return;
  }
  Decide();
  Act();
}

void Agent::WaitForTheGame() {
  // Nothing to steer: a loading screen, a camera move, the astronaut respawning. Before play has
  // begun and while the astronaut is dead that is the game's own time; a game that holds a living
  // astronaut still for a minute is blocking the player, and that is said like any other stuck.
  m_Finger.Lift();
  m_Goal = {};
  if (!m_ClockStarted || m_Sight.player.dead) {
    m_LastProgress = m_Sight.time;
    return;
  }
  m_Doing = "waiting: the game does not let the astronaut move" + MissionWords();
  CheckStuck();
}

std::string Agent::MissionWords() const {
  const MissionSight& m = m_Sight.mission;
  if (!m.shown) return "";
  std::string words = " (mission " + std::to_string(m.number);
  if (!m.text.empty()) words += ": \"" + m.text + "\"";
  return words + ")";
}

void Agent::ForgetPlanet() {
  m_Needs.clear();
  m_Resources.clear();
  m_Countdowns.clear();
  m_SetAside.clear();
  m_BonusMisses.clear();
  m_BonusChase.clear();
  m_OutOfReach.clear();
  m_Visited.clear();
  m_MissionOutOfReach.clear();
  m_MissionOutOfReachId.clear();
  m_Combat.Forget();
  m_UpgradeChosen = -1;
  m_Goal = {};
  m_Way.clear();
}

void Agent::Remember() {
  const double now = m_Sight.time;
  m_Combat.Remember(m_Sight);
  // A label that should be in sight but is not has been paid (or put away): forget it.
  for (auto it = m_Needs.begin(); it != m_Needs.end();) {
    const bool seen = std::any_of(m_Sight.needs.begin(), m_Sight.needs.end(), [&](const NeedSight& n) { return n.id == it->first; });
    if (!seen && Flat(it->second.need.position, m_Sight.player.position) < 6) it = m_Needs.erase(it);
    else ++it;
  }
  for (const NeedSight& n : m_Sight.needs) m_Needs[n.id] = {n, now};
  for (const ResourceSight& r : m_Sight.resources) m_Resources[r.id] = {r, now};
  for (auto& [id, r] : m_Resources)
    if (!r.resource.harvestable && now - r.seen > c_RegrowGuess) r.resource.harvestable = true;  // it has grown back by now
  for (const CountdownSight& c : m_Sight.countdowns) m_Countdowns[c.id] = {c.position, now + c.secondsLeft};
  // A countdown is over once its button shows, or when it should be in sight and is not.
  for (auto it = m_Countdowns.begin(); it != m_Countdowns.end();) {
    const std::string& id = it->first;
    const bool seen = std::any_of(m_Sight.countdowns.begin(), m_Sight.countdowns.end(), [&](const CountdownSight& c) { return c.id == id; });
    const bool button = std::any_of(m_Sight.buttons.begin(), m_Sight.buttons.end(), [&](const ButtonSight& b) { return b.id.rfind(id, 0) == 0; });
    const bool gone = !seen && Flat(it->second.first, m_Sight.player.position) < 4 && it->second.second < now;
    it = button || gone ? m_Countdowns.erase(it) : std::next(it);
  }
}

void Agent::CheckStuck() {
  const double now = m_Sight.time;
  // A countdown running (or just over, its button still to be found) is progress on its way.
  for (const auto& [id, countdown] : m_Countdowns)
    if (countdown.second > now - c_StuckSeconds) m_LastProgress = std::max(m_LastProgress, std::min(now, countdown.second));
  if (now - m_LastProgress < c_StuckSeconds) return;
  ++m_StuckPeriods;
  std::string why = m_Doing;
  if (why.find("(mission") == std::string::npos) why += MissionWords();
  if (m_OnStuck) m_OnStuck(now, m_Sight.player.position, why);
  // Try something else: leave what it was after alone for a while and look around.
  if (!m_Goal.id.empty()) SetAside(m_Goal.id, 3 * c_StuckSeconds);
  m_Goal = {};
  m_LastProgress = now;
  if (m_StuckPeriods >= c_GiveUpPeriods) m_GaveUp = true;
}

void Agent::SetGoal(Goal _Goal, std::string _Doing) {
  _Goal.since = m_Sight.time;
  _Goal.lastChange = m_Sight.time;
  m_Goal = std::move(_Goal);
  m_Doing = std::move(_Doing);
  m_Way.clear();
  m_WayTime = -1;
}

void Agent::Decide() {
  ChooseUpgrade();
  // A panel in front takes every touch: close it first.
  if (auto popup = PopupGoal()) {
    SetGoal(*popup, "closing " + popup->id);
    return;
  }
  // The air comes next: a walk back may not wait for the current plan.
  if (m_Goal.plan != Plan::AIR)
    if (auto air = AirGoal()) {
      SetGoal(*air, "walking back into the air before the oxygen runs out");
      return;
    }
  // A fight does not wait either, unless the walk back into the air is under way.
  if ((m_Goal.plan != Plan::AIR || !KeepGoal()) && CombatGoal()) return;
  if (auto claim = ClaimGoal()) {
    SetGoal(*claim, "claiming the reward of mission " + std::to_string(m_Sight.mission.number) + " on the mission panel");
    return;
  }
  if (auto sell = SellGoal()) {
    SetGoal(*sell, "opening the desk's sell tab: the bag is full of what no price label asks for");
    return;
  }
  if (auto bonus = BonusGoal(); bonus && !(m_Goal.plan == Plan::BONUS && bonus->plan == Plan::BONUS && m_Goal.id == bonus->id)) {
    SetGoal(*bonus, bonus->plan == Plan::TAP ? "pressing the button of a bonus" : "walking onto a bonus (" + bonus->id + ")");
    return;
  }
  if (KeepGoal()) return;
  if (auto tap = TapGoal()) {
    SetGoal(*tap, "pressing " + tap->id);
    return;
  }
  if (auto upgrade = UpgradeGoal()) {
    SetGoal(*upgrade, "walking to the desk to buy " + m_WantedUpgrade);
    return;
  }
  if (auto hub = HubGoal()) return;
  if (auto machine = MachineGoal()) {
    SetGoal(*machine, m_Errand.kind == MachineErrands::Kind::COLLECT ? "taking the " + m_Errand.currency + " " + m_Errand.id + " made"
                                                                    : "feeding " + m_Errand.currency + " into " + m_Errand.id);
    return;
  }
  if (auto mission = MissionGoal()) return;
  if (auto work = WorkGoal()) return;
  if (SeekGoal()) return;
  if (auto wait = WaitGoal()) return;
  if (auto explore = ExploreGoal()) return;
  m_Goal = {};
}

bool Agent::KeepGoal() {
  const PlayerSight& me = m_Sight.player;
  const double now = m_Sight.time;
  const float distance = Flat(me.position, m_Goal.point);
  switch (m_Goal.plan) {
    case Plan::NONE:
      return false;
    case Plan::TAP:
      return false;  // a tap is one frame's work
    case Plan::FIGHT:
      return false;  // the fight is weighed again every frame
    case Plan::SEEK:
      // Into the guard's ring; once it fights, the fight takes over.
      return distance > m_Goal.arrive && now - m_Goal.since < 30;
    case Plan::BONUS:
      return KeepBonusGoal();
    case Plan::UPGRADE: {
      // Walk there, then stand on the pad while the desk opens and the purchases are made (each
      // one restarts the wait); a desk that does not open is left alone for a while.
      if (!CanBuyWantedUpgrade()) return false;
      if (distance > m_Goal.arrive) {
        if (now - m_Goal.since < 30) return true;
      } else {
        if (m_Goal.lastCarried != m_Sight.desk.money) m_Goal.lastCarried = m_Sight.desk.money, m_Goal.lastChange = now;
        if (now - m_Goal.lastChange < c_DeskWait) return true;
      }
      SetAside(m_Goal.id, 60);
      return false;
    }
    case Plan::AIR:
      return !me.inBubble || OutsideAir(me.position) > -1.f;
    case Plan::MACHINE:
      return KeepMachineGoal();
    case Plan::EXPLORE:
      return distance > m_Goal.arrive && now - m_Goal.since < 12;
    case Plan::MISSION:
      // Walk to where the arrow points (as close as the ground lets him), look around there a
      // moment, then let the errands go on for a while.
      if (m_Sight.mission.name + "/" + m_Sight.mission.targetName != m_Goal.id) return false;  // the mission moved on
      if (distance > m_Goal.arrive && now - m_Goal.since < c_MissionWalk) return true;
      if (m_Goal.lastChange <= m_Goal.since) m_Goal.lastChange = now;  // there, or as near as it goes
      if (now - m_Goal.lastChange < c_MissionLook) return true;
      m_Visited.insert(m_Goal.id);
      SetAside(m_Goal.id, c_MissionRest);
      return false;
    case Plan::WAIT:
      // Stand by until the button shows (it is then in sight and pressed) or work turns up.
      return m_Countdowns.count(m_Goal.id) && m_Sight.buttons.empty() && now - m_Goal.since < 5;
    case Plan::PICK: {
      // The unit is taken once he stands on it; it may also have been taken on the way.
      const bool stillThere = std::any_of(m_Sight.units.begin(), m_Sight.units.end(), [&](const UnitSight& u) {
        return u.kind == m_Goal.kind && Flat(u.position, m_Goal.point) < 0.2f;
      });
      if (!stillThere) return false;
      if (distance > m_Goal.arrive) return now - m_Goal.since < 10;
      // On it, and it stays: the game takes a unit as the astronaut walks onto it (one that lands
      // or wakes under his feet is not taken), so he steps off and on again.
      if (m_Goal.lastCarried < 0) m_Goal.lastCarried = 0, m_Goal.lastChange = now;
      if (now - m_Goal.lastChange < c_IdleVisit) return true;
      StepOff();
      return true;
    }
    case Plan::HARVEST: {
      auto it = m_Resources.find(m_Goal.id);
      if (it == m_Resources.end() || !it->second.resource.harvestable || me.BagFull()) return false;
      if (distance > m_Goal.arrive) return now - m_Goal.since < 30;  // still walking there
      if (UnitsLying(m_Goal.kind) > 0 && !me.busy) return false;     // a stage fell: pick it up
      const int carried = me.Carried(m_Goal.kind) + UnitsLying(m_Goal.kind);
      if (carried != m_Goal.lastCarried || me.busy) {
        m_Goal.lastCarried = carried;
        m_Goal.lastChange = now;
      }
      if (now - m_Goal.lastChange > c_HarvestGiveUp) {
        SetAside(m_Goal.id, 60);
        return false;
      }
      return true;
    }
    case Plan::HUB:
      return KeepHubGoal();
    case Plan::PAY: {
      auto it = m_Needs.find(m_Goal.id);
      if (it == m_Needs.end()) return false;  // paid
      if (distance > m_Goal.arrive) return now - m_Goal.since < 40;
      int owedCarried = 0;
      for (const auto& [kind, owed] : it->second.need.owed) owedCarried += std::min(owed, me.Carried(kind));
      if (owedCarried == 0) return false;
      if (owedCarried != m_Goal.lastCarried) {
        m_Goal.lastCarried = owedCarried;
        m_Goal.lastChange = now;
      }
      return now - m_Goal.lastChange < c_IdleVisit;
    }
  }
  return false;
}

void Agent::StepOff() {
  std::uniform_real_distribution<float> angle(0.f, 6.2831853f);
  for (int attempt = 0; attempt < 8; ++attempt) {
    const float a = angle(m_Random);
    const auto ground = m_View.NearestGround(m_Sight.player.position + glm::vec3(std::cos(a), 0, std::sin(a)) * 1.5f, 0.5f);
    if (!ground || Flat(*ground, m_Sight.player.position) < 1 || !Reachable(*ground, 0.3f)) continue;
    Goal g;
    g.plan = Plan::EXPLORE;
    g.point = *ground;
    g.arrive = 0.3f;
    SetGoal(g, "stepping off the " + m_Goal.kind + " under its feet to walk onto it again");
    return;
  }
}

std::optional<Agent::Goal> Agent::AirGoal() const {
  const PlayerSight& me = m_Sight.player;
  if (me.inBubble || m_Sight.air.empty()) return std::nullopt;
  // The nearest point well inside a circle that a way leads to.
  std::vector<std::pair<float, glm::vec3>> points;
  for (const AirSight& a : m_Sight.air) {
    glm::vec3 out = me.position - a.center;
    out.y = 0;
    const float d = glm::length(out);
    const glm::vec3 dir = d > 1e-3f ? out / d : glm::vec3(1, 0, 0);
    const glm::vec3 p = a.center + dir * std::max(0.f, a.radius - 1.5f);
    points.emplace_back(Flat(me.position, p), p);
  }
  std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const float secondsLeft = me.oxygen / me.oxygenDrainPerSecond;
  for (const auto& [distance, p] : points) {
    const auto way = m_View.WayTo(me.position, p);
    if (!way || Flat(way->back(), p) > 1.5f) continue;
    float length = 0;
    glm::vec3 from = me.position;
    for (const glm::vec3& c : *way) length += Flat(from, c), from = c;
    if (secondsLeft > length / me.speed + c_AirMargin) return std::nullopt;  // still time
    Goal g;
    g.plan = Plan::AIR;
    g.point = way->back();
    g.arrive = 0.5f;
    return g;
  }
  return std::nullopt;
}

bool Agent::CanBuyWantedUpgrade() const {
  const DeskSight& desk = m_Sight.desk;
  return desk.present && !m_WantedUpgrade.empty() && std::any_of(desk.offers.begin(), desk.offers.end(), [&](const UpgradeOfferSight& o) {
           return o.key == m_WantedUpgrade && !o.maxed && o.price <= desk.money;
         });
}

std::map<std::string, int> Agent::WantedKinds() const {
  std::map<std::string, int> wanted;
  for (const auto& [id, r] : m_Needs)
    if (!m_OutOfReach.count(r.need.owner))
      for (const auto& [kind, owed] : r.need.owed) wanted[kind] += owed;
  for (auto it = wanted.begin(); it != wanted.end();) {
    it->second -= m_Sight.player.Carried(it->first);
    it = it->second > 0 ? std::next(it) : wanted.erase(it);
  }
  return wanted;
}

void Agent::ChooseUpgrade() {
  // Weighed again now and then, and at once when the money changes (a purchase, a reward).
  if (m_UpgradeChosen >= 0 && m_Sight.time - m_UpgradeChosen < c_UpgradeRethink && m_UpgradeMoney == m_Sight.desk.money) return;
  m_UpgradeChosen = m_Sight.time;
  m_UpgradeMoney = m_Sight.desk.money;
  const PlayerSight& me = m_Sight.player;
  UpgradePlanner::Situation s;
  const std::map<std::string, int> wanted = WantedKinds();
  for (const auto& [kind, amount] : wanted) {
    bool cuts = false, tooHard = false;
    for (const auto& [id, r] : m_Resources)
      if (r.resource.kind == kind) (r.resource.toolLevel <= me.toolLevel ? cuts : tooHard) = true;
    s.toolTooWeak = s.toolTooWeak || (tooHard && !cuts);
    s.harvesting = s.harvesting || cuts;
  }
  int askedOfBag = 0;
  for (const auto& [id, r] : m_Needs) {
    if (m_OutOfReach.count(r.need.owner) && !Reachable(r.need.position, r.need.reach * 0.6f)) continue;
    int owed = 0;
    for (const auto& [kind, amount] : r.need.owed)
      if (kind != m_Sight.desk.moneyKind) owed += amount;  // money takes no room in the bag
    s.bagTooSmall = s.bagTooSmall || (me.bagCapacity > 0 && owed > me.bagCapacity);
    askedOfBag += owed;
    // Money is kept for a label it already covers; one still out of its means does not stop an
    // upgrade that makes the earning quicker.
    if (const int money = r.need.Owed(m_Sight.desk.moneyKind); money <= m_Sight.desk.money) s.reserve += money;
    s.fogTooFar = s.fogTooFar || (!FogAllows(r.need.position) && Reachable(r.need.position, r.need.reach * 0.6f));
  }
  // The labels in reach together, or a mission's pickup a full bag has no room for, ask for more
  // than the bag holds.
  s.bagTooSmall = s.bagTooSmall || (me.bagCapacity > 0 && askedOfBag > me.bagCapacity) ||
                  (me.BagFull() && m_Sight.mission.hasTarget && m_Goal.plan == Plan::MISSION);
  // A guard it avoids is unsafe by itself: what counts is that it could walk there.
  s.gunTooWeak = m_Combat.WantsFirePower(m_Sight, [this](const glm::vec3& _Point) { return Reachable(_Point, 0.5f) && FogAllows(_Point); });
  m_WantedUpgrade = UpgradePlanner::Choose(m_Sight.desk, s);
}

CombatPlanner::CanGo Agent::CanGo() const {
  return [this](const glm::vec3& _Point) { return Reachable(_Point, 0.5f) && SafeFromFog(_Point); };
}

bool Agent::CombatGoal() {
  const auto order = m_Combat.Urgent(m_Sight);
  if (!order) return false;
  FollowOrder(*order);
  return true;
}

bool Agent::SeekGoal() {
  const auto order = m_Combat.Seek(m_Sight, WantedKinds(), CanGo());
  if (!order) return false;
  FollowOrder(*order);
  return true;
}

void Agent::FollowOrder(const CombatPlanner::Order& _Order) {
  const Plan plan = _Order.act == CombatPlanner::Act::SEEK ? Plan::SEEK : Plan::FIGHT;
  const std::string id = _Order.id + "#" + std::to_string(static_cast<int>(_Order.act));
  if (m_Goal.plan == plan && m_Goal.id == id) {
    // The same order as last frame: the guard moved, the way is refreshed as it goes.
    m_Goal.point = _Order.point;
    m_Goal.arrive = _Order.arrive;
    m_Doing = _Order.words;
    return;
  }
  Goal g;
  g.plan = plan;
  g.id = id;
  g.point = _Order.point;
  g.arrive = _Order.arrive;
  SetGoal(g, _Order.words);
}

std::optional<Agent::Goal> Agent::UpgradeGoal() const {
  if (!CanBuyWantedUpgrade() || Blocked("desk") || !Reachable(m_Sight.desk.position, 1.f) || !SafeFromFog(m_Sight.desk.position))
    return std::nullopt;
  Goal g;
  g.plan = Plan::UPGRADE;
  g.id = "desk";
  g.point = m_Sight.desk.position;
  g.arrive = 0.3f;
  return g;
}

std::optional<Agent::Goal> Agent::PopupGoal() const {
  if (m_Sight.popups.empty()) return std::nullopt;
  const PopupSight& front = m_Sight.popups.front();
  // The sell tab open: the surplus is sold before the tab is closed.
  if (auto sell = SellStep()) return sell;
  // At the desk it first buys what it came for, with the row's button; just pressed, the row is
  // given time to show its next level before it is pressed again.
  if (CanBuyWantedUpgrade())
    for (const auto& [label, button] : front.buttons)
      if (button.id.find("/Upgrade_" + m_WantedUpgrade + "/") != std::string::npos) {
        if (Blocked(button.id)) return std::nullopt;
        return TapOn(button);
      }
  // The shop's screens: the daily reward is claimed when it can be, nothing is ever bought, and
  // the screen is closed.
  if (IsShopPanel(front.id)) {
    for (const auto& [label, button] : front.buttons)
      if (button.id.find("/Daily/Claim") != std::string::npos && !Blocked(button.id)) return TapOn(button);
    for (const auto& [label, button] : front.buttons)
      if (EndsWith(button.id, "/Close") || EndsWith(button.id, "/Cancel")) {
        if (Blocked(button.id)) return std::nullopt;
        return TapOn(button);
      }
    return std::nullopt;
  }
  // A player closes what stands in the way: the button that says so, else the last one.
  static const char* const c_Dismissals[] = {"not now", "later", "close", "no thanks", "skip", "continue", "ok", "\u2715", "\u00d7"};
  const ButtonSight* choice = &front.buttons.back().second;
  for (const auto& [label, button] : front.buttons) {
    std::string lower = label;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::any_of(std::begin(c_Dismissals), std::end(c_Dismissals), [&](const char* word) { return lower.find(word) != std::string::npos; }))
      choice = &button;
  }
  if (Blocked(choice->id)) return std::nullopt;
  return TapOn(*choice);
}

bool Agent::IsShopPanel(const std::string& _Id) {
  for (const char* panel : {"ShopView", "IAPPopUpView", "PurchaseSheet"})
    if (_Id.find(panel) != std::string::npos) return true;
  return false;
}

bool Agent::EndsWith(const std::string& _Text, const std::string& _End) {
  return _Text.size() >= _End.size() && _Text.compare(_Text.size() - _End.size(), _End.size(), _End) == 0;
}

Agent::Goal Agent::TapOn(const ButtonSight& _Button) const {
  Goal g;
  g.plan = Plan::TAP;
  g.id = _Button.id;
  g.point = m_Sight.player.position;
  g.screen = _Button.screen;
  return g;
}

std::optional<Agent::Goal> Agent::FilterGoal() const {
  const FilterSight& f = m_Sight.filter;
  if (!f.shown || Blocked(f.hole.id)) return std::nullopt;
  return TapOn(f.hole);
}

std::optional<Agent::Goal> Agent::PermaChoiceGoal() const {
  const PermaChoiceSight& p = m_Sight.perma;
  if (!p.free.empty() && !Blocked(p.free.front().id)) return TapOn(p.free.front());
  if (p.free.empty() && !p.stop.id.empty() && !Blocked(p.stop.id)) return TapOn(p.stop);
  return std::nullopt;
}

std::optional<Agent::Goal> Agent::ClaimGoal() const {
  const MissionSight& m = m_Sight.mission;
  if (!m.shown || !m.claim || m.panel.id.empty() || Blocked(m.panel.id)) return std::nullopt;
  return TapOn(m.panel);
}

std::optional<Agent::Goal> Agent::MissionGoal() {
  const MissionSight& m = m_Sight.mission;
  const std::string id = m.hasTarget ? m.name + "/" + m.targetName : std::string();
  if (id != m_MissionOutOfReachId) {  // another mission: what was said of the last one's target is over
    m_OutOfReach.erase(m_MissionOutOfReach);
    m_MissionOutOfReach.clear();
  }
  if (!m.hasTarget || Blocked(id)) return std::nullopt;
  // A target with a price label of its own is paid for by the errands (ChooseNeed puts it first);
  // a resource whose kind a label asks for is harvested by them too.
  for (const auto& [needId, r] : m_Needs)
    if (MissionAsks(m, r.need)) return std::nullopt;
  // Units lying there (an asteroid's drop) are what it points at, not the rock they fell by.
  if (auto pick = MissionPickGoal()) {
    SetGoal(*pick, "picking up the " + pick->kind + " mission " + std::to_string(m.number) + " points at");
    return m_Goal;
  }
  for (const auto& [resourceId, r] : m_Resources) {
    if (Flat(r.resource.position, m.target) > r.resource.reach) continue;
    const bool asked = std::any_of(m_Needs.begin(), m_Needs.end(), [&](const auto& n) {
      const NeedSight& need = n.second.need;
      return need.Owed(r.resource.kind) > 0 && !m_OutOfReach.count(need.owner) && !Blocked(n.first);
    });
    if (asked) return std::nullopt;
    // A kind only the mission asks for: harvest the nearest of it.
    if (m_Sight.player.BagFull()) return std::nullopt;
    if (auto harvest = HarvestGoal({{r.resource.kind, 1}})) {
      SetGoal(*harvest, "harvesting " + harvest->id + " for mission " + std::to_string(m.number));
      return m_Goal;
    }
    if (!r.resource.harvestable && m_Visited.count(id)) {
      // Seen from close by and still in the fog (or spent): nothing to do there for now.
      NoteOutOfReach(m, "nothing to harvest there yet");
      SetAside(id, 20);
      return std::nullopt;
    }
    break;
  }
  const auto ground = m_View.NearestGround(m.target, c_TargetNear);
  if (!ground || !Reachable(*ground, 0.5f) || !SafeFromFog(*ground)) {
    NoteOutOfReach(m, "no way there");
    SetAside(id, 20);
    return std::nullopt;
  }
  m_OutOfReach.erase(m_MissionOutOfReach);
  Goal g;
  g.plan = Plan::MISSION;
  g.id = id;
  g.point = m.target;  // the way leads to the ground nearest to it, the last stretch to the target itself
  g.arrive = 0.3f;
  SetGoal(g, "walking where the goal arrow of mission " + std::to_string(m.number) + " points (" + m.targetName + ")");
  return m_Goal;
}

std::string Agent::MissionKind() const {
  const MissionSight& m = m_Sight.mission;
  if (!m.hasTarget) return {};
  for (const auto& [resourceId, r] : m_Resources)
    if (Flat(r.resource.position, m.target) <= r.resource.reach) return r.resource.kind;
  return {};
}

std::optional<Agent::Goal> Agent::MissionPickGoal() const {
  const MissionSight& m = m_Sight.mission;
  if (m_Sight.player.BagFull()) return std::nullopt;  // room is made at the sell tab first
  std::map<std::string, int> kinds;
  for (const UnitSight& u : m_Sight.units)
    if (Flat(u.position, m.target) < c_TargetNear) kinds[u.kind] = 1;
  if (kinds.empty()) return std::nullopt;
  auto pick = PickGoal(kinds);
  if (pick && Flat(pick->point, m.target) >= c_TargetNear) return std::nullopt;  // a nearer one lying elsewhere
  return pick;
}

void Agent::NoteOutOfReach(const MissionSight& _Mission, const std::string& _Why) {
  m_OutOfReach.erase(m_MissionOutOfReach);
  m_MissionOutOfReachId = _Mission.name + "/" + _Mission.targetName;
  m_MissionOutOfReach = "the target of mission " + std::to_string(_Mission.number) + " (" + _Mission.targetName + ", " + _Why + ")";
  m_OutOfReach.insert(m_MissionOutOfReach);
}

std::optional<Agent::Goal> Agent::TapGoal() const {
  for (const ButtonSight& b : m_Sight.buttons)
    if (!Blocked(b.id)) return TapOn(b);
  return std::nullopt;
}

const NeedSight* Agent::ChooseNeed() {
  // The label the current mission points at, or one owing what the resource it points at gives
  // (the mission leaves that harvest to the errands, so they must serve it); else the label nearest
  // to paid, once what is carried is counted; the nearer one among equals.
  const PlayerSight& me = m_Sight.player;
  const MissionSight& mission = m_Sight.mission;
  const std::string missionKind = MissionKind();
  std::vector<std::pair<std::tuple<bool, int, float>, const NeedSight*>> ranked;
  for (const auto& [id, r] : m_Needs) {
    if (Blocked(id)) continue;
    int left = 0;
    for (const auto& [kind, owed] : r.need.owed) left += std::max(0, owed - me.Carried(kind));
    const bool missionAsks = MissionAsks(mission, r.need) || (!missionKind.empty() && r.need.Owed(missionKind) > 0);
    ranked.push_back({{!missionAsks, left, Flat(me.position, r.need.position)}, &r.need});
  }
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [rank, need] : ranked) {
    if (Reachable(need->position, need->reach * 0.6f) && SafeFromFog(need->position)) {
      m_OutOfReach.erase(need->owner);
      return need;
    }
    m_OutOfReach.insert(need->owner);
    SetAside(need->id, 20);  // out of reach for now; look again later
  }
  return nullptr;
}

int Agent::UnitsLying(const std::string& _Kind) const {
  return static_cast<int>(std::count_if(m_Sight.units.begin(), m_Sight.units.end(), [&](const UnitSight& u) { return u.kind == _Kind; }));
}

std::optional<Agent::Goal> Agent::MachineGoal() {
  const std::optional<MachineErrands::Errand> errand = MachineErrands::Choose(m_Sight);
  if (!errand || Blocked(errand->id) || !SafeFromFog(errand->point) || !Reachable(errand->point, errand->arrive)) return std::nullopt;
  m_Errand = *errand;
  Goal g;
  g.plan = Plan::MACHINE;
  g.id = errand->id;
  g.kind = errand->currency;
  g.point = errand->point;
  g.arrive = errand->arrive;
  return g;
}

bool Agent::KeepMachineGoal() {
  const double now = m_Sight.time;
  if (!MachineErrands::StillWorth(m_Sight, m_Errand)) return false;
  if (Flat(m_Sight.player.position, m_Goal.point) > m_Goal.arrive) return now - m_Goal.since < 30;  // still walking there
  // Standing there: the units come by themselves; a visit that changes nothing is ended.
  const int carried = m_Sight.player.Carried(m_Goal.kind);
  if (carried != m_Goal.lastCarried) {
    m_Goal.lastCarried = carried;
    m_Goal.lastChange = now;
  }
  if (now - m_Goal.lastChange < 3) return true;
  SetAside(m_Goal.id, 30);
  return false;
}

std::optional<Agent::Goal> Agent::WorkGoal() {
  const PlayerSight& me = m_Sight.player;
  const NeedSight* need = ChooseNeed();
  if (!need) return std::nullopt;
  std::map<std::string, int> wanted;
  int carriedOwed = 0;
  for (const auto& [kind, owed] : need->owed) {
    carriedOwed += std::min(owed, me.Carried(kind));
    if (owed > me.Carried(kind)) wanted[kind] = owed - me.Carried(kind);
  }
  Goal pay;
  pay.plan = Plan::PAY;
  pay.id = need->id;
  pay.point = need->position;
  pay.arrive = need->reach * 0.5f;
  const std::string payWords = "carrying what " + need->owner + " asks for to its price label";
  if (carriedOwed > 0 && (wanted.empty() || me.BagFull())) {
    SetGoal(pay, payWords);
    return m_Goal;
  }
  if (!me.BagFull()) {
    if (auto pick = PickGoal(wanted)) {
      SetGoal(*pick, "picking up " + pick->kind + " for " + need->owner);
      return m_Goal;
    }
    if (auto harvest = HarvestGoal(wanted)) {
      SetGoal(*harvest, "harvesting " + harvest->id + " for the " + harvest->kind + " " + need->owner + " asks for");
      return m_Goal;
    }
  }
  if (carriedOwed > 0) {
    SetGoal(pay, payWords);
    return m_Goal;
  }
  // Money comes from the desk's sell tab: harvest what grows near, to sell once the bag is full.
  if (const std::string& money = m_Sight.desk.moneyKind; !money.empty() && wanted.count(money) && !me.BagFull()) {
    std::map<std::string, int> anything;
    for (const auto& [id, r] : m_Resources) anything[r.resource.kind] = 1;
    if (auto harvest = HarvestGoal(anything)) {
      SetGoal(*harvest, "harvesting " + harvest->id + " to sell for the " + money + " " + need->owner + " asks for");
      return m_Goal;
    }
  }
  // Nothing in sight gives what this label asks for: look for it elsewhere.
  SetAside(need->id, 30);
  m_Doing = "looking for what " + need->owner + " asks for";
  return std::nullopt;
}

std::optional<Agent::Goal> Agent::PickGoal(const std::map<std::string, int>& _Wanted) const {
  const PlayerSight& me = m_Sight.player;
  const UnitSight* best = nullptr;
  float bestDistance = 12;  // units farther off are left for later
  for (const UnitSight& u : m_Sight.units) {
    if (!_Wanted.count(u.kind)) continue;
    const float d = Flat(me.position, u.position);
    if (d < bestDistance && SafeFromFog(u.position) && Reachable(u.position, 0.4f)) best = &u, bestDistance = d;
  }
  if (!best) return std::nullopt;
  Goal g;
  g.plan = Plan::PICK;
  g.kind = best->kind;
  g.point = best->position;
  g.arrive = 0.05f;
  return g;
}

std::optional<Agent::Goal> Agent::HarvestGoal(const std::map<std::string, int>& _Wanted) {
  const PlayerSight& me = m_Sight.player;
  std::vector<std::pair<float, const ResourceSight*>> ranked;
  std::uniform_real_distribution<float> jitter(0.f, 1.5f);
  for (const auto& [id, r] : m_Resources) {
    const ResourceSight& res = r.resource;
    if (!_Wanted.count(res.kind) || !res.harvestable || res.toolLevel > me.toolLevel || Blocked(id)) continue;
    // A small random share spreads the seeds over different but equally sensible orders.
    ranked.emplace_back(Flat(me.position, res.position) + jitter(m_Random), &res);
  }
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [distance, res] : ranked) {
    if (!SafeFromFog(res->position)) continue;
    const auto ground = m_View.NearestGround(res->position, res->reach);
    if (!ground || !Reachable(*ground, 0.3f)) continue;
    Goal g;
    g.plan = Plan::HARVEST;
    g.id = res->id;
    g.kind = res->kind;
    g.point = res->position;
    g.arrive = std::max(0.3f, res->reach * 0.7f);
    return g;
  }
  return std::nullopt;
}

std::optional<Agent::Goal> Agent::WaitGoal() {
  // The countdown that ends first, and a place beside it where its button will be in sight.
  const std::pair<const std::string, std::pair<glm::vec3, double>>* first = nullptr;
  for (const auto& entry : m_Countdowns)
    if (!first || entry.second.second < first->second.second) first = &entry;
  if (!first) return std::nullopt;
  const auto ground = m_View.NearestGround(first->second.first + glm::vec3(0, 0, -3), 3);
  if (!ground || !Reachable(*ground, 0.5f)) return std::nullopt;
  Goal g;
  g.plan = Plan::WAIT;
  g.id = first->first;
  g.point = *ground;
  g.arrive = 1;
  SetGoal(g, "waiting for the countdown of " + first->first);
  return m_Goal;
}

std::optional<Agent::Goal> Agent::ExploreGoal() {
  if (m_Sight.air.empty()) return std::nullopt;
  // A random place in the air, to see what the screen does not show yet.
  std::uniform_int_distribution<std::size_t> pickCircle(0, m_Sight.air.size() - 1);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  for (int attempt = 0; attempt < 8; ++attempt) {
    const AirSight& a = m_Sight.air[pickCircle(m_Random)];
    const float angle = unit(m_Random) * 6.2831853f;
    const float radius = std::sqrt(unit(m_Random)) * std::max(0.f, a.radius - 1.f);
    const glm::vec3 place = a.center + glm::vec3(std::cos(angle), 0, std::sin(angle)) * radius;
    const auto ground = m_View.NearestGround(place, 2);
    if (!ground || !Reachable(*ground, 0.5f) || m_Combat.Dangerous(m_Sight, *ground)) continue;
    Goal g;
    g.plan = Plan::EXPLORE;
    g.point = *ground;
    g.arrive = 0.5f;
    std::string why = m_Doing.rfind("looking for", 0) == 0 ? m_Doing.substr(0, m_Doing.find(" (out of reach:"))
                                                          : "exploring: every price label in sight is paid or out of reach";
    if (!m_OutOfReach.empty()) {
      why += " (out of reach:";
      for (const std::string& owner : m_OutOfReach) why += " " + owner;
      why += ")";
    }
    SetGoal(g, why);
    return m_Goal;
  }
  return std::nullopt;
}

void Agent::Act() {
  if (m_Goal.plan == Plan::TAP) {
    if (m_Finger.Tap(m_Goal.screen)) {
      SetAside(m_Goal.id, c_TapRest);  // give the interface time to answer before pressing again
      m_Goal = {};
    }
    return;
  }
  if (m_Goal.plan == Plan::NONE || Flat(m_Sight.player.position, m_Goal.point) <= m_Goal.arrive) {
    m_Finger.Lift();  // standing still: harvesting and paying happen by themselves
    return;
  }
  Walk();
}

void Agent::Walk() {
  const PlayerSight& me = m_Sight.player;
  if (m_Way.empty() || m_Sight.time - m_WayTime > c_WayRefresh) {
    m_WayTime = m_Sight.time;
    m_Pad.reset();
    if (m_LandedOn && Flat(me.position, *m_LandedOn) > 2) m_LandedOn.reset();
    if (auto route = RouteTo(m_Goal.point, m_Goal.arrive); route && route->pad) {
      m_Way = route->way;
      m_Pad = route->pad;
      m_Landing = route->landing;
    }
  }
  if (m_Pad && Flat(me.position, m_Landing) < 1) {
    // Carried over: the rest of the way starts here.
    m_Pad.reset();
    m_Way.clear();
    m_WayTime = -1;
    m_Finger.Lift();
    return;
  }
  if (m_Pad) {
    if (Flat(me.position, *m_Pad) < 0.3f) {
      // Standing still on the pad is the ride; the way is looked at again from wherever he lands.
      m_Finger.Lift();
      m_LandedOn = m_Landing;
      m_WayTime = m_Sight.time;
      return;
    }
  } else if (m_Way.empty() || m_WayTime == m_Sight.time) {
    auto way = m_View.WayTo(me.position, m_Goal.point);
    // A mission's target may stand off the ground (a fishing spot on the water): the way leads to
    // the ground nearest to it.
    if (!way && m_Goal.plan == Plan::MISSION)
      if (const auto ground = m_View.NearestGround(m_Goal.point, c_TargetNear)) way = m_View.WayTo(me.position, *ground);
    m_Way = way ? *way : std::vector<glm::vec3>{m_Goal.point};
    // The last stretch goes to the goal itself (a resource's centre lies past the walkable edge).
    m_Way.push_back(m_Goal.point);
  }
  while (m_Way.size() > 1 && Flat(me.position, m_Way.front()) < 0.25f) m_Way.erase(m_Way.begin());
  const glm::vec2 from = m_View.ToScreen(me.position);
  const glm::vec2 to = m_View.ToScreen(m_Way.front());
  glm::vec2 direction = to - from;
  if (glm::length(direction) < 1e-3f) {
    m_Finger.Lift();
    return;
  }
  direction = glm::normalize(direction);
  // Full tilt, slower for the last step so as not to overshoot a unit or a small pay area.
  const float remaining = Flat(me.position, m_Goal.point);
  const float tilt = std::clamp(remaining * 2.f, 0.35f, 0.9f);
  const JoystickSight& stick = m_Sight.joystick;
  if (!m_Finger.IsDown()) m_Finger.PressOrDrag(stick.rest);  // the thumb lands on the joystick first
  else m_Finger.PressOrDrag(stick.rest + direction * stick.amplitude * tilt);
}

bool Agent::Reachable(const glm::vec3& _Point, float _Tolerance) const { return RouteTo(_Point, _Tolerance).has_value(); }

std::optional<Agent::Route> Agent::RouteTo(const glm::vec3& _Point, float _Tolerance) const {
  const glm::vec3 me = m_Sight.player.position;
  std::optional<Route> best;
  float bestLength = std::numeric_limits<float>::max();
  if (auto way = m_View.WayTo(me, _Point); way && !way->empty() && Flat(way->back(), _Point) <= _Tolerance + 0.05f) {
    bestLength = WayLength(me, *way);
    best = Route{std::move(*way), std::nullopt};
  }
  for (const TeleporterSight& t : m_Sight.teleporters) {
    if (m_LandedOn && Flat(*m_LandedOn, t.position) < t.radius) continue;  // just carried onto it
    auto toPad = m_View.WayTo(me, t.position);
    if (!toPad || toPad->empty() || Flat(toPad->back(), t.position) > 0.3f) continue;
    auto onward = m_View.WayTo(t.destination, _Point);
    if (!onward || onward->empty() || Flat(onward->back(), _Point) > _Tolerance + 0.05f) continue;
    const float length = WayLength(me, *toPad) + WayLength(t.destination, *onward);
    if (length + c_TeleportGain >= bestLength) continue;
    bestLength = length;
    best = Route{std::move(*toPad), t.position, t.destination};
  }
  return best;
}

float Agent::OutsideAir(const glm::vec3& _Point) const {
  float best = std::numeric_limits<float>::max();
  for (const AirSight& a : m_Sight.air) best = std::min(best, Flat(_Point, a.center) - a.radius);
  return best;
}

bool Agent::FogAllows(const glm::vec3& _Point) const {
  // Out and back on one bar of oxygen, with time to spare for the work out there.
  const PlayerSight& me = m_Sight.player;
  const float outside = std::max(0.f, OutsideAir(_Point));
  return 2 * outside / me.speed + 2 * c_AirMargin < me.oxygenMax / me.oxygenDrainPerSecond;
}

bool Agent::SafeFromFog(const glm::vec3& _Point) const { return FogAllows(_Point) && !m_Combat.Dangerous(m_Sight, _Point); }

bool Agent::Blocked(const std::string& _Id) const {
  auto it = m_SetAside.find(_Id);
  return it != m_SetAside.end() && it->second > m_Sight.time;
}

void Agent::SetAside(const std::string& _Id, double _Seconds) { m_SetAside[_Id] = m_Sight.time + _Seconds; }

}  // namespace autoplay


