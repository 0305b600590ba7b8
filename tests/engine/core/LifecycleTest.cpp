/*
 * Pins down when a World runs its components' hooks, and what its searches and references see as
 * objects come and go. Most tests attach Probe components that write entries such as "A.Create" to
 * a journal, then compare it with the expected sequence. Creation and activation run at once, or
 * together when a CreationBatch closes. Begin, Tick and Late belong to frames, and destruction
 * asked for during a frame waits for its end. The later tests cover searches by type, shutdown and
 * reparenting.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/core/Probe.h"

namespace eng::test {
namespace {

using Journal = std::vector<std::string>;

// Reads the journal entries that mention one hook, in order.
Journal Only(const Journal& j, const std::string& hook) {
  Journal out;
  // Matches the end of the entry, case included, so "Activate" does not pick up "A.Deactivate".
  // The size test comes first because the subtraction would wrap around for an entry shorter than
  // the hook.
  for (auto& e : j)
    if (e.size() > hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0) out.push_back(e);
  return out;
}

// A tree built in one batch, the way the data loader builds a scene or a template.
Object* BuildTree(World& world, Journal& j, Object* parent = nullptr) {
  // Closes as the function returns, so the creation and activation hooks have run by the time the
  // caller continues.
  World::CreationBatch batch(world);
  Object& root = world.CreateObject("Root", parent);
  Object& a = world.CreateObject("A", &root);
  Object& b = world.CreateObject("B", &a);
  // Components added in an order that is not the hierarchy's, as template layers do.
  b.AddComponent<Probe>(j, "B");
  root.AddComponent<Probe>(j, "Root");
  a.AddComponent<Probe>(j, "A");
  return &root;
}

TEST(Lifecycle, BatchRunsEveryCreationHookParentsFirstBeforeAnyActivation) {
  Journal j;  // outlives the world, which logs teardown into it
  World world;
  BuildTree(world, j);
  // The probes were added as B, Root, A, yet both rounds go down the hierarchy, and nothing is
  // activated until everything is created.
  EXPECT_EQ(j, (Journal{"Root.Create", "A.Create", "B.Create", "Root.Activate", "A.Activate", "B.Activate"}));
}

TEST(Lifecycle, CreationHookSeesTheWholeTreeOfItsBatch) {
  Journal j;  // outlives the world, which logs teardown into it
  World world;
  bool sawSibling = false;
  {
    World::CreationBatch batch(world);
    Object& first = world.CreateObject("First");
    auto& probe = first.AddComponent<Probe>(j, "First");
    // Setting the callback after AddComponent works only because the batch delays creation;
    // without it the hook would already have run. "Second" is made later still, so finding it
    // proves that the hook waited for the whole batch.
    probe.onCreate = [&](Probe& p) { sawSibling = p.GetWorld().Find("Second") != nullptr && p.GetWorld().FindFirst<Probe>() == &p; };
    world.CreateObject("Second").AddComponent<Probe>(j, "Second");
  }
  EXPECT_TRUE(sawSibling);
}

TEST(Lifecycle, ExecutionOrderComesBeforeHierarchyOrder) {
  Journal j;  // outlives the world, which logs teardown into it
  World world;
  {
    World::CreationBatch batch(world);
    world.CreateObject("Late").AddComponent<Probe>(j, "Late", 0);
    // The last argument is the execution order, and lower values go first: -1000 beats 0 although
    // Late was created earlier. The same order must hold for creation and for ticks.
    world.CreateObject("Early").AddComponent<Probe>(j, "Early", -1000);
  }
  EXPECT_EQ(Only(j, "Create"), (Journal{"Early.Create", "Late.Create"}));
  world.Frame(kFrame);
  EXPECT_EQ(Only(j, "Tick"), (Journal{"Early.Tick", "Late.Tick"}));
}

TEST(Lifecycle, BeginRunsOnceAtTheStartOfTheNextFrameBeforeTheFirstTick) {
  Journal j;  // outlives the world, which logs teardown into it
  World world;
  world.CreateObject("Old").AddComponent<Probe>(j, "Old").onTick = [&](Probe& p) {
    // Limits the spawning to the first frame; otherwise each tick would add another New.
    if (p.GetTime().FrameCount() == 1) p.GetWorld().CreateObject("New").AddComponent<Probe>(j, "New");
  };
  world.Frame(kFrame);
  // Created mid-frame: created and activated at once, begun only next frame.
  EXPECT_EQ(j, (Journal{"Old.Create", "Old.Activate", "Old.Begin", "Old.Tick", "New.Create", "New.Activate", "Old.Late"}));
  j.clear();
  world.Frame(kFrame);
  // New begins before any tick of the frame, even that of Old, which is older.
  EXPECT_EQ(j, (Journal{"New.Begin", "Old.Tick", "New.Tick", "Old.Late", "New.Late"}));
}

TEST(Lifecycle, InactiveObjectsAreCreatedWhenFirstActivated) {
  Journal j;  // outlives the world, which logs teardown into it
  World world;
  Object* root;
  {
    World::CreationBatch batch(world);
    root = &world.CreateObject("Root");
    // Switched off before the batch closes, so Child is never active in the hierarchy and gets no
    // creation hook yet.
    root->SetActive(false);
    world.CreateObject("Child", root).AddComponent<Probe>(j, "Child");
  }
  world.Frame(kFrame);
  EXPECT_TRUE(j.empty());
  // Outside a frame, activation takes effect inside the call: Child is created and activated
  // before SetActive returns.
  root->SetActive(true);
  EXPECT_EQ(j, (Journal{"Child.Create", "Child.Activate"}));
  world.Frame(kFrame);
  root->SetActive(false);
  EXPECT_EQ(j.back(), "Child.Deactivate");
  j.clear();
  world.Frame(kFrame);
  EXPECT_TRUE(j.empty()) << "inactive objects get no frame hooks";
  root->SetActive(true);
  EXPECT_EQ(j, (Journal{"Child.Activate"})) << "creation and first activation happen once";
}

TEST(Lifecycle, AComponentDeactivatingItsObjectInCreationLeavesLaterSiblingsUncreated) {
  Journal j;  // outlives the world, which logs teardown into it
  World world;
  Object* obj;
  {
    World::CreationBatch batch(world);
    obj = &world.CreateObject("Switch");
    // Switching the object off in the middle of its creation round stops the round, so Sibling is
    // not created and neither component is activated.
    obj->AddComponent<Probe>(j, "Switch").onCreate = [](Probe& p) { p.GetObject().SetActive(false); };
    obj->AddComponent<Probe>(j, "Sibling");
  }
  EXPECT_EQ(j, (Journal{"Switch.Create"}));
  obj->SetActive(true);
  // Creation resumes where it stopped. Sibling catches up, Switch is not created twice, and both
  // are created before either is activated.
  EXPECT_EQ(j, (Journal{"Switch.Create", "Sibling.Create", "Switch.Activate", "Sibling.Activate"}));
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotActivatedOrTicked) {
  Journal j;  // outlives the world, which logs teardown into it
  World world;
  Object& o = world.CreateObject("O");
  Probe* p;
  {
    World::CreationBatch batch(world);
    p = &o.AddComponent<Probe>(j, "P");
    // Disabling a component differs from deactivating its object: creation still happens, while
    // activation, Begin and the frame hooks wait until it is enabled.
    p->SetEnabled(false);
  }
  world.Frame(kFrame);
  EXPECT_EQ(j, (Journal{"P.Create"}));
  p->SetEnabled(true);
  world.Frame(kFrame);
  EXPECT_EQ(j, (Journal{"P.Create", "P.Activate", "P.Begin", "P.Tick", "P.Late"}));
}

TEST(Lifecycle, DestructionWaitsForTheEndOfTheFrame) {
  Journal j;  // outlives the world, which logs teardown into it
  World world;
  Object& victim = world.CreateObject("Victim");
  world.CreateObject("Child", &victim).AddComponent<Probe>(j, "Child");
  // References are used instead of pointers because they turn empty when their target goes, which
  // lets the test look at them after the frame.
  Ref<Object> victimRef(victim);
  Ref<Probe> childProbe(victim.Child(0)->GetComponent<Probe>());
  bool aliveAfterDestroyCall = false;
  world.CreateObject("Killer").AddComponent<Probe>(j, "Killer").onTick = [&](Probe& p) {
    // Once the victim is gone the reference is empty and must not be dereferenced, so a further
    // tick does nothing.
    if (!victimRef) return;
    p.GetWorld().Destroy(*victimRef);
    // Read inside the same hook, right after the call: the object and its child's component must
    // both still be there.
    aliveAfterDestroyCall = victimRef.Valid() && childProbe.Valid();
  };
  world.Frame(kFrame);
  EXPECT_TRUE(aliveAfterDestroyCall);
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childProbe);
  EXPECT_EQ(world.FindFirst<Probe>()->GetObject().Name(), "Killer");
  // The child's own late hook still ran in its last frame, then it was torn down.
  auto late = std::find(j.begin(), j.end(), "Child.Late");
  auto teardown = std::find(j.begin(), j.end(), "Child.Teardown");
  ASSERT_NE(teardown, j.end());
  // If Child.Late were absent, late would be the end iterator and this comparison would fail, so
  // it checks presence as well as order.
  EXPECT_LT(late, teardown);
  EXPECT_EQ(*(teardown - 1), "Child.Deactivate");
}

TEST(Lifecycle, EachDoomedComponentIsTornDownOnceAndTeardownMayDestroyMore) {
  Journal j;
  World world;
  Object& parent = world.CreateObject("Parent");
  parent.AddComponent<Probe>(j, "Parent");
  Object& child = world.CreateObject("Child", &parent);
  child.AddComponent<Probe>(j, "Child");
  Object& other = world.CreateObject("Other");
  other.AddComponent<Probe>(j, "Other");
  Ref<Object> otherRef(other);
  // The parent's teardown destroys an unrelated object: it goes in the same frame.
  struct Chain : Component {
    Ref<Object> next;
    // Runs while the world is already carrying out destructions, so the request made here adds to
    // work in progress and must still be finished in the same frame.
    void OnTeardown() override {
      if (next) GetWorld().Destroy(*next);
    }
  };
  parent.AddComponent<Chain>().next = otherRef;
  world.CreateObject("Driver").AddComponent<Probe>(j, "Driver").onTick = [&](Probe& p) {
    if (p.GetTime().FrameCount() != 1) return;
    // Child is doomed three times over: twice directly and once through its parent. It must still
    // be torn down once, and after its parent, although it was asked for first.
    p.GetWorld().Destroy(child);
    p.GetWorld().Destroy(parent);
    p.GetWorld().Destroy(child);
  };
  world.Frame(kFrame);
  EXPECT_EQ(Only(j, "Teardown"), (Journal{"Parent.Teardown", "Child.Teardown", "Other.Teardown"}));
  EXPECT_FALSE(otherRef);
  // What is left is Driver and its single Probe.
  EXPECT_EQ(world.ObjectCount(), 1u);
  EXPECT_EQ(world.ComponentCount(), 1u);
}

TEST(Lifecycle, DestructionAskedForByHooksOutsideAFrameHappensWhenTheyReturn) {
  Journal j;
  World world;
  Object& doomed = world.CreateObject("Doomed");
  Ref<Object> ref(doomed);
  {
    // The hook runs when this batch closes, outside any frame. With no end of frame to wait for,
    // the destruction happens once the hooks have returned, before the check after the block.
    World::CreationBatch batch(world);
    world.CreateObject("O").AddComponent<Probe>(j, "O").onCreate = [&](Probe& p) {
      p.GetWorld().Destroy(doomed);
      EXPECT_TRUE(ref) << "not while the hook runs";
    };
  }
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyingAComponentAloneKeepsItsObject) {
  Journal j;  // outlives the world, which logs teardown into it
  World world;
  Object& o = world.CreateObject("O");
  auto& p = o.AddComponent<Probe>(j, "P");
  world.Destroy(p);  // outside a frame: at once
  EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(o.IsAlive());
  EXPECT_EQ(world.Count<Probe>(), 0u);
}

TEST(Lifecycle, FindFirstAndCountIncludeInactiveUnlessAsked) {
  Journal j;  // outlives the world, which logs teardown into it
  World world;
  Object& hidden = world.CreateObject("Hidden");
  hidden.SetActive(false);
  // Added to an inactive object, so it gets no creation hook, yet searches must still find it.
  hidden.AddComponent<Probe>(j, "H");
  world.CreateObject("Shown").AddComponent<Probe>(j, "S");
  EXPECT_EQ(world.Count<Probe>(), 2u);
  EXPECT_EQ(world.Count<Probe>(false), 1u);
  // Hidden was created first, so it is the first match unless inactive objects are left out.
  EXPECT_EQ(&world.FindFirst<Probe>()->GetObject(), &hidden);
  EXPECT_EQ(world.FindFirst<Probe>(false)->GetObject().Name(), "Shown");
  EXPECT_EQ(world.FindFirst<Component>()->GetObject().Name(), "Hidden") << "base types match too";
}

// Not derived from Component. Searches and references have to reach it through the concrete
// component class that implements it.
struct Interface {
  virtual ~Interface() = default;
  virtual int Value() const = 0;
};
struct Implementer : Component, Interface {
  int Value() const override { return 7; }
};

TEST(Lifecycle, ReferencesToInterfacesGoAbsentWithTheirComponent) {
  World world;
  Object& o = world.CreateObject("O");
  auto& impl = o.AddComponent<Implementer>();
  Ref<Interface> ref(o.GetComponent<Interface>());
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->Value(), 7);
  EXPECT_EQ(world.FindFirst<Interface>(), static_cast<Interface*>(&impl));
  world.Destroy(o);
  EXPECT_FALSE(ref);
  // A reference whose target is gone must read as null too, not merely as false.
  EXPECT_TRUE(IsNull(ref));
  EXPECT_EQ(world.FindFirst<Interface>(), nullptr);
}

// Searches by type remember which types match: a type that appears after a search, or comes
// back after all of its components went, must still be found, in creation order.
struct OtherImplementer : Component, Interface {
  int Value() const override { return 9; }
};
struct Marker final : WorldSystem {
  void OnStage(FrameStage) override {}
};
struct OtherMarker final : WorldSystem {
  void OnStage(FrameStage) override {}
};

TEST(Lifecycle, SearchesByTypeSeeTypesThatAppearOrReturnAfterASearch) {
  World world;
  // Searching before any implementer exists makes the world remember an empty answer, which the
  // next component has to bring up to date.
  EXPECT_EQ(world.FindAll<Interface>().size(), 0u);
  auto& first = world.CreateObject("A").AddComponent<Implementer>();
  EXPECT_EQ(world.FindFirst<Interface>(), static_cast<Interface*>(&first)) << "a type new since the last search";
  Object& b = world.CreateObject("B");
  auto& other = b.AddComponent<OtherImplementer>();
  auto& second = world.CreateObject("C").AddComponent<Implementer>();
  // The types alternate on purpose: Implementer, OtherImplementer, Implementer. Results gathered
  // type by type would put the two Implementers side by side and fail the order checks.
  const std::vector<Interface*> all = world.FindAll<Interface>();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], static_cast<Interface*>(&first));
  EXPECT_EQ(all[1], static_cast<Interface*>(&other)) << "creation order across types";
  EXPECT_EQ(all[2], static_cast<Interface*>(&second));
  // Removes the only OtherImplementer, so its type drops to no components before it returns on D.
  world.Destroy(b);
  EXPECT_EQ(world.Count<Interface>(), 2u);
  EXPECT_EQ(world.FindFirst<OtherImplementer>(), nullptr);
  auto& back = world.CreateObject("D").AddComponent<OtherImplementer>();
  EXPECT_EQ(world.FindFirst<OtherImplementer>(), &back) << "a type whose components all went, back again";
  EXPECT_EQ(world.Count<Interface>(), 3u);
  // One component each on A, C and D.
  EXPECT_EQ(world.Count<Component>(), 3u);

  EXPECT_EQ(world.GetSystem<Marker>(), nullptr);
  auto& marker = world.AddSystem<Marker>();
  EXPECT_EQ(world.GetSystem<Marker>(), &marker) << "a system added after a search that found none";
  EXPECT_EQ(world.GetSystem<WorldSystem>(), &marker);
  auto& otherMarker = world.AddSystem<OtherMarker>();
  EXPECT_EQ(world.GetSystem<OtherMarker>(), &otherMarker);
  EXPECT_EQ(world.GetSystem<WorldSystem>(), &marker) << "still the first of the base type";
}

TEST(Lifecycle, QuitReachesCreatedComponentsAndShutdownTearsEverythingDown) {
  Journal j;
  {
    World world;
    world.CreateObject("A").AddComponent<Probe>(j, "A");
    world.SendAppQuit();
  }
  // No frame ever ran, so there is no Begin entry. Quit reaches the component all the same, ahead
  // of its deactivation.
  EXPECT_EQ(j, (Journal{"A.Create", "A.Activate", "A.Quit", "A.Deactivate", "A.Teardown"}));
}

TEST(Lifecycle, ReparentingKeepsWorldPlacementAndFollowsTheNewParentsActivity) {
  Journal j;  // outlives the world, which logs teardown into it
  World world;
  Object& parent = world.CreateObject("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  parent.SetActive(false);
  Object& child = world.CreateObject("Child");
  child.AddComponent<Probe>(j, "Child");
  child.GetTransform().SetPosition({1, 2, 3});
  // By default the world placement is kept and the local values are recomputed: (1 - 10) / 2 =
  // -4.5 for x, and a local scale of 0.5 to cancel the parent's 2. Joining an inactive parent also
  // deactivates the child.
  child.SetParent(&parent);
  EXPECT_NEAR(child.GetTransform().Position().x, 1, 1e-5);
  EXPECT_NEAR(child.GetTransform().LocalPosition().x, -4.5f, 1e-5);
  EXPECT_NEAR(child.GetTransform().LossyScale().x, 1, 1e-5);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_EQ(j.back(), "Child.Deactivate");
  // Passing false keeps the local values instead, so the local x of -4.5 becomes the world x. Away
  // from the inactive parent, the child is active again because its own flag was never cleared.
  child.SetParent(nullptr, false);
  EXPECT_NEAR(child.GetTransform().Position().x, -4.5f, 1e-5);
  EXPECT_TRUE(child.ActiveInHierarchy());
  EXPECT_EQ(world.Roots().size(), 2u);
}

}  // namespace
}  // namespace eng::test
