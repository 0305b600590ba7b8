/*
 * Drives coroutines through a world in fixed frames and checks on which frame each wait ends. Host
 * is a component whose routines append to a journal; a test starts one, advances the world through
 * Fixture and compares the journal with the entries it expects. Most entries carry the frame
 * number, so a wait that ends a frame early or late changes the text. The tests of stopping rely
 * on entries that stay absent and on the state of the RoutineHandle.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace eng::test {
namespace {

constexpr float kDt = 0.1f;

// Hosts the routines under test; each routine appends what it reached to the journal.
class Host : public Component {
 public:
  std::vector<std::string> journal;
  bool flag = false;

  Routine Steps() {
    journal.push_back("start");
    co_await NextFrame{};
    journal.push_back("frame " + std::to_string(GetTime().FrameCount()));
    co_await NextFrame{};
    journal.push_back("frame " + std::to_string(GetTime().FrameCount()));
  }
  Routine Seconds(float s) {
    co_await WaitSeconds{s};
    journal.push_back("seconds at frame " + std::to_string(GetTime().FrameCount()));
  }
  Routine RealSeconds(float s) {
    co_await WaitRealSeconds{s};
    journal.push_back("real at frame " + std::to_string(GetTime().FrameCount()));
  }
  Routine Until() {
    // The lambda captures this and not the value, so it reads flag afresh at each check and sees a
    // change made by the test.
    co_await WaitUntil{[this] { return flag; }};
    journal.push_back("until at frame " + std::to_string(GetTime().FrameCount()));
  }
  Routine EndOfFrame() {
    co_await WaitEndOfFrame{};
    journal.push_back("end of frame " + std::to_string(GetTime().FrameCount()));
  }
  Routine Child() {
    co_await NextFrame{};
    co_await NextFrame{};
    journal.push_back("child done");
  }
  Routine Parent() {
    // Awaiting the Routine itself runs the child as part of this one. JoinHandle instead waits for
    // a routine that was started separately, and learns from the bool how it ended.
    co_await Child();
    journal.push_back("parent after child at frame " + std::to_string(GetTime().FrameCount()));
  }
  Routine JoinHandle(RoutineHandle other) {
    bool completed = co_await other;
    journal.push_back(completed ? "joined completed" : "joined stopped");
  }
  // Deactivating the object ends its routines, but this one is in the middle of a step. It
  // therefore runs on to its next co_await and is not resumed from there.
  Routine DeactivateSelf() {
    journal.push_back("before");
    GetObject().SetActive(false);
    journal.push_back("same step still runs");
    co_await NextFrame{};
    journal.push_back("never");
  }
};

struct Fixture {
  World world;
  // Must stay below world: members are initialised in the order of their declaration, and this
  // initialiser creates its object in that world.
  Host& host = world.CreateObject("Host").AddComponent<Host>();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }
};

TEST(Routine, FirstStepRunsInsideStartThenOnceAFrame) {
  Fixture f;
  f.host.StartRoutine(f.host.Steps());
  EXPECT_EQ(f.host.journal, (std::vector<std::string>{"start"}));
  // Two frames would finish the routine; the third shows that nothing is added after its end.
  f.Frames(3);
  EXPECT_EQ(f.host.journal, (std::vector<std::string>{"start", "frame 1", "frame 2"}));
}

TEST(Routine, WaitsEndOnTheExpectedFrame) {
  struct Case {
    const char* name;
    // A pointer to member, so one table can run both the scaled and the real-time wait. The call
    // later needs the object on its left: (f.host.*c.make)(...).
    Routine (Host::*make)(float);
    float seconds;
    float timeScale;
    const char* expected;
  };
  // Ten frames of 0.1 s: scaled waits stretch with the time scale, real-time waits do not.
  const Case cases[] = {
      {"one second", &Host::Seconds, 1.0f, 1.0f, "seconds at frame 10"},
      {"zero seconds", &Host::Seconds, 0.0f, 1.0f, "seconds at frame 1"},
      {"half speed", &Host::Seconds, 1.0f, 0.5f, "seconds at frame 20"},
      {"real time at half speed", &Host::RealSeconds, 1.0f, 0.5f, "real at frame 10"},
  };
  for (const Case& c : cases) {
    Fixture f;
    // At scale 0.5 a frame of 0.1 s adds 0.05 s of scaled time, so one second takes 20 frames,
    // while the real-time wait still ends at 10. A wait of zero seconds does not finish inside
    // StartRoutine: it ends at frame 1.
    f.world.GetTime().SetScale(c.timeScale);
    f.host.StartRoutine((f.host.*c.make)(c.seconds));
    // The slowest case needs 20 frames; the extra ones would reveal a second entry.
    f.Frames(25);
    ASSERT_EQ(f.host.journal.size(), 1u) << c.name;
    EXPECT_EQ(f.host.journal[0], c.expected) << c.name;
  }
}

TEST(Routine, WaitUntilChecksEachFrameAndEndOfFrameResumesTheSameFrame) {
  Fixture f;
  f.host.flag = true;
  f.host.StartRoutine(f.host.Until());
  EXPECT_EQ(f.host.journal, (std::vector<std::string>{"until at frame 0"})) << "a condition already true does not wait";
  f.host.journal.clear();
  f.host.flag = false;
  f.host.StartRoutine(f.host.Until());
  // Frames 1 to 3 pass with the flag off, which makes frame 4 the first whose check finds it on.
  f.Frames(3);
  EXPECT_TRUE(f.host.journal.empty());
  f.host.flag = true;
  f.Frames(1);
  EXPECT_EQ(f.host.journal, (std::vector<std::string>{"until at frame 4"}));

  f.host.journal.clear();
  // This is frame 5. The next routine starts between frames, so its wait ends with frame 6, the
  // first one to run after the start.
  f.Frames(1);
  f.host.StartRoutine(f.host.EndOfFrame());
  f.Frames(1);
  EXPECT_EQ(f.host.journal, (std::vector<std::string>{"end of frame 6"}));
}

TEST(Routine, WaitingForAnotherRoutine) {
  Fixture f;
  f.host.StartRoutine(f.host.Parent());
  // The child waits through frames 1 and 2, and the parent goes on within frame 2: handing over
  // costs no extra frame.
  f.Frames(3);
  EXPECT_EQ(f.host.journal, (std::vector<std::string>{"child done", "parent after child at frame 2"}));

  f.host.journal.clear();
  RoutineHandle child = f.host.StartRoutine(f.host.Child());
  // The join has to begin before the stop, so that a waiter exists when the child ends. Its await
  // then yields false, which writes the "stopped" entry.
  f.host.StartRoutine(f.host.JoinHandle(child));
  f.host.StopRoutine(child);
  f.Frames(2);
  EXPECT_EQ(f.host.journal, (std::vector<std::string>{"joined stopped"})) << "a stopped routine releases its waiters";
}

TEST(Routine, StoppedRoutinesNeverRunTheirContinuation) {
  struct Case {
    const char* how;
    std::function<void(Fixture&, RoutineHandle&)> stop;
  };
  const Case cases[] = {
      {"stopped by handle", [](Fixture& f, RoutineHandle& h) { f.host.StopRoutine(h); }},
      {"all stopped", [](Fixture& f, RoutineHandle&) { f.host.StopAllRoutines(); }},
      {"object deactivated", [](Fixture& f, RoutineHandle&) { f.host.GetObject().SetActive(false); }},
      {"parent deactivated",
       [](Fixture& f, RoutineHandle&) {
         Object& parent = f.world.CreateObject("Parent");
         // The host's own active flag stays on here; switching off the parent alone has to end the
         // routine too.
         f.host.GetObject().SetParent(&parent);
         parent.SetActive(false);
       }},
      {"component destroyed", [](Fixture& f, RoutineHandle&) { f.world.Destroy(f.host); }},
  };
  for (const Case& c : cases) {
    Fixture f;
    Ref<Host> host(f.host);
    RoutineHandle h = f.host.StartRoutine(f.host.Steps());
    EXPECT_TRUE(h.IsRunning()) << c.how;
    c.stop(f, h);
    EXPECT_FALSE(h.IsRunning()) << c.how;
    EXPECT_FALSE(h.Completed()) << c.how;
    // A destroyed component can leave the reference empty, and then there is no journal to read.
    // In the other cases the host is switched on again to show that this does not revive the old
    // routine.
    if (host) {
      host->GetObject().SetActive(true);
      f.Frames(3);
      EXPECT_EQ(host->journal, (std::vector<std::string>{"start"})) << c.how;
    }
  }
}

TEST(Routine, ARoutineDeactivatingItsOwnObjectEndsAtItsNextWait) {
  Fixture f;
  RoutineHandle h = f.host.StartRoutine(f.host.DeactivateSelf());
  // The routine ended while StartRoutine was still running its first step, so the handle is
  // already finished when it is returned.
  EXPECT_FALSE(h.IsRunning());
  f.host.GetObject().SetActive(true);
  f.Frames(2);
  EXPECT_EQ(f.host.journal, (std::vector<std::string>{"before", "same step still runs"}));
}

TEST(Routine, StartingOnAnInactiveObjectIsRefusedAndLogged) {
  Fixture f;
  f.host.GetObject().SetActive(false);
  LogCapture log;
  RoutineHandle h = f.host.StartRoutine(f.host.Steps());
  // Refusal shows as an empty handle. The body did not run even to its first wait, since "start"
  // is absent from the journal.
  EXPECT_FALSE(h);
  EXPECT_TRUE(f.host.journal.empty());
  EXPECT_TRUE(log.Contains("the object is inactive", LogLevel::Error));
}

}  // namespace
}  // namespace eng::test
