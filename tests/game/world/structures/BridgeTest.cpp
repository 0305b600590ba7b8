// Planet 1's bridges as shipped: the deck follows the payment, a paid bridge lets paths cross its
// channel, and a reload shows it built at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/nav/NavBlocker.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavSystem.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/world/structures/Revivable_Barrage.h"
#include "game/world/structures/Revivable_Bridge.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game {
namespace {

// Runs the shipped bridges and barricades of planet 1 with the save support of SaveTest. Each test
// starts from a freshly instantiated planet, finds a structure by object name, writes the paid
// amount straight into its needs and lets a frame pass before reading the animator. Whether a
// bridge really carries traffic is judged by asking the nav system for a path across it, not by
// its flags alone. The reload test destroys the planet and builds it again, so pointers into the
// old one must be looked up afresh.
class BridgeTest : public testing_support::SaveTest {
 protected:
  BridgeTest() {
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and does not
    // compile in a constructor.
    EXPECT_TRUE(library.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << library.Errors().ToString();
    library.Install(world);
    Open();
    LoadPlanet();
  }
  void LoadPlanet() {
    const eng::Template* planetTemplate = library.FindTemplate("planet_aurora");
    ASSERT_NE(planetTemplate, nullptr);
    planet = world.Instantiate(*planetTemplate, glm::vec3(0), glm::quat(1, 0, 0, 0));
    Frame();
  }
  template <class T>
  T* Structure(const std::string& name) const {
    // Goes by the exact object name and gives the first match, or null when no component of type T
    // sits on an object so named.
    for (T* s : planet->GetComponentsInChildren<T>(true))
      if (s->GetObject().Name() == name) return s;
    return nullptr;
  }
  // Pays the given share of every need of the structure.
  static void Pay(Revivable_Repairable& s, float share) {
    // The cast cuts the fraction off: half of a price of 25 gives 12, a share of 0.48, while a
    // share of 1 always gives the full price.
    for (NeedCurrency::Need& need : s.m_NeedCurrency->m_Needs)
      need.SetGivenCount(int(float(need.GetTotalCount()) * share));
    s.m_NeedCurrency->CheckValidated();
    // The counts were written directly, so the change is announced by hand for whatever follows
    // the share paid.
    s.m_NeedCurrency->onChanged.Emit();
  }
  // Whether a walker can go from one bank of the bridge to the other, 3.2 units either side of
  // its middle along the deck.
  eng::NavPathStatus Crossing(const Revivable_Bridge& bridge) {
    const eng::Transform& t = bridge.GetObject().GetTransform();
    // Turning the local x axis by the bridge's rotation makes the same 3.2 units fit a bridge
    // facing any way.
    const glm::vec3 along = t.Rotation() * glm::vec3(3.2f, 0, 0);
    eng::NavPath path;
    eng::NavSystem::Of(world).CalculatePath(t.Position() - along, t.Position() + along, path);
    return path.status;
  }

  eng::DataLibrary library;
  eng::Object* planet = nullptr;
};

TEST_F(BridgeTest, EveryBridgeAndBarrageOfPlanetOneIsARepairableWithItsPartsAndAPrice) {
  const std::vector<std::string> bridges = {"NorthCloseBridge", "EastBridge",     "WestCloseBridge", "FarWestBridge",
                                            "NorthEastBridge",  "FarNorthBridge", "SouthBridge"};
  for (const std::string& name : bridges) {
    Revivable_Bridge* b = Structure<Revivable_Bridge>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_TRUE(b->m_Blocker && b->m_Blocker->Enabled()) << name;
    ASSERT_TRUE(b->m_Animator) << name;
    EXPECT_TRUE(b->m_Animator->HasState(Revivable_Bridge::c_ConstructState)) << name;
    ASSERT_TRUE(b->m_NeedCurrency) << name;
    EXPECT_FALSE(b->m_NeedCurrency->m_Needs.empty()) << name;
    EXPECT_EQ(Crossing(*b), eng::NavPathStatus::Partial) << name << " can be crossed unbuilt";
  }
  // The braces hold plain C strings; each round builds a temporary string that the reference keeps
  // alive for the loop body.
  for (const std::string& name : {"SouthBarricade", "SouthEastBarricade"}) {
    Revivable_Barrage* b = Structure<Revivable_Barrage>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->m_ToRemoveWhileSending.size(), 4u) << name;
    EXPECT_EQ(b->m_LastRockToRemove.size(), 2u) << name;
    EXPECT_TRUE(b->m_Blocker && b->m_Blocker->Enabled()) << name;
  }
}

TEST_F(BridgeTest, TheDeckBuildsAsItIsPaidAndOncePaidAPathCrossesTheChannel) {
  Revivable_Bridge* bridge = Structure<Revivable_Bridge>("EastBridge");
  ASSERT_NE(bridge, nullptr);
  bridge->Revive(false);
  ASSERT_TRUE(bridge->m_NeedCurrency->IsEnabled());
  Frame();
  EXPECT_NEAR(bridge->m_Animator->NormalizedTime(), 0.f, 1e-4f);
  Pay(*bridge, 0.5f);
  Frame();
  // The tolerance leaves room for the fraction lost when half of an odd price is cut to a whole
  // number.
  EXPECT_NEAR(bridge->m_Animator->NormalizedTime(), 0.5f, 0.03f) << "the deck shows the share paid";
  EXPECT_EQ(Crossing(*bridge), eng::NavPathStatus::Partial) << "half a bridge does not cross";
  Pay(*bridge, 1.f);
  Frame();
  EXPECT_TRUE(bridge->IsRepaired());
  EXPECT_FALSE(bridge->m_Blocker->Enabled());
  EXPECT_NEAR(bridge->m_Animator->NormalizedTime(), 1.f, 1e-4f);
  EXPECT_EQ(Crossing(*bridge), eng::NavPathStatus::Complete);
}

TEST_F(BridgeTest, ARepairedBridgeIsCrossableFromTheFirstFrameAfterAReload) {
  Revivable_Bridge* bridge = Structure<Revivable_Bridge>("EastBridge");
  ASSERT_NE(bridge, nullptr);
  bridge->Revive(false);
  Pay(*bridge, 1.f);
  Frame();
  // The bridge goes with its planet, so the old pointer must not be used from here on.
  world.Destroy(*planet);
  Frame();
  Reload();
  LoadPlanet();
  bridge = Structure<Revivable_Bridge>("EastBridge");
  ASSERT_NE(bridge, nullptr);
  // Started as already revived; nothing is paid in this second run, so the repaired state can come
  // only from the save.
  bridge->Init(true);
  EXPECT_TRUE(bridge->IsRepaired());
  EXPECT_FALSE(bridge->m_Blocker->Enabled());
  Frame();
  EXPECT_NEAR(bridge->m_Animator->NormalizedTime(), 1.f, 1e-4f) << "built on the first frame, no construction replayed";
  EXPECT_EQ(Crossing(*bridge), eng::NavPathStatus::Complete);
  // Its neighbours were never paid and stay shut.
  EXPECT_EQ(Crossing(*Structure<Revivable_Bridge>("WestCloseBridge")), eng::NavPathStatus::Partial);
}

}  // namespace
}  // namespace game
