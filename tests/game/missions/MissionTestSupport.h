/*
 * Builds a small mission scene in code: a panel with a handful of children, a level whose steps
 * end when the test says so, and rewards that only count. Start comes first: it installs the
 * services, opens a save if none is open and makes the panel. MakeLevel then adds a planet whose
 * steps show that panel when they begin. The fixture's raw pointers refer to objects of the world
 * and do not own them.
 */
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fader.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/missions/GoalReward.h"
#include "game/missions/GoalStep.h"
#include "game/missions/ui/GoalView.h"
#include "game/world/level/Level.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game::testing_support {

// A mission the test finishes by hand, through either ending route.
class ManualStep : public GoalStep {
 public:
  // Validation ends the step through EndLogic, Direct calls End itself.
  enum class Route { Validation, Direct };
  bool m_DoneAtBegin = false;
  Route m_Route = Route::Validation;
  int m_Begins = 0;

  // With m_DoneAtBegin the step completes inside its own Begin, like a goal already met when its
  // turn comes.
  void Begin() override {
    GoalStep::Begin();
    ++m_Begins;
    if (GoalView* panel = GoalView::Instance()) panel->Show();
    if (m_DoneAtBegin) Complete();
  }
  void Complete() {
    if (m_Route == Route::Validation) EndLogic();
    else End();
  }
};

// Counts what it pays.
class CountingReward : public GoalReward {
 public:
  int m_Paid = 0;
  void GiveReward() override { ++m_Paid; }
  std::string GetRewardIcon() const override { return "Money"; }
  int GetRewardAmount() const override { return 5; }
};

// A save store, a mission panel without animations, and a level whose missions are ManualSteps.
class MissionTest : public SaveTest {
 protected:
  // The remote values are set before anything reads them.
  void Start(const std::vector<std::string>& _Remote = {}) {
    InstallServices(_Remote);
    Frame();
    // A save that is already open is kept, so a second Start in one test goes on with it.
    if (!SaveManager::Instance()) Open();
    if (panel) world.Destroy(panel->GetObject());
    if (planet) world.Destroy(*planet);
    Frame();
    panel = &MakePanel();
  }

  GoalView& MakePanel() {
    eng::Object& o = world.CreateObject("GoalView");
    o.AddComponent<eng::ui::Canvas>();
    o.AddComponent<eng::ui::UiRect>();
    o.AddComponent<eng::ui::Fader>();
    GoalView& view = o.AddComponent<GoalView>();
    // No fade or validation time, so tests need not wait for them; a test about a running
    // validation sets its own duration.
    view.m_FadeInDuration = view.m_FadeOutDuration = 0;
    view.m_ValidationDuration = 0;
    view.m_ValidationDelay = 0;
    view.m_PulseStartDelay = 100;
    view.m_MissionLvl.Reset(&Child(o, "Number").AddComponent<eng::ui::Label>());
    view.m_GoalText.Reset(&Child(o, "Text").AddComponent<eng::ui::Label>());
    eng::Object& body = Child(o, "Body");
    view.m_GoalContainer.Reset(&body.AddComponent<eng::ui::UiRect>());
    body.AddComponent<eng::ui::UiImage>();
    view.m_GoalButton.Reset(&body.AddComponent<eng::ui::Button>());
    view.m_RewardContainer.Reset(&Child(o, "Reward"));
    view.m_RewardClaimText.Reset(&Child(o, "Claim"));
    return view;
  }

  eng::Object& Child(eng::Object& _Parent, const char* _Name) { return world.CreateObject(_Name, &_Parent); }

  // A level with `_Count` missions named prefix + 0, 1...; with rewards when asked.
  Level& MakeLevel(int _Count, bool _WithRewards = false, const std::string& _Prefix = "S") {
    const char* _Name = "Planet";
    planet = &world.CreateObject(_Name);
    // No frame runs until the step list is full, so the level's first frame finds all its
    // missions.
    Level& level = planet->AddComponent<Level>();
    steps.clear();
    rewards.clear();
    for (int i = 0; i < _Count; ++i) {
      eng::Object& o = Child(*planet, (_Prefix + std::to_string(i)).c_str());
      ManualStep& step = o.AddComponent<ManualStep>();
      if (_WithRewards) {
        CountingReward& reward = o.AddComponent<CountingReward>();
        step.m_Reward.Reset(&reward);
        rewards.push_back(&reward);
      }
      steps.push_back(&step);
      level.m_GoalSteps.emplace_back(&step);
    }
    Frame();
    return level;
  }

  // The analytics events written so far, by name.
  int Events(const std::string& _Name) const {
    // Each line counts at most once, and the quotes keep a longer event name from matching. A file
    // that cannot be opened gives 0.
    std::ifstream in(dir / "analytics.jsonl");
    int n = 0;
    for (std::string line; std::getline(in, line);)
      if (line.find("\"" + _Name + "\"") != std::string::npos) ++n;
    return n;
  }

  GoalView* panel = nullptr;
  eng::Object* planet = nullptr;
  std::vector<ManualStep*> steps;
  std::vector<CountingReward*> rewards;
};

}  // namespace game::testing_support
