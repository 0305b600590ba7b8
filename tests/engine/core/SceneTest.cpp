/*
 * Checks how a World swaps scenes and places templates. The Scenes fixture gives the world a
 * source that turns a name into a recipe, which a load first prepares and then builds into the
 * world. Outside a frame LoadScene does this at once, while a background load needs further calls
 * to Frame, since that is where a finished load replaces the scene once activation is allowed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/MathUtil.h"
#include "engine/core/SceneLoadOperation.h"
#include "tests/engine/core/Probe.h"

namespace eng::test {
namespace {

using Journal = std::vector<std::string>;

// A scene whose preparation waits until the test lets it finish, so progress can be observed.
class SlowScene : public SceneRecipe {
 public:
  SlowScene(std::atomic<bool>& release, Journal& journal) : m_Release(release), m_Journal(journal) {}
  // Waits for a flag that the test sets later, so it has to run on a thread other than the one
  // calling Frame; prepared inline it would block for good.
  bool Prepare(const std::function<void(float)>& progress) override {
    progress(0.5f);
    while (!m_Release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    progress(1.f);
    return true;
  }
  bool Build(World& world) override {
    world.CreateObject("Loaded").AddComponent<Probe>(m_Journal, "Loaded");
    return true;
  }

 private:
  std::atomic<bool>& m_Release;
  Journal& m_Journal;
};

// The journal is declared before the world and so destroyed after it, because probes in the world
// keep a reference to it.
struct Scenes {
  Journal journal;
  World world;
  std::atomic<bool> release{false};
  int builds = 0;
  // The source captures this, so the fixture must stay where it was constructed. builds numbers
  // the trees: the first load makes Tree1, a reload Tree2.
  Scenes() {
    world.SetSceneSource([this](std::string_view name) -> std::unique_ptr<SceneRecipe> {
      if (name == "Slow") return std::make_unique<SlowScene>(release, journal);
      if (name != "Game") return nullptr;
      return std::make_unique<FunctionScene>([this](World& w) {
        ++builds;
        Object& level = w.CreateObject("Level");
        w.CreateObject("Tree", &level).AddComponent<Probe>(journal, "Tree" + std::to_string(builds));
      });
    });
  }
};

TEST(Scene, ReloadReplacesTheSceneButKeepsObjectsMarkedKept) {
  Scenes s;
  ASSERT_TRUE(s.world.LoadScene("Game"));
  Object& kept = s.world.CreateObject("Adverts");
  Object& keptChild = s.world.CreateObject("Banner", &kept);
  s.world.KeepAcrossLoads(keptChild);  // keeps the whole tree, with a warning
  // Both loads put a tree at the same path; the Ref goes empty with the first object and so tells
  // old from new.
  Ref<Object> oldTree(s.world.Find("Level/Tree"));
  ASSERT_TRUE(oldTree);

  bool requested = false;
  s.world.CreateObject("Loader").AddComponent<Probe>(s.journal, "Loader").onTick = [&](Probe& p) {
    // Requested from a hook of an object that the load will destroy; the flag limits the test to
    // one successful request, even if the loader ticks again.
    if (!requested) requested = p.GetWorld().LoadScene("Game");
  };
  s.world.Frame(kFrame);
  EXPECT_FALSE(oldTree);
  EXPECT_TRUE(s.world.Find("Adverts/Banner"));
  EXPECT_TRUE(s.world.Find("Level/Tree"));
  EXPECT_EQ(s.world.Find("Loader"), nullptr);
  EXPECT_EQ(s.world.SceneLoadCount(), 2u);
  EXPECT_NE(std::find(s.journal.begin(), s.journal.end(), "Tree1.Teardown"), s.journal.end());
  EXPECT_NE(std::find(s.journal.begin(), s.journal.end(), "Tree2.Create"), s.journal.end());
}

TEST(Scene, UnknownSceneKeepsTheCurrentOne) {
  Scenes s;
  s.world.LoadScene("Game");
  EXPECT_FALSE(s.world.LoadScene("Nowhere"));
  EXPECT_FALSE(s.world.LoadSceneInBackground("Nowhere"));
  EXPECT_TRUE(s.world.Find("Level"));
  EXPECT_EQ(s.world.SceneName(), "Game");
}

TEST(Scene, BackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
  Scenes s;
  s.world.LoadScene("Game");
  auto op = s.world.LoadSceneInBackground("Slow");
  ASSERT_TRUE(op);
  op->SetAllowActivation(false);
  s.world.Frame(kFrame);
  EXPECT_LT(op->Progress(), SceneLoadOperation::kHeldProgress);
  s.release = true;
  // The worker needs real time, so frames alternate with short sleeps; the bound of 2000 turns a
  // stuck load into a failure instead of a hang.
  for (int i = 0; i < 2000 && op->Progress() < SceneLoadOperation::kHeldProgress; ++i) {
    s.world.Frame(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FLOAT_EQ(op->Progress(), SceneLoadOperation::kHeldProgress);
  s.world.Frame(kFrame);
  EXPECT_FALSE(op->IsDone());
  EXPECT_TRUE(s.world.Find("Level")) << "held: the old scene stays";
  op->SetAllowActivation(true);
  s.world.Frame(kFrame);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.f);
  EXPECT_EQ(s.world.Find("Level"), nullptr);
  EXPECT_TRUE(s.world.Find("Loaded"));
  EXPECT_EQ(s.world.SceneName(), "Slow");
}

TEST(Scene, InlinePreparationReplaysFrameForFrame) {
  Scenes s;
  s.world.SetPrepareLoadsInline(true);
  s.world.LoadScene("Game");
  auto op = s.world.LoadSceneInBackground("Game");
  ASSERT_TRUE(op);
  EXPECT_FLOAT_EQ(op->Progress(), SceneLoadOperation::kHeldProgress) << "prepared inside the call";
  // Holding after the call is early enough, because even a load prepared inline waits for a Frame
  // to activate.
  op->SetAllowActivation(false);
  s.world.Frame(kFrame);
  EXPECT_EQ(s.world.SceneLoadCount(), 1u) << "still held";
  op->SetAllowActivation(true);
  s.world.Frame(kFrame);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(s.world.SceneLoadCount(), 2u);
}

TEST(Scene, TemplatesAreBuiltWholeThenPlaced) {
  Journal journal;
  World world;
  glm::vec3 seenAtCreate{-1};
  FunctionRecipe recipe([&](World& w, Object* parent) {
    Object& root = w.CreateObject("Crate", parent);
    // onCreate is set after AddComponent returns, so it runs only if creation hooks wait until the
    // recipe has built the whole tree.
    root.AddComponent<Probe>(journal, "Crate").onCreate = [&](Probe& p) { seenAtCreate = p.GetTransform().Position(); };
    w.CreateObject("Lid", &root).GetTransform().SetLocalPosition({0, 1, 0});
    return &root;
  });
  Object& level = world.CreateObject("Level");
  level.GetTransform().SetPosition({100, 0, 0});
  // The placement is in world space: the crate lands at x = 5, although its parent stands at 100.
  Object* a = world.Instantiate(recipe, {5, 0, 5}, QuatFromEuler({0, 90, 0}), &level);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Parent(), &level);
  EXPECT_NEAR(seenAtCreate.x, 5, 1e-4) << "creation hooks see the final placement";
  EXPECT_NEAR(a->Find("Lid")->GetTransform().Position().y, 1, 1e-4);
  Object* b = world.Instantiate(recipe, &level);
  EXPECT_NEAR(b->GetTransform().Position().x, 100, 1e-4) << "without a placement: the parent's origin";
  EXPECT_EQ(world.Count<Probe>(), 2u);
}

}  // namespace
}  // namespace eng::test
