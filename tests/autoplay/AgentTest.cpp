// What the agent does with its finger on screens drawn by hand: which way it drags the joystick
// for each kind of errand (the missions' among them), when it stands still, when it taps, and how
// it notices it is stuck.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/agent/Agent.h"
#include "autoplay/input/Finger.h"
#include "tests/autoplay/FakeScreen.h"

namespace autoplay {
namespace {

using testing_support::FakeScreen;

// What a run leaves behind: the pointer events in the order they were sent, the reason given at
// each stuck report, and whether the agent had given up by the end.
struct Played {
  std::vector<eng::PointerEvent> events;
  std::vector<std::string> stuck;
  bool gaveUp = false;
};

// Steps the agent `_Steps` frames of 1/60 s on the screen.
Played Play(FakeScreen& _Screen, int _Steps, double _StepSeconds = 1.0 / 60) {
  // The callbacks below write into this object by reference, so it is declared before the finger
  // and the agent and outlives them both.
  Played played;
  Finger finger([&](const eng::PointerEvent& e) { played.events.push_back(e); });
  Agent agent(_Screen, finger, 1);
  agent.OnStuck([&](double, const glm::vec3&, const std::string& _Why) { played.stuck.push_back(_Why); });
  for (int i = 0; i < _Steps; ++i) {
    agent.Step();
    // The clock is the one thing moved here. The astronaut stays where the test put him however
    // the joystick is dragged, so the events answer a still picture. The time is left advanced in
    // the caller's screen, and a second run on the same screen goes on from there unless the test
    // resets it.
    _Screen.sight.time += _StepSeconds;
  }
  played.gaveUp = agent.GaveUp();
  return played;
}

// The id is built from the owner alone, so two labels of one owner on the same screen would share
// it. A mission points at a label by using this owner as its target name.
NeedSight Label(const std::string& _Owner, glm::vec3 _At, std::vector<std::pair<std::string, int>> _Owed) {
  return {_Owner + "/Need_0", _Owner, _At, 2.5f, std::move(_Owed)};
}

// The tool level defaults to 0, which the agent can harvest from the start in these tests; the
// cases that pass 2 or 3 mean a resource its tool cannot break yet.
ResourceSight Tree(const std::string& _Id, glm::vec3 _At, int _ToolLevel = 0) { return {_Id, "Wood", _At, 1.5f, true, _ToolLevel}; }

// A guard of a spot (life 8, a shot of 1 every 1.3 s, noticing within 4.5) and one of a camp (life
// 10, a shot of 2 every second, fighting once the gun reaches it).
EnemySight Guard(const std::string& _Id, glm::vec3 _At, bool _Engaged) {
  EnemySight e;
  e.id = _Id;
  e.position = _At;
  e.engaged = _Engaged;
  e.dangerRadius = 4.5f;
  e.leaveRadius = 10;
  e.life = 8;
  e.shotDamage = 1;
  e.shotInterval = 1.3f;
  // The reward is what makes a guard worth visiting: a label that owes Gold can send the agent to
  // one when no rock gives any.
  e.rewardKind = "Gold";
  return e;
}

// Starts from a guard that is not engaged and overrides what differs, so the Gold reward carries
// over to camps as well.
EnemySight CampGuard(const std::string& _Id, glm::vec3 _At) {
  EnemySight e = Guard(_Id, _At, false);
  e.camp = true;
  e.dangerRadius = 6;
  e.leaveRadius = 11;
  e.life = 10;
  e.shotDamage = 2;
  e.shotInterval = 1;
  return e;
}

// Two labels, the nearer one by a camp of three guards.
void CampBeside(FakeScreen& s) {
  // Ten wood pay either label in full, so only the danger can decide between them. NearCamp is 5
  // from the origin and Safe is 7, but the three guards stand about 4.5, 5 and 4.5 from NearCamp,
  // inside their danger radius of 6, while Safe is more than 15 away from them.
  s.sight.player.carried = {{"Wood", 10}};
  s.sight.needs = {Label("NearCamp", {5, 0, 0}, {{"Wood", 10}}), Label("Safe", {-7, 0, 0}, {{"Wood", 10}})};
  s.sight.enemies = {CampGuard("Camp_1", {9, 0, 2}), CampGuard("Camp_2", {10, 0, 0}), CampGuard("Camp_3", {9, 0, -2})};
}

// Fills in a mission that is shown and has a target. A test that wants one without a target has to
// clear hasTarget afterwards, since an empty target name does not do it here. The number 4 and the
// panel at (270, 900) are relied on by the tests of the stuck message and of the claim tap.
MissionSight Mission(const std::string& _Name, const std::string& _Target, glm::vec3 _At) {
  MissionSight m;
  m.shown = true;
  m.name = _Name;
  m.number = 4;
  m.text = "Go there";
  m.hasTarget = true;
  m.targetName = _Target;
  m.target = _At;
  m.panel = {"UI/GoalView/Panel", {270, 900}};
  return m;
}

// Directions are those of the thumb on the screen: world +x is right and world +z is up, so an
// errand at (0, 0, -6) expects DRAG_DOWN.
enum class Expect { DRAG_LEFT, DRAG_RIGHT, DRAG_UP, DRAG_DOWN, STAND };

// The name becomes part of the googletest name, so it must be unique in the table and hold nothing
// but letters, digits and underscores. The set-up places rival errands in different directions, so
// that the drag tells which one was chosen.
struct Case {
  const char* name;
  std::function<void(FakeScreen&)> setUp;
  Expect expect;
};

class AgentErrands : public testing::TestWithParam<Case> {};

TEST_P(AgentErrands, DragsTheWayTheErrandLies) {
  FakeScreen screen;
  GetParam().setUp(screen);
  const Played played = Play(screen, 10);
  // Standing still forbids a drag, not a touch: a press without a move passes, and so does an
  // empty list.
  if (GetParam().expect == Expect::STAND) {
    for (const eng::PointerEvent& e : played.events) EXPECT_NE(e.kind, eng::PointerEvent::Kind::Move) << "it should stand still";
    return;
  }
  // Both ends of the list are read below, and a drag needs at least a press and a move.
  ASSERT_GE(played.events.size(), 2u);
  EXPECT_EQ(played.events.front().kind, eng::PointerEvent::Kind::Down);
  EXPECT_EQ(played.events.front().position, screen.sight.joystick.rest) << "the thumb lands on the joystick";
  const eng::PointerEvent& last = played.events.back();
  // The last event must be a move, which means the finger is still down and dragging when the run
  // ends.
  ASSERT_EQ(last.kind, eng::PointerEvent::Kind::Move);
  // Dividing by the amplitude turns pixels into a share of the joystick's reach, so 1 is the knob
  // at its rim.
  const glm::vec2 tilt = (last.position - screen.sight.joystick.rest) / screen.sight.joystick.amplitude;
  EXPECT_LE(glm::length(tilt), 1.f) << "the knob stays within the joystick";
  const glm::vec2 want = GetParam().expect == Expect::DRAG_LEFT    ? glm::vec2(-1, 0)
                         : GetParam().expect == Expect::DRAG_RIGHT ? glm::vec2(1, 0)
                         : GetParam().expect == Expect::DRAG_UP    ? glm::vec2(0, 1)
                                                                   : glm::vec2(0, -1);
  // A cosine above 0.95 leaves about 18 degrees to either side. A knob exactly at rest has no
  // direction: normalizing it gives NaN, and the comparison fails as it should.
  EXPECT_GT(glm::dot(glm::normalize(tilt), want), 0.95f) << "dragged towards " << tilt.x << ", " << tilt.y;
}

INSTANTIATE_TEST_SUITE_P(
    Agent, AgentErrands,
    testing::Values(
        Case{"HarvestsWhatTheLabelAsksFor",
             [](FakeScreen& s) {
               // The label lies up and the tree left, so left shows that it fetches the wood
               // before it visits the label.
               s.sight.needs = {Label("Bubble", {0, 0, 5}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
             },
             Expect::DRAG_LEFT},
        Case{"CarriesEnoughToTheLabel",
             [](FakeScreen& s) {
               // The 10 carried cover the 10 owed, so it goes to the label although the tree is
               // nearer, 5 against 6.
               s.sight.player.carried = {{"Wood", 10}};
               s.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
             },
             Expect::DRAG_RIGHT},
        Case{"PaysWithAFullBag",
             [](FakeScreen& s) {
               // The 20 carried do not settle the 50 owed, but a full bag cannot take more, so a
               // part payment comes before the tree. The load is set separately from the carried
               // units, and both have to agree.
               s.sight.player.carried = {{"Wood", 20}};
               s.sight.player.bagLoad = 20;
               s.sight.needs = {Label("Bubble", {0, 0, -6}, {{"Wood", 50}})};
               s.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
             },
             Expect::DRAG_DOWN},
        Case{"PicksUpAUnitLyingNear",
             [](FakeScreen& s) {
               // The loose unit is of the kind owed and only 3 away, so it comes before the tree
               // at 5.
               s.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
               s.sight.units = {{"Wood", {0, 0, 3}, true}};
             },
             Expect::DRAG_UP},
        Case{"LeavesUnitsNobodyAsksFor",
             [](FakeScreen& s) {
               // The same layout with a unit of Metal, which no label owes: now the tree wins.
               s.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
               s.sight.units = {{"Metal", {0, 0, 3}, true}};
             },
             Expect::DRAG_LEFT},
        Case{"SkipsAResourceTooHardForItsTool",
             [](FakeScreen& s) {
               // The hard tree is the nearer one, 3 against 5, so a choice by distance alone would
               // drag left.
               s.sight.needs = {Label("Bubble", {0, 0, 6}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Hard", {-3, 0, 0}, 3), Tree("Tree_Easy", {5, 0, 0})};
             },
             Expect::DRAG_RIGHT},
        Case{"WalksBackIntoTheAirInTime",
             [](FakeScreen& s) {
               // The label and the tree both lie further right, so left can only be the way back
               // to the air. Position, bubble flag and oxygen are set one by one and must tell the
               // same story.
               s.sight.player.position = {14, 0, 0};
               s.sight.player.inBubble = false;
               s.sight.player.oxygen = 2;
               s.sight.needs = {Label("Bubble", {30, 0, 0}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Far", {20, 0, 0})};
             },
             Expect::DRAG_LEFT},
        Case{"StandsStillWhereItHarvests",
             [](FakeScreen& s) {
               // At half a unit from the tree there is nothing left to walk, and a move would
               // carry it away from its harvest.
               s.sight.needs = {Label("Bubble", {0, 0, 6}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Here", {0.5f, 0, 0})};
             },
             Expect::STAND},
        Case{"PaysFirstTheLabelTheMissionPointsAt",
             [](FakeScreen& s) {
               // Ten wood pay just one of the two labels. The nearer one is 3 away on the right,
               // so going up to the one 6 away shows that the mission outranks distance.
               s.sight.player.carried = {{"Wood", 10}};
               s.sight.needs = {Label("Near", {3, 0, 0}, {{"Wood", 10}}), Label("Asked", {0, 0, 6}, {{"Wood", 10}})};
               s.sight.mission = Mission("M03_Grow", "Asked", {0, 0, 7});
             },
             Expect::DRAG_UP},
        Case{"HarvestsAKindOnlyTheMissionAsksFor",
             [](FakeScreen& s) {
               // No label owes Fish here. The tree is nearer and its wood is owed, so left shows
               // that the mission alone is reason enough to harvest a kind.
               s.sight.needs = {Label("Bubble", {0, 0, 6}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Up", {0, 0, 4}), {"Fish_Spot", "Fish", {-6, 0, 0}, 2.5f, true, 0}};
               s.sight.mission = Mission("M17_Fish", "Fish_Spot", {-6, 0, 0});
             },
             Expect::DRAG_LEFT},
        // The mission leaves the fish to the errands once a label owes some: they must go for it,
        // not for the wood a nearer, nearly paid label asks for.
        Case{"HarvestsForTheLabelOwingWhatTheMissionsTargetGives",
             [](FakeScreen& s) {
               // Up would mean the wood, and down a visit to the label that owes the fish with
               // none in the bag.
               s.sight.needs = {Label("Bubble", {0, 0, 6}, {{"Wood", 1}}), Label("FarBubble", {0, 0, -8}, {{"Fish", 5}})};
               s.sight.resources = {Tree("Tree_Up", {0, 0, 4}), {"Fish_Spot", "Fish", {-6, 0, 0}, 2.5f, true, 0}};
               s.sight.mission = Mission("M17_Fish", "Fish_Spot", {-6, 0, 0});
             },
             Expect::DRAG_LEFT},
        Case{"WalksWhereTheGoalArrowPoints",
             [](FakeScreen& s) {
               // The target is neither a label's owner nor a resource in sight, so what remains is
               // its position, which is walked to ahead of the wood.
               s.sight.needs = {Label("Bubble", {0, 0, 6}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Up", {0, 0, 4})};
               s.sight.mission = Mission("M08_Nugget", "GoldNugget", {0, 0, -6});
             },
             Expect::DRAG_DOWN},
        Case{"WalksToATeleporterPadThatLeadsToAnIslandItCannotWalkTo",
             [](FakeScreen& s) {
               // The pad's exit at (0, 0, 27) is 3 from the label, which stands on an island that
               // cannot be reached on foot. Walking towards the label itself would drag up, so
               // left shows that the pad was taken as the first leg.
               s.sight.player.carried = {{"Wood", 10}};
               s.sight.needs = {Label("FarHouse", {0, 0, 30}, {{"Wood", 10}})};
               s.sight.air = {{glm::vec3(0), 8}, {glm::vec3(0, 0, 30), 8}};
               s.islands = {{glm::vec3(0, 0, 30), 6}};
               s.sight.teleporters = {{"Pad_Here", {-5, 0, 0}, {0, 0, 27}, 1}};
             },
             Expect::DRAG_LEFT},
        Case{"WalksStraightWhenTheTeleporterSavesLittle",
             [](FakeScreen& s) {
               // By the pad the walk is 2 to it and 1 from its exit at (0, 0, 5), together 3
               // against 6 straight on. That saving is too small for the detour.
               s.sight.player.carried = {{"Wood", 10}};
               s.sight.needs = {Label("House", {0, 0, 6}, {{"Wood", 10}})};
               s.sight.teleporters = {{"Pad_Here", {-2, 0, 0}, {0, 0, 5}, 1}};
             },
             Expect::DRAG_UP},
        Case{"WalksToTheNuggetPastAnotherStructuresLabelBesideIt",
             [](FakeScreen& s) {
               // The label stands about 2.4 from the nugget but belongs to another owner. Taking
               // it for the target's own label would send the agent left, to the tree, for the
               // wood it owes.
               s.sight.needs = {Label("Teleporter", {2.4f, 0, -5.6f}, {{"Wood", 20}, {"Gold", 5}})};
               s.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
               s.sight.mission = Mission("M08_Nugget", "GoldNugget", {0, 0, -6});
             },
             Expect::DRAG_DOWN},
        Case{"GoesOnWithItsErrandsWhenTheTargetIsAcrossTheWater",
             [](FakeScreen& s) {
               // The water lies at the target itself, so the mission cannot be walked to and must
               // not block the ordinary errands.
               s.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
               s.sight.mission = Mission("M08_Nugget", "GoldNugget", {0, 0, -20});
               s.water = {{glm::vec3(0, 0, -20), 6}};
             },
             Expect::DRAG_LEFT},
        Case{"WalksToTheDeskWhenItCanPayForABiggerBag",
             [](FakeScreen& s) {
               // Each upgrade is a name, a price and whether it is at its end. The 10 in hand pay
               // for either of these two, so the desk on the left comes before the tree on the
               // right.
               s.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Right", {5, 0, 0})};
               s.sight.desk = {true, {-6, 0, 0}, 10, {{"Speed", 2, false}, {"Stacking", 5, false}}};
             },
             Expect::DRAG_LEFT},
        Case{"KeepsHarvestingWhileEveryUpgradeIsTooDearOrAtItsEnd",
             [](FakeScreen& s) {
               // Two prices are above the 10 in hand. Grinding costs only 1 but is at its end, so
               // a check of prices alone would wrongly walk to the desk.
               s.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Right", {5, 0, 0})};
               s.sight.desk = {true, {-6, 0, 0}, 10, {{"Speed", 20, false}, {"Stacking", 50, false}, {"Grinding", 1, true}}};
             },
             Expect::DRAG_RIGHT},
        Case{"WalksToTheDeskForTheToolLevelAGoldRockNeeds",
             [](FakeScreen& s) {
               // The rock needs tool level 2, so the Gold owed is out of reach until Grinding is
               // bought, and the 20 in hand cover its price of 15.
               s.sight.needs = {Label("Ship", {6, 0, 0}, {{"Gold", 6}})};
               s.sight.resources = {{"Rock_Gold", "Gold", {5, 0, 3}, 1.5f, true, 2}};
               s.sight.desk = {true, {-6, 0, 0}, 20, {{"Grinding", 15, false}}};
             },
             Expect::DRAG_LEFT},
        Case{"KeepsItsMoneyForTheToolLevelRatherThanFasterBoots",
             [](FakeScreen& s) {
               // Speed at 5 could be paid from the 10 in hand, but that would put off Grinding at
               // 15. It gathers wood meanwhile. The rock lies about 31 degrees off the right and
               // the tree about 11, so the test's 18 degrees tell them apart.
               s.sight.needs = {Label("Ship", {6, 0, 0}, {{"Gold", 30}}), Label("Bubble", {0, 0, 6}, {{"Wood", 10}})};
               s.sight.resources = {{"Rock_Gold", "Gold", {5, 0, 3}, 1.5f, true, 2}, Tree("Tree_Right", {5, 0, -1})};
               s.sight.desk = {true, {-6, 0, 0}, 10, {{"Speed", 5, false}, {"Grinding", 15, false}}};
             },
             Expect::DRAG_RIGHT},
        Case{"KeepsTheGunOnTheGuardThatFightsBeforeAnyErrand",
             [](FakeScreen& s) {
               // The guard is engaged and 9 away, too far for the gun, so the agent closes in and
               // leaves the wood on the left for later.
               s.sight.needs = {Label("Bubble", {0, 0, 6}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
               s.sight.enemies = {Guard("Guard", {9, 0, 0}, true)};
             },
             Expect::DRAG_RIGHT},
        Case{"StandsWhileTheGuardThatFightsIsWithinTheGun",
             [](FakeScreen& s) {
               // The same fight at a distance of 4: the gun reaches the guard, so there is no
               // reason to move.
               s.sight.needs = {Label("Bubble", {0, 0, 6}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
               s.sight.enemies = {Guard("Guard", {4, 0, 0}, true)};
             },
             Expect::STAND},
        Case{"WalksBackIntoTheAirAwayFromTheGuardWhenLow",
             [](FakeScreen& s) {
               // The guard is 3 away, nearer than in the case where it stands and shoots, so
               // without the look at the oxygen it would stay.
               s.sight.player.position = {10, 0, 0};
               s.sight.player.inBubble = false;
               s.sight.player.oxygen = 6;  // enough for the walk back, too little for the fight
               s.sight.enemies = {Guard("Guard", {13, 0, 0}, true)};
             },
             Expect::DRAG_LEFT},
        Case{"GoesToMeetAGuardForTheGoldALabelAsksFor",
             [](FakeScreen& s) {
               // No resource is in sight, so the guard's reward is the one source of the Gold
               // owed. It is not engaged and 12 away, and the agent has to seek it out.
               s.sight.needs = {Label("Ship", {0, 0, 5}, {{"Gold", 6}})};
               s.sight.enemies = {Guard("Guard", {0, 0, -12}, false)};
             },
             Expect::DRAG_DOWN},
        Case{"KeepsAwayFromACampItsGunIsTooWeakFor", CampBeside, Expect::DRAG_LEFT},
        Case{"TakesOnTheCampOnceItsGunIsStrongEnough",
             [](FakeScreen& s) {
               // The layout is that of the case before, so the fire power alone turns the drag
               // round. It must be set after CampBeside has laid out the screen.
               CampBeside(s);
               s.sight.player.firePower = 3;
             },
             Expect::DRAG_RIGHT},
        Case{"EmptiesAnExtractorOnceItIsHalfFull",
             [](FakeScreen& s) {
               // The last two numbers are what it holds and what it can hold: 3 of 5 is past half,
               // so it is emptied before the tree is harvested.
               s.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Right", {5, 0, 0})};
               s.sight.machines = {{"Planet/Extractor_Wood", "Wood", {-6, 0, 0}, 2.8f, 3, 5}};
             },
             Expect::DRAG_LEFT},
        Case{"LeavesAnExtractorThatHasLittleYet",
             [](FakeScreen& s) {
               // With 2 of 5 the same extractor is below half and the tree comes first. The two
               // cases together pin down the threshold.
               s.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Right", {5, 0, 0})};
               s.sight.machines = {{"Planet/Extractor_Wood", "Wood", {-6, 0, 0}, 2.8f, 2, 5}};
             },
             Expect::DRAG_RIGHT},
        Case{"StandsByTheExtractorWhileItsUnitsCome",
             [](FakeScreen& s) {
               // The extractor is full and half a unit away, so it waits there for the units
               // instead of looking for another errand.
               s.sight.machines = {{"Planet/Extractor_Wood", "Wood", {0.5f, 0, 0}, 2.8f, 5, 5}};
             },
             Expect::STAND},
        Case{"FeedsTheConverterWithANearlyFullBag",
             [](FakeScreen& s) {
               // No label is set, so the wood has no other taker than the converter's input. At 17
               // units, close to the 20 that the other tests treat as full, feeding comes before
               // the tree.
               s.sight.player.carried = {{"Wood", 17}};
               s.sight.player.bagLoad = 17;
               s.sight.resources = {Tree("Tree_Right", {5, 0, 0})};
               s.sight.feeds = {{"Planet/Converter_Plank/Input", "Wood", {0, 0, -6}, 1.6f, 6}};
             },
             Expect::DRAG_DOWN},
        Case{"IgnoresALabelAcrossTheWater",
             [](FakeScreen& s) {
               // The tree could supply the wood, but harvesting for a label that cannot be reached
               // would be pointless, so the tree is left alone too.
               s.sight.needs = {Label("Island", {0, 0, 20}, {{"Wood", 10}})};
               s.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
               s.water = {{glm::vec3(0, 0, 20), 6}};
               s.sight.air.clear();  // nowhere to explore either
             },
             Expect::STAND}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Agent, TapsAButtonWithAPressAndALift) {
  FakeScreen screen;
  screen.sight.buttons = {{"Timer/Button", {300, 650}}};
  const Played played = Play(screen, 8);
  ASSERT_GE(played.events.size(), 2u);
  // With no other event between press and lift, the touch cannot be taken for a drag.
  EXPECT_EQ(played.events[0].kind, eng::PointerEvent::Kind::Down);
  EXPECT_EQ(played.events[0].position, glm::vec2(300, 650));
  EXPECT_EQ(played.events[1].kind, eng::PointerEvent::Kind::Up);
  EXPECT_EQ(played.events[1].position, glm::vec2(300, 650)) << "a tap lifts where it pressed";
}

TEST(Agent, ClosesAPanelInFrontWithTheButtonThatSaysSo) {
  FakeScreen screen;
  screen.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 10}})};
  screen.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
  // "Not now" is the second button, so a choice of the first one would press "Rate now" at x 200
  // instead of 340.
  screen.sight.popups = {{"UI/RatePopUpView", {{"Rate now", {"UI/RatePopUpView/Rate", {200, 400}}},
                                               {"Not now", {"UI/RatePopUpView/NotNow", {340, 400}}}}}};
  const Played played = Play(screen, 2);
  ASSERT_FALSE(played.events.empty());
  EXPECT_EQ(played.events[0].kind, eng::PointerEvent::Kind::Down);
  EXPECT_EQ(played.events[0].position, glm::vec2(340, 400)) << "\"Not now\", not \"Rate now\", and before any errand";
}

TEST(Agent, TapsWhatTheMissionsAskFor) {
  struct TapCase {
    const char* name;
    std::function<void(FakeScreen&)> setUp;
    glm::vec2 where;
  };
  const TapCase cases[] = {
      {"the button a goal filter leaves open, the astronaut held still",
       [](FakeScreen& s) {
         // The game reports that it does not let him play, yet the button in the filter's hole
         // must still be pressed, or the mission could never go on.
         s.sight.playing = false;  // the filter holds him
         s.sight.filter = {true, {"UI/GoalFilterView/Hole/Button", {480, 900}}};
         s.sight.mission = Mission("M07_Zoom", "", {});
         s.sight.mission.hasTarget = false;
       },
       {480, 900}},
      {"the panel whose reward waits for its claim, before any errand",
       [](FakeScreen& s) {
         // Label, tree and mission target each offer a walk, so a first event on the panel shows
         // that the claim comes before them all.
         s.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 10}})};
         s.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
         s.sight.mission = Mission("M03_Grow", "Bubble", {6, 0, 0});
         s.sight.mission.claim = true;
       },
       {270, 900}},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScreen screen;
    c.setUp(screen);
    const Played played = Play(screen, 8);
    ASSERT_GE(played.events.size(), 2u);
    EXPECT_EQ(played.events[0].kind, eng::PointerEvent::Kind::Down);
    EXPECT_EQ(played.events[0].position, c.where);
    EXPECT_EQ(played.events[1].kind, eng::PointerEvent::Kind::Up);
  }
}

TEST(Agent, TakesTheFreePermanentBonusThenEndsTheChoice) {
  struct ChoiceCase {
    const char* name;
    PermaChoiceSight choice;
    // An empty value demands that no event is sent at all, not merely that no button is tapped.
    std::optional<glm::vec2> where;  // none: no tap
  };
  const ChoiceCase cases[] = {
      {"the first free card", {true, {{"UI/PermaBonusView/Panel/Cards/Choice_A/Take", {400, 600}}, {"UI/PermaBonusView/Panel/Cards/Choice_B/Take", {400, 440}}}, {}},
       glm::vec2(400, 600)},
      {"the stop button once the free pick is made", {true, {}, {"UI/PermaBonusView/Panel/LoseIt", {270, 80}}}, glm::vec2(270, 80)},
      {"nothing while only paid cards show", {true, {}, {}}, std::nullopt},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScreen screen;
    // An ordinary errand is laid out as bait: none of the cases may start walking while the choice
    // is open.
    screen.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 10}})};
    screen.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
    screen.sight.joystick.present = false;  // the choice puts the joystick away
    screen.sight.perma = c.choice;
    const Played played = Play(screen, 8);
    if (!c.where) {
      EXPECT_TRUE(played.events.empty()) << "no errand, no video asked for";
      continue;
    }
    ASSERT_GE(played.events.size(), 2u);
    EXPECT_EQ(played.events[0].kind, eng::PointerEvent::Kind::Down);
    EXPECT_EQ(played.events[0].position, *c.where);
    EXPECT_EQ(played.events[1].kind, eng::PointerEvent::Kind::Up);
  }
}

// The loop is written out here because the game has to take control away halfway through the life
// of one agent, which Play cannot do.
TEST(Agent, AGameThatHoldsTheAstronautStillIsBeingStuck) {
  FakeScreen screen;
  screen.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 10}})};
  screen.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
  screen.sight.mission = Mission("M07_Zoom", "", {});
  screen.sight.mission.hasTarget = false;
  screen.sight.mission.text = "Zoom out";
  Played played;
  Finger finger([&](const eng::PointerEvent& e) { played.events.push_back(e); });
  Agent agent(screen, finger, 1);
  agent.OnStuck([&](double, const glm::vec3&, const std::string& _Why) { played.stuck.push_back(_Why); });
  const double step = 0.25;
  // Eight steps of 0.25 s give it 2 s of play first. This matters: a game that has not let it play
  // yet is merely waited for, as DoesNothingWhileTheGameDoesNotLetItPlay checks.
  for (int i = 0; i < 8; ++i, screen.sight.time += step) agent.Step();  // it has begun to play
  screen.sight.playing = false;  // then the game holds him, and shows nothing to press
  const std::size_t before = played.events.size();
  // Runs 2 s past the stuck limit, enough for one report and no more.
  for (int i = 0; i < static_cast<int>(Agent::c_StuckSeconds / step) + 8; ++i, screen.sight.time += step) agent.Step();
  ASSERT_EQ(played.stuck.size(), 1u) << "a silent wait";
  EXPECT_NE(played.stuck[0].find("does not let the astronaut move"), std::string::npos) << played.stuck[0];
  EXPECT_NE(played.stuck[0].find("mission 4: \"Zoom out\""), std::string::npos) << played.stuck[0];
  // The first event after the hold is passed over, whatever it is; from then on there must be no
  // new press.
  for (std::size_t i = before + 1; i < played.events.size(); ++i) EXPECT_NE(played.events[i].kind, eng::PointerEvent::Kind::Down);
}

// At the desk it taps the row of the upgrade its errands need, not the cheapest, then closes the desk.
TEST(Agent, BuysAtTheDeskWhatItsErrandsNeedThenClosesIt) {
  struct DeskCase {
    const char* name;
    std::function<void(FakeScreen&)> setUp;
    glm::vec2 row;
  };
  const DeskCase cases[] = {
      {"a bigger bag, the labels asking for more than it holds",
       [](FakeScreen& s) { s.sight.needs = {Label("Bubble", {0, 0, 6}, {{"Wood", 50}})}; }, {420, 575}},
      {"the tool level the only gold rock needs",
       [](FakeScreen& s) {
         s.sight.needs = {Label("Ship", {0, 0, 6}, {{"Gold", 6}})};
         s.sight.resources = {{"Rock_Gold", "Gold", {5, 0, 3}, 1.5f, true, 2}};
       },
       {420, 355}},
      {"fire power before a camp its gun is too weak for",
       [](FakeScreen& s) { s.sight.enemies = {CampGuard("Camp_1", {0, 0, -9}), CampGuard("Camp_2", {2, 0, -10})}; }, {420, 245}},
  };
  // Each button's text is its price, so the rows can be told apart only by the upgrade's name in
  // the path. The close button comes first in the list and must not win by that.
  const std::vector<std::pair<std::string, ButtonSight>> buttons = {
      {"\u00d7", {"UI/DeskView/Panel/Close", {470, 680}}},
      {"5", {"UI/DeskView/Panel/Upgrade/Rows/Upgrade_Stacking/Buy", {420, 575}}},
      {"3", {"UI/DeskView/Panel/Upgrade/Rows/Upgrade_Speed/Buy", {420, 465}}},
      {"15", {"UI/DeskView/Panel/Upgrade/Rows/Upgrade_Grinding/Buy", {420, 355}}},
      {"100", {"UI/DeskView/Panel/Upgrade/Rows/Upgrade_FireRate/Buy", {420, 245}}}};
  for (const DeskCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScreen screen;
    // 120 in hand pay for any one of the four, so the price never forces the choice. Speed at 3 is
    // the cheapest, and no case expects it.
    screen.sight.desk = {true, {0, 0, 0}, 120, {{"Stacking", 5, false}, {"Speed", 3, false}, {"Grinding", 15, false}, {"FireRate", 100, false}}};
    screen.sight.popups = {{"UI/DeskView", buttons}};
    c.setUp(screen);
    Played played = Play(screen, 2);
    ASSERT_FALSE(played.events.empty());
    EXPECT_EQ(played.events[0].position, c.row);
  }

  FakeScreen screen;
  // With 2 in hand neither 3 nor 5 can be paid. The buttons are still on show, so the agent has to
  // compare prices with its money and not just look for a row to tap.
  screen.sight.desk = {true, {0, 0, 0}, 2, {{"Stacking", 5, false}, {"Speed", 3, false}}};  // nothing it can pay
  screen.sight.popups = {{"UI/DeskView", buttons}};
  const Played played = Play(screen, 2);
  ASSERT_FALSE(played.events.empty());
  EXPECT_EQ(played.events[0].position, glm::vec2(470, 680)) << "the close button";
}

// A full bag holds what no label in reach asks for any more: it opens the sell tab with the top bar's
// button, sets the line's slider to that surplus and sells it, keeping what the labels still ask for.
TEST(Agent, SellsTheSurplusOfAFullBagAtTheSellTab) {
  struct SellCase {
    const char* name;
    std::function<void(FakeScreen&)> setUp;
    glm::vec2 where;  // the first tap; (0, 0): no tap, it works on
  };
  // 20 is what is carried and 1 the amount the slider shows at first. The two points are the
  // slider's ends: x 100 sells 1 unit and x 290 sells all 20.
  const SellLineSight wood{"Wood", 20, 1, {"UI/DeskView/Panel/Sell/Lines/ShopLine/Sell", {400, 300}}, {100, 300}, {290, 300}};
  const SellCase cases[] = {
      {"the top bar's desk button, the sell tab not open yet", [](FakeScreen&) {}, {60, 920}},
      {"the slider at the share of the surplus: 15 of the 20 carried",
       [&](FakeScreen& s) {
         // The surplus is the 20 carried less the 5 owed, so 15. The slider starts at 1, not 0,
         // which puts 15 at 14/19 of the way: 190 x 14 / 19 is 140, so x is 240.
         s.sight.desk.sellTab = true;
         s.sight.desk.sellLines = {wood};
         s.sight.popups = {{"UI/DeskView", {{"\u00d7", {"UI/DeskView/Panel/Close", {470, 680}}}, {"1", wood.sell}}}};
       },
       {100 + 190.f * 14 / 19, 300}},
      {"the line's button once the slider shows the surplus",
       [&](FakeScreen& s) {
         s.sight.desk.sellTab = true;
         s.sight.desk.sellLines = {wood};
         // Shows the line as it looks after the slider was set, so the next tap belongs to the
         // sell button.
         s.sight.desk.sellLines[0].amount = 15;
         s.sight.popups = {{"UI/DeskView", {{"\u00d7", {"UI/DeskView/Panel/Close", {470, 680}}}, {"15", wood.sell}}}};
       },
       {400, 300}},
      {"nothing: every unit carried is asked for by a label",
       [](FakeScreen& s) { s.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 25}})}; }, {0, 0}},
      {"nothing: the bag has room", [](FakeScreen& s) { s.sight.player.bagLoad = 12, s.sight.player.carried = {{"Wood", 12}}; }, {0, 0}},
  };
  for (const SellCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScreen screen;
    screen.sight.player.bagLoad = 20;
    screen.sight.player.carried = {{"Wood", 20}, {"Money", 0}};
    screen.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 5}})};
    screen.sight.desk = {true, {0, 0, -6}, 0, {}, "Money", {"UI/ProgressionView/Buttons/Desk", {60, 920}}};
    // Runs after the common layout, because the cases replace parts of it, such as the label's
    // debt or the bag's load.
    c.setUp(screen);
    const Played played = Play(screen, 2);
    // Holds for the cases without a sale as well: there the agent is expected to get on with an
    // errand, not to idle.
    ASSERT_FALSE(played.events.empty());
    // Uses (0, 0) as the mark for no sale and checks just that the first touch is not on the desk
    // button.
    if (c.where == glm::vec2(0)) {
      EXPECT_NE(played.events[0].position, glm::vec2(60, 920)) << "no sale";
      continue;
    }
    EXPECT_EQ(played.events[0].kind, eng::PointerEvent::Kind::Down);
    EXPECT_NEAR(played.events[0].position.x, c.where.x, 0.01f);
    EXPECT_NEAR(played.events[0].position.y, c.where.y, 0.01f);
  }
}

// A bonus that never shows a working button (no advert to play) is left for the errands, even when
// a panel that opens on the way (a bonus lying on the desk's pad) interrupts the walk again and again.
TEST(Agent, LeavesABonusWhoseButtonNeverWorks) {
  FakeScreen screen;
  screen.sight.player.carried = {{"Wood", 10}};
  screen.sight.needs = {Label("Bubble", {-6, 0, 0}, {{"Wood", 10}})};
  // The bonus lies right and the label left, so the side of the last drag tells whether the agent
  // has let go of the bonus.
  screen.sight.bonuses = {{"Planet/Bonus_RV_BagUpgrade", {2, 0, 0}, false, {}, {}, 0, false}};
  Played played;
  Finger finger([&](const eng::PointerEvent& e) { played.events.push_back(e); });
  Agent agent(screen, finger, 1);
  const int frames = 60 * 15;
  for (int i = 0; i < frames; ++i, screen.sight.time += 1.0 / 60) {
    screen.sight.popups.clear();
    // The panel shows for one frame every 2 s, as the line above clears it again. It last appears
    // at frame 840 of 900, which leaves 59 frames to get back to dragging before the final event
    // is read.
    if (i % 120 == 0) screen.sight.popups = {{"UI/DeskView", {{"\u00d7", {"UI/DeskView/Panel/Close", {470, 680}}}}}};
    agent.Step();
  }
  ASSERT_FALSE(played.events.empty());
  EXPECT_LT(played.events.back().position.x, screen.sight.joystick.rest.x) << "on its way to the label, the bonus left alone";
}

TEST(Agent, ForgetsThePlanetItHasLeft) {
  FakeScreen screen;
  screen.sight.player.carried = {{"Wood", 10}};
  screen.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 10}})};
  Played played;
  Finger finger([&](const eng::PointerEvent& e) { played.events.push_back(e); });
  Agent agent(screen, finger, 1);
  // Gives the agent time to learn the first planet's label, which it could pay in full with the 10
  // wood it carries.
  for (int i = 0; i < 5; ++i, screen.sight.time += 1.0 / 60) agent.Step();
  ASSERT_FALSE(played.events.empty()) << "on its way to the label";
  // The ship has left: the old label is no errand on the next planet, whose own label asks for more.
  screen.sight.planet = 2;
  // The new label asks for 30, more than is carried. If the old one were remembered, owing 10 on
  // the right, it would look like the better errand.
  screen.sight.needs = {Label("Dune", {-6, 0, 0}, {{"Wood", 30}})};
  // Drops the events of the first planet, so that the last one read below is from the second.
  played.events.clear();
  for (int i = 0; i < 10; ++i, screen.sight.time += 1.0 / 60) agent.Step();
  ASSERT_FALSE(played.events.empty());
  EXPECT_LT(played.events.back().position.x, screen.sight.joystick.rest.x) << "towards the new planet's label";
}

TEST(Agent, WaitingForACountdownIsNotBeingStuck) {
  FakeScreen screen;
  screen.sight.countdowns = {{"East/Timer", {3, 0, 3}, 150}};
  // 560 steps of 0.25 s make 140 s, less than the 150 s on the countdown. The sight keeps showing
  // 150, as nothing here counts it down.
  const Played played = Play(screen, 140 * 4, 0.25);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(played.stuck.empty()) << played.stuck.front();
  ASSERT_FALSE(played.events.empty());
  // Left in pixels, since only the sign of x is looked at.
  const glm::vec2 tilt = played.events.back().position - screen.sight.joystick.rest;
  EXPECT_GT(tilt.x, 0) << "it waits by the countdown";
}

TEST(Agent, DoesNothingWhileTheGameDoesNotLetItPlay) {
  FakeScreen screen;
  screen.sight.playing = false;
  screen.sight.needs = {Label("Bubble", {6, 0, 0}, {{"Wood", 10}})};
  screen.sight.resources = {Tree("Tree_Left", {-5, 0, 0})};
  // Covers 200 s in which the game has not let it play even once. Once it has played, the same
  // silence counts as being stuck.
  const Played played = Play(screen, 200 * 60, 1.0 / 60);
  EXPECT_TRUE(played.events.empty());
  EXPECT_TRUE(played.stuck.empty()) << "waiting for the game is not being stuck";
}

TEST(Agent, SaysWhyItIsStuckTriesAgainAndGivesUp) {
  FakeScreen screen;
  // The label stands in the water and no resource is in sight, so there is nothing to do and the
  // stuck clock runs undisturbed.
  screen.sight.needs = {Label("Island", {0, 0, 20}, {{"Wood", 10}})};
  screen.water = {{glm::vec3(0, 0, 20), 6}};
  const double step = 0.25;
  // Runs one period short of giving up, plus 8 steps or 2 s, so that the last report due falls
  // inside the run.
  Played played = Play(screen, static_cast<int>(Agent::c_StuckSeconds * (Agent::c_GiveUpPeriods - 1) / step) + 8, step);
  ASSERT_EQ(played.stuck.size(), static_cast<std::size_t>(Agent::c_GiveUpPeriods - 1));
  EXPECT_FALSE(played.gaveUp) << "not before the last stuck period";
  EXPECT_NE(played.stuck[0].find("out of reach: Island"), std::string::npos) << played.stuck[0];

  // Play left the clock advanced, so it is set back. The second run has a new agent, which counts
  // its stuck periods from the start.
  screen.sight.time = 0;
  played = Play(screen, static_cast<int>(Agent::c_StuckSeconds * Agent::c_GiveUpPeriods / step) + 8, step);
  EXPECT_EQ(played.stuck.size(), static_cast<std::size_t>(Agent::c_GiveUpPeriods));
  EXPECT_TRUE(played.gaveUp);
}

TEST(Agent, ProgressKeepsTheStuckClockAtBay) {
  // The hopeless screen of the test above, so the notes of progress are what keeps the reports
  // away.
  FakeScreen screen;
  screen.sight.needs = {Label("Island", {0, 0, 20}, {{"Wood", 10}})};
  screen.water = {{glm::vec3(0, 0, 20), 6}};
  Finger finger([](const eng::PointerEvent&) {});
  Agent agent(screen, finger, 1);
  int stuck = 0;
  agent.OnStuck([&](double, const glm::vec3&, const std::string&) { ++stuck; });
  // 960 steps of 0.25 s make 240 s, with progress noted at every 160th step, the first included.
  for (int i = 0; i < 4 * 60 * 4; ++i) {
    agent.Step();
    if (i % (40 * 4) == 0) agent.NoteProgress(screen.sight.time);  // something every 40 s
    screen.sight.time += 0.25;
  }
  EXPECT_EQ(stuck, 0);
  EXPECT_FALSE(agent.GaveUp());
}

TEST(Agent, TheSameSeedDragsTheSameWay) {
  auto run = [](std::uint32_t seed) {
    FakeScreen screen;
    screen.sight.needs = {Label("Bubble", {0, 0, 6}, {{"Wood", 10}})};
    // The trees stand in a row from x -4 to 4 at steps of 1.6. The middle two, near -0.8 and 0.8,
    // are equally far from the origin, so distance alone does not settle which to take.
    for (int i = 0; i < 6; ++i) screen.sight.resources.push_back(Tree("Tree_" + std::to_string(i), {-4.f + i * 1.6f, 0, -4.f}));
    std::vector<glm::vec2> moves;
    Finger finger([&](const eng::PointerEvent& e) { moves.push_back(e.position); });
    Agent agent(screen, finger, seed);
    // The clock is not moved, so both runs see the same instant at each step and the seed is their
    // only input besides the screen.
    for (int i = 0; i < 30; ++i) agent.Step();
    return moves;
  };
  // Compares the positions exactly, without tolerance. It does not ask that different seeds lead
  // to different drags.
  EXPECT_EQ(run(5), run(5));
}

}  // namespace
}  // namespace autoplay
