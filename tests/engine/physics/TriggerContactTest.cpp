/*
 * Runs a small world through fixed physics steps and checks which enter and leave reports reach
 * the object of a moving body. Scene builds the body and two volumes, ContactLog turns reports
 * into text in Scene's log, and Step runs one physics step and returns what was heard. The script
 * table pairs an action with the exact text expected after it, including its order. StepMover and
 * StepDestroyer act from inside the step, where timing against the contact check matters.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxVolume.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereVolume.h"
#include "engine/physics/TriggerContact.h"

namespace eng::test {
namespace {

// Writes every contact its object hears as "+Name@Layer" or "-Name@Layer".
class ContactLog : public Component {
 public:
  // Keeps a reference to the caller's vector, so that vector has to outlive any report to this
  // component.
  explicit ContactLog(std::vector<std::string>& out) : m_Out(out) {}
  std::function<void(const TriggerContact&)> onBegin;

 protected:
  void OnTriggerBegin(const TriggerContact& c) override {
    // The layer comes from the contact and the name from the other object, so the text shows which
    // layer the report itself carried.
    m_Out.push_back("+" + c.other->Name() + "@" + Layers::NameOf(c.layer));
    // Runs after the entry is written, so a handler that changes the scene cannot hide the report
    // that set it off.
    if (onBegin) onBegin(c);
  }
  void OnTriggerEnd(const TriggerContact& c) override { m_Out.push_back("-" + c.other->Name() + "@" + Layers::NameOf(c.layer)); }

 private:
  std::vector<std::string>& m_Out;
};

// Moves its object to a target inside the fixed step, before contacts are looked at.
class StepMover : public Component {
 public:
  glm::vec3 target{0};
  bool armed = false;

 protected:
  void OnPhysicsTick() override {
    if (armed) GetTransform().SetPosition(target);
    // One move per arming. Without this the object would be put back on the target in every later
    // step.
    armed = false;
  }
};

// Destroys an object from inside the fixed step: it stays in the scene, pending, until the frame ends.
class StepDestroyer : public Component {
 public:
  Object* target = nullptr;

 protected:
  void OnPhysicsTick() override {
    if (target) GetWorld().Destroy(*target);
    // Cleared at once, so a later step does not destroy the same object again through an old
    // pointer.
    target = nullptr;
  }
};

// A player-like body (sphere of radius 0.5) far from two volumes: a box "Zone" of size 2 at the
// origin and a sphere "Coin" of radius 0.75 at x = 2.5.
struct Scene {
  // Declared before the world, so it is destroyed after it: the ContactLog inside the world writes
  // here by reference.
  std::vector<std::string> log;
  World world;
  Object* player;
  Object* zone;
  Object* coin;
  PhysicsBody* body;

  Scene() {
    player = &world.CreateObject("Player");
    player->GetTransform().SetPosition({-10, 0, 0});
    player->AddComponent<SphereVolume>().m_Radius = 0.5f;
    body = &player->AddComponent<PhysicsBody>();
    player->AddComponent<ContactLog>(log);
    zone = &world.CreateObject("Zone");
    // This is a full size, unlike a half extent: the box reaches from -1 to 1, and the body with
    // radius 0.5 touches it for x from -1.5 to 1.5.
    zone->AddComponent<BoxVolume>().m_Size = glm::vec3(2);
    coin = &world.CreateObject("Coin");
    coin->GetTransform().SetPosition({2.5f, 0, 0});
    // The body touches the coin for x from 1.25 to 3.75, the radii adding up to 1.25. Together
    // with the zone's limit of 1.5 this leaves 1.25 to 1.5 for touching both, which is why the
    // tests use 1.4.
    coin->AddComponent<SphereVolume>().m_Radius = 0.75f;
    coin->SetLayer("Currency");
  }
  // Shuts the world down while the log and the other members still exist.
  ~Scene() { world.Shutdown(); }

  void MoveTo(float x) { player->GetTransform().SetPosition({x, 0, 0}); }
  // One frame of exactly one physics step; returns what was heard during it.
  std::string Step() {
    // Drops older entries, so the returned text covers this step alone and an empty string means
    // silence.
    log.clear();
    world.Frame(Time::kFixedDelta);
    std::string out;
    for (auto& e : log) out += (out.empty() ? "" : " ") + e;
    return out;
  }
};

struct Script {
  const char* name;
  std::vector<std::pair<std::function<void(Scene&)>, std::string>> steps;  // action, then heard
};

// Lets a step pass with no change, to show that a lasting contact or a finished one is not
// reported again.
void Nothing(Scene&) {}

TEST(TriggerContacts, EnterAndLeaveRules) {
  // Takes x by value, because the returned action runs long after this call has ended.
  auto at = [](float x) { return [x](Scene& s) { s.MoveTo(x); }; };
  const std::vector<Script> scripts = {
      {"moving in and out reports once each",
       {{at(-10), ""}, {at(0), "+Zone@Default"}, {Nothing, ""}, {at(0.5f), ""}, {at(-10), "-Zone@Default"}, {Nothing, ""}}},
      {"touching the edge counts as inside", {{at(-1.5f), "+Zone@Default"}, {at(-1.51f), "-Zone@Default"}}},
      {"disabling under the body sends no leave; re-enabling enters again",
       {{at(0), "+Zone@Default"},
        {[](Scene& s) { s.zone->GetComponent<BoxVolume>()->SetEnabled(false); }, ""},
        {Nothing, ""},
        {[](Scene& s) { s.zone->GetComponent<BoxVolume>()->SetEnabled(true); }, "+Zone@Default"},
        {at(-10), "-Zone@Default"}}},
      {"off and on again between two steps is a new enter",
       {{at(0), "+Zone@Default"},
        {[](Scene& s) {
           // No step runs between the two calls, yet an enter is expected again with no leave:
           // switching off has to drop the contact by itself, not wait for the next step to
           // notice.
           s.zone->GetComponent<BoxVolume>()->SetEnabled(false);
           s.zone->GetComponent<BoxVolume>()->SetEnabled(true);
         },
         "+Zone@Default"}}},
      {"deactivating the object sends no leave; reactivating enters again",
       {{at(0), "+Zone@Default"},
        {[](Scene& s) { s.zone->SetActive(false); }, ""},
        {at(-10), ""},
        {at(0), ""},
        {[](Scene& s) { s.zone->SetActive(true); }, "+Zone@Default"}}},
      {"destroying sends no leave",
       {{at(0), "+Zone@Default"}, {[](Scene& s) { s.world.Destroy(*s.zone); }, ""}, {at(-10), ""}, {at(0), ""}}},
      {"destroying inside the step, while still in the scene, sends no leave",
       {{at(0), "+Zone@Default"},
        {[](Scene& s) { s.player->AddComponent<StepDestroyer>().target = s.zone; }, ""},
        {at(-10), ""}}},
      {"a layer change while touching raises nothing; the leave reads the new layer",
       {{at(0), "+Zone@Default"},
        {[](Scene& s) { s.zone->SetLayer("NeedCurrency"); }, ""},
        {at(-10), "-Zone@NeedCurrency"},
        {[](Scene& s) { s.zone->SetLayer("Trigger"); s.MoveTo(0); }, "+Zone@Trigger"}}},
      {"several volumes at once", {{at(1.4f), "+Zone@Default +Coin@Currency"}, {at(-10), "-Zone@Default -Coin@Currency"}}},
      {"jumping from one volume to another leaves and enters in the same step",
       {{at(0), "+Zone@Default"}, {at(2.5f), "-Zone@Default +Coin@Currency"}}},
      {"a volume created under the body enters at the next step",
       {{at(6), ""},
        {[](Scene& s) {
           // Created exactly where the body already stands, so the enter comes from the new volume
           // and not from any movement.
           Object& o = s.world.CreateObject("Late");
           o.GetTransform().SetPosition({6, 0, 0});
           o.AddComponent<SphereVolume>();
         },
         "+Late@Default"}}},
      {"a volume moved onto the body enters; moved away, leaves",
       {{at(-5), ""},
        {[](Scene& s) { s.coin->GetTransform().SetPosition({-5, 0.5f, 0}); }, "+Coin@Currency"},
        {[](Scene& s) { s.coin->GetTransform().SetPosition({2.5f, 0, 0}); }, "-Coin@Currency"}}},
      {"a volume scaled up to reach the body enters; scaled back, leaves",
       {{at(-4), ""},
        {[](Scene& s) { s.zone->GetTransform().SetLocalScale(glm::vec3(6)); }, "+Zone@Default"},
        {[](Scene& s) { s.zone->GetTransform().SetLocalScale(glm::vec3(1)); }, "-Zone@Default"}}},
      {"a volume scaled by its parent counts the parent's scale",
       {{at(5), ""},
        {[](Scene& s) {
           // The coin keeps its local values under the parent, so position and radius both grow by
           // 4. The body touches it from 10 - 3 - 0.5 = 6.5 on, and 7.4 is inside. With an
           // unscaled radius contact would start at 8.75, and the step would stay silent.
           Object& parent = s.world.CreateObject("Big");
           parent.GetTransform().SetLocalScale(glm::vec3(4));
           s.coin->SetParent(&parent, false);  // local x = 2.5 becomes world x = 10, radius 3
         },
         ""},
        {at(7.4f), "+Coin@Currency"}}},
      {"disabling the body drops its contacts silently; enabling it enters again",
       {{at(0), "+Zone@Default"},
        {[](Scene& s) { s.body->SetEnabled(false); }, ""},
        {at(-10), ""},
        {[](Scene& s) { s.MoveTo(0); s.body->SetEnabled(true); }, "+Zone@Default"}}},
      {"volumes on the body's own object and children never report to it",
       {{[](Scene& s) {
           // The child's sphere surrounds the body and moves along with it, so silence here shows
           // that the overlap is ignored and not merely absent.
           Object& child = s.world.CreateObject("Pickup", s.player);
           child.AddComponent<SphereVolume>().m_Radius = 3;
           s.MoveTo(-20);
         },
         ""},
        {at(-20.5f), ""}}},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.name);
    // A fresh scene for each script, so contacts, layers and parents left by one cannot affect the
    // next.
    Scene s;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      // The action runs between frames, before the step whose reports are compared.
      script.steps[i].first(s);
      EXPECT_EQ(s.Step(), script.steps[i].second);
    }
  }
}

TEST(TriggerContacts, ContactsAreTakenAfterTheStepsMovement) {
  Scene s;
  auto& mover = s.player->AddComponent<StepMover>();
  s.Step();
  mover.target = {0, 0, 0};
  mover.armed = true;
  // The move happens inside this very step and is already heard in it. If contacts were taken
  // before the tick, the enter would come one step late.
  EXPECT_EQ(s.Step(), "+Zone@Default");
  EXPECT_TRUE(s.body->IsTouching(*s.zone->GetComponent<BoxVolume>()));
}

TEST(TriggerContacts, OneReportPerPhysicsStepEvenWhenAFrameRunsSeveral) {
  Scene s;
  s.MoveTo(0);
  s.log.clear();
  s.world.Frame(3 * Time::kFixedDelta);  // three steps in one frame
  // The first step enters; the second and third find the contact already known and add nothing.
  EXPECT_EQ(s.log, (std::vector<std::string>{"+Zone@Default"}));
}

TEST(TriggerContacts, VelocityMovesOnlyNonKinematicBodies) {
  for (bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    Scene s;
    s.MoveTo(-3);
    s.body->SetVelocity({50, 0, 0});  // one unit per step
    s.body->SetKinematic(kinematic);
    EXPECT_EQ(s.Step(), "");  // x = -2: 0.5 short of the box edge
    // The second step brings a dynamic body to x = -1, where its sphere reaches -0.5 and is inside
    // the box. The kinematic one has the same velocity but stays at -3.
    EXPECT_EQ(s.Step(), kinematic ? "" : "+Zone@Default");
    EXPECT_FLOAT_EQ(s.player->GetTransform().Position().x, kinematic ? -3.f : -1.f);
  }
}

TEST(TriggerContacts, EveryEnabledComponentOfTheBodyObjectHears) {
  Scene s;
  std::vector<std::string> second, off;
  s.player->AddComponent<ContactLog>(second);
  s.player->AddComponent<ContactLog>(off).SetEnabled(false);
  s.MoveTo(0);
  s.Step();
  EXPECT_EQ(second, (std::vector<std::string>{"+Zone@Default"}));
  // The disabled log sits on the same object and still gets nothing.
  EXPECT_TRUE(off.empty());
}

TEST(TriggerContacts, AHandlerThatSwitchesAnotherVolumeOffStopsItsPendingEnter) {
  Scene s;
  // The zone's enter is delivered first and its handler disables the coin while the coin's own
  // enter is still waiting in the same step.
  s.player->GetComponent<ContactLog>()->onBegin = [&](const TriggerContact& c) {
    if (c.other == s.zone) s.coin->GetComponent<SphereVolume>()->SetEnabled(false);
  };
  s.MoveTo(1.4f);  // touches both; the zone comes first
  EXPECT_EQ(s.Step(), "+Zone@Default");
  s.coin->GetComponent<SphereVolume>()->SetEnabled(true);
  s.player->GetComponent<ContactLog>()->onBegin = nullptr;
  // The dropped enter was not recorded as a contact, so the coin enters now. The zone has been
  // touching all along and is not repeated.
  EXPECT_EQ(s.Step(), "+Coin@Currency");
}

TEST(TriggerContacts, ABodyWithoutAVolumeWarnsOnceNamingItsObject) {
  World world;
  // Capturing starts before the body exists, so the warning is counted whether it comes at
  // creation or in a frame.
  LogCapture capture;
  world.CreateObject("Ghost").AddComponent<PhysicsBody>();
  world.Frame(Time::kFixedDelta);
  // The second frame would raise the count to 2 if the warning were repeated.
  world.Frame(Time::kFixedDelta);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(capture.Contains("Ghost", LogLevel::Warning));
}

}  // namespace
}  // namespace eng::test
