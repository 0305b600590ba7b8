// The run report as the watcher writes it from the game's counters: milestones (bubble levels,
// missions ended) once and in order, the first look at a continued save is no milestone, deaths
// and new planets, the carried currency every ten seconds, and lines that print the same way
// every time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "autoplay/report/ProgressWatcher.h"
#include "autoplay/report/RunReport.h"

namespace autoplay {
namespace {

ProgressSight Counters(long long _Paid, std::vector<std::pair<std::string, int>> _Levels, int _Wood = 0, int _Planet = 1) {
  ProgressSight p;
  p.playing = true;
  p.planet = _Planet;
  p.paidUnits = _Paid;
  p.bubbleLevels = std::move(_Levels);
  p.held = {{"Wood", _Wood}};
  return p;
}

std::vector<std::string> Milestones(const RunReport& _Report) {
  std::vector<std::string> out;
  for (const auto& e : _Report.Events())
    if (e["event"] == "milestone")
      out.push_back(e["name"].get<std::string>() + (e.contains("structure") ? " " + e["structure"].get<std::string>() : "") +
                    (e.contains("upgrade") ? " " + e["upgrade"].get<std::string>() : "") +
                    (e.contains("level") ? " " + std::to_string(e["level"].get<int>()) : "") +
                    (e.contains("count") ? " " + std::to_string(e["count"].get<int>()) : "") +
                    (e.contains("mission") ? " " + e["mission"].get<std::string>() : ""));
  return out;
}

TEST(ProgressWatcher, ListsEachMilestoneOnceFromWhereTheRunStarts) {
  RunReport report;
  ProgressWatcher watcher(report);
  // A continued save: one bubble already at level 2, units already paid.
  EXPECT_FALSE(watcher.Watch(1, Counters(40, {{"Center", 2}, {"East", 0}})));
  EXPECT_TRUE(watcher.Watch(2, Counters(40, {{"Center", 2}, {"East", 0}}, 3))) << "a unit picked up is progress";
  EXPECT_FALSE(watcher.Watch(3, Counters(40, {{"Center", 2}, {"East", 0}}, 3)));
  EXPECT_TRUE(watcher.Watch(4, Counters(41, {{"Center", 2}, {"East", 0}}, 2)));
  EXPECT_TRUE(watcher.Watch(5, Counters(45, {{"Center", 3}, {"East", 2}})));  // two levels in one frame
  EXPECT_TRUE(watcher.Watch(6, Counters(50, {{"Center", 3}, {"East", 2}})));
  EXPECT_EQ(Milestones(report), (std::vector<std::string>{"first payment", "bubble level Center 3", "bubble level East 1",
                                                         "bubble level East 2"}));
}

TEST(ProgressWatcher, ListsEachMissionEndedOnceFromWhereTheRunStarts) {
  RunReport report;
  ProgressWatcher watcher(report);
  ProgressSight p = Counters(0, {});
  p.missionsEnded = {"M01_Move"};  // ended in an earlier session
  EXPECT_FALSE(watcher.Watch(1, p));
  p.missionsEnded = {"M01_Move", "M02_Wood"};
  EXPECT_TRUE(watcher.Watch(2, p));
  EXPECT_FALSE(watcher.Watch(3, p));
  p.missionsEnded = {"M01_Move", "M02_Wood", "M03_Grow", "M04_Zoom"};  // a run of missions ending at once
  EXPECT_TRUE(watcher.Watch(4, p));
  p.missionsEnded = {"M01_Move"};  // a list switched by the remote value shows fewer: nothing new
  EXPECT_FALSE(watcher.Watch(5, p));
  p.missionsEnded = {"M01_Move", "M02_Wood"};
  EXPECT_FALSE(watcher.Watch(6, p)) << "listed once per planet";
  EXPECT_EQ(Milestones(report), (std::vector<std::string>{"mission ended M02_Wood", "mission ended M03_Grow", "mission ended M04_Zoom"}));
}

TEST(ProgressWatcher, ReportsDeathsNewPlanetsAndWhatIsCarried) {
  RunReport report;
  ProgressWatcher watcher(report);
  ProgressSight p = Counters(0, {{"Center", 1}}, 4);
  for (int t = 0; t <= 25; ++t) {
    p.dead = t == 12 || t == 13;  // one death over two frames
    watcher.Watch(t, p);
  }
  ProgressSight between = Counters(0, {}, 0, 0);  // the scene reloads between two planets
  between.playing = false;
  EXPECT_FALSE(watcher.Watch(25.5, between));
  EXPECT_TRUE(watcher.Watch(26, Counters(0, {{"Dune", 1}}, 0, 2)));
  int held = 0, deaths = 0;
  for (const auto& e : report.Events()) {
    held += e["event"] == "held";
    deaths += e["event"] == "death";
  }
  EXPECT_EQ(held, 3) << "at 1, 11 and 21 s";
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(Milestones(report), (std::vector<std::string>{"next planet loaded"}));
  EXPECT_EQ(report.Events().back()["planet"], 2);
}

// The last step makes the ship whole: the save then points at the next planet while the astronaut
// still walks to the ship and it climbs away, and both belong to the planet being left.
TEST(ProgressWatcher, ListsEachShipStepAndTheTakeOffOnceUnderThePlanetLeft) {
  RunReport report;
  ProgressWatcher watcher(report);
  ProgressSight p = Counters(0, {{"Center", 1}});
  p.shipSteps = 1;  // a continued save: the first step was paid before the run
  watcher.Watch(0, p);
  for (int t = 1; t <= 7; ++t) {
    p.shipSteps = t < 3 ? 1 : t < 5 ? 3 : 4;  // two steps in one frame, then the last one
    p.planet = t < 5 ? 1 : 2;
    p.playing = t < 5;
    p.takingOff = t >= 6;
    watcher.Watch(t, p);
  }
  int steps = 0;
  for (const auto& e : report.Events()) {
    if (e["event"] != "milestone") continue;
    EXPECT_EQ(e["planet"], 1) << e.dump();
    if (e["name"] == "ship step") EXPECT_EQ(e["step"], 2 + steps++);
  }
  EXPECT_EQ(Milestones(report), (std::vector<std::string>{"ship step", "ship step", "ship step", "take-off"}));
}

TEST(ProgressWatcher, CountsEachGuardDefeatedAndEachUpgradeLevelBought) {
  RunReport report;
  ProgressWatcher watcher(report);
  ProgressSight p = Counters(0, {});
  p.upgradeLevels = {{"Stacking", 1}, {"Grinding", 0}};  // a continued save
  EXPECT_FALSE(watcher.Watch(0, p));
  p.fallenGuards = {"Guard@0.0,-12.0"};
  EXPECT_TRUE(watcher.Watch(1, p));
  EXPECT_FALSE(watcher.Watch(2, p)) << "a guard takes a while to die: once";
  p.fallenGuards.clear();  // its body is gone
  EXPECT_FALSE(watcher.Watch(3, p));
  p.fallenGuards = {"Guard@0.0,-12.0", "Camp_Enemy_1@1.0,-19.0"};  // the one that came back, and a camp guard
  p.upgradeLevels = {{"Stacking", 1}, {"Grinding", 2}};  // two levels bought at one visit
  EXPECT_TRUE(watcher.Watch(4, p));
  EXPECT_EQ(Milestones(report), (std::vector<std::string>{"guard defeated 1", "guard defeated 2", "guard defeated 3",
                                                         "upgrade bought Grinding 1", "upgrade bought Grinding 2"}));
}

TEST(RunReport, WritesShortStableLines) {
  const auto path = std::filesystem::path(testing::TempDir()) / "autoplay_report.jsonl";
  {
    RunReport report;
    std::string error;
    ASSERT_TRUE(report.Open(path.string(), error)) << error;
    report.Start(8.0666666, 1, 7);
    nlohmann::ordered_json details;
    details["structure"] = "CenterBubble";
    details["level"] = 2;
    report.Milestone(31.8666, 1, "bubble level", details);
    report.Stuck(96.9, 1, glm::vec3(5.0999999f, 0, -1.3999999f), "nothing in reach");
    report.End(100, 1, "stuck", glm::vec3(5.1f, 0, 4.8f), "nothing in reach");
    ASSERT_EQ(report.Summary().size(), 3u);
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "{\"t\":8.07,\"event\":\"start\",\"planet\":1,\"seed\":7}\n"
            "{\"t\":31.87,\"event\":\"milestone\",\"planet\":1,\"name\":\"bubble level\",\"structure\":\"CenterBubble\",\"level\":2}\n"
            "{\"t\":96.9,\"event\":\"stuck\",\"planet\":1,\"where\":[5.1,-1.4],\"why\":\"nothing in reach\"}\n"
            "{\"t\":100.0,\"event\":\"end\",\"planet\":1,\"reason\":\"stuck\",\"where\":[5.1,4.8],\"why\":\"nothing in reach\","
            "\"milestones\":1,\"deaths\":0,\"stuck\":1}\n");
}

TEST(RunReport, AFileThatCannotBeWrittenIsAnError) {
  RunReport report;
  std::string error;
  EXPECT_FALSE(report.Open("/nonexistent-folder/report.jsonl", error));
  EXPECT_NE(error.find("/nonexistent-folder/report.jsonl"), std::string::npos);
}

}  // namespace
}  // namespace autoplay
