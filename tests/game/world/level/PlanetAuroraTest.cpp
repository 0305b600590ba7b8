// Planet 1 as shipped: the level template built from the game's data, checked for what play and the
// save rely on (save names, the bubble tree, references, walkable ground under every place).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/SphereVolume.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/world/level/Level.h"
#include "game/economy/needs/NeedCurrency.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game {
namespace {

// The names the remote need multipliers of planet 1 look for, case included.
const std::vector<std::string> kBubbleNames = {
    "CenterBubble",     "EastCloseBubble", "WestCloseBubble", "NorthClosebubble", "SouthCloseBubble",
    "NorthEastBubble",  "NorthWestbubble", "SouthEastBubble", "SouthWestBubble",  "EastFarBubble",
    "WestFarBubble",    "NorthFarBubble",  "SouthFarBubble"};
const std::vector<std::string> kStructureNames = {
    "EastBridge",      "SouthBridge",        "NorthCloseBridge", "WestCloseBridge",  "NorthEastBridge",
    "FarNorthBridge",  "FarWestBridge",      "SouthBarricade",   "SouthEastBarricade", "SpaceShip_Level_1",
    "HUB",             "Desk_Character"};

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

class PlanetAuroraTest : public testing_support::SaveTest {
 protected:
  PlanetAuroraTest() {
    loaded = library.Load(std::string(OUTPOST_SOURCE_DIR) + "/data");
    EXPECT_TRUE(loaded) << library.Errors().ToString();
    library.Install(world);
    Open();
    const eng::Template* planetTemplate = library.FindTemplate("planet_aurora");
    EXPECT_NE(planetTemplate, nullptr);
    if (planetTemplate) planet = world.Instantiate(*planetTemplate, glm::vec3(0), glm::quat(1, 0, 0, 0));
    Frame();
  }

  std::vector<BubbleSpot*> Spots() const { return planet->GetComponentsInChildren<BubbleSpot>(true); }
  BubbleSpot* Spot(const std::string& name) const {
    for (BubbleSpot* s : Spots())
      if (s->GetObject().Name() == name) return s;
    return nullptr;
  }
  // Every object of the planet with the given name, however deep.
  std::vector<eng::Object*> Named(const std::string& name) const {
    std::vector<eng::Object*> out;
    std::vector<eng::Object*> open{planet};
    while (!open.empty()) {
      eng::Object* o = open.back();
      open.pop_back();
      if (o->Name() == name) out.push_back(o);
      for (const auto& c : o->Children()) open.push_back(c.get());
    }
    return out;
  }

  eng::DataLibrary library;
  bool loaded = false;
  eng::Object* planet = nullptr;
};

TEST_F(PlanetAuroraTest, SaveNamesAreUniqueAndTheNamedPlacesExist) {
  ASSERT_NE(planet, nullptr);
  // Bubble spots save under their own name, without their parent's: no two may share one.
  std::map<std::string, int> spotNames;
  for (BubbleSpot* s : Spots()) ++spotNames[s->GetObject().Name()];
  for (const auto& [name, count] : spotNames) EXPECT_EQ(count, 1) << "bubble spot name '" << name << "' repeats";
  EXPECT_EQ(spotNames.size(), kBubbleNames.size());
  for (const std::string& name : kBubbleNames) EXPECT_EQ(spotNames.count(name), 1u) << "no bubble spot " << name;
  // Structures later systems build are placed now, once each, under the names their multipliers use.
  for (const std::string& name : kStructureNames) EXPECT_EQ(Named(name).size(), 1u) << name;

  // Needs save with their spot's name, so their own names only need to differ under one spot.
  for (BubbleSpot* s : Spots()) {
    std::set<std::string> needNames;
    for (NeedCurrency* need : s->GetObject().GetComponentsInChildren<NeedCurrency>(true)) {
      EXPECT_TRUE(need->m_SaveWithParent) << need->GetObject().Path();
      EXPECT_EQ(need->GetObject().Parent(), &s->GetObject()) << need->GetObject().Path();
      EXPECT_TRUE(needNames.insert(need->GetObject().Name()).second) << need->GetObject().Path();
    }
  }
  // Placed units remember their collection under parent and name.
  std::set<std::string> unitKeys;
  int savable = 0;
  for (Currency* unit : planet->GetComponentsInChildren<Currency>(true)) {
    if (!unit->m_IsSavable) continue;
    ++savable;
    const eng::Object& o = unit->GetObject();
    EXPECT_TRUE(unitKeys.insert(o.Parent()->Name() + "_" + o.Name()).second) << o.Path();
  }
  EXPECT_GE(savable, 1);
  EXPECT_EQ(unitKeys.count("Planet_Aurora_Wood_Start"), 1u) << "the first unit the walk test picks up";
}

TEST_F(PlanetAuroraTest, EveryReferenceResolvesAndEveryNeedIsPayableHere) {
  ASSERT_NE(planet, nullptr);
  Level* level = planet->GetComponent<Level>();
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->m_PlayerSpot);
  ASSERT_TRUE(level->m_SpaceshipTr);
  EXPECT_EQ(level->m_SpaceshipTr->Name(), "SpaceShip_Level_1") << "the opening camera move starts at the ship";
  std::set<std::string> offered;
  for (const CurrencyData* kind : level->m_LevelCurrencies) {
    ASSERT_NE(kind, nullptr);
    offered.insert(kind->m_SaveKey);
  }

  for (BubbleSpot* s : Spots()) {
    const std::string& name = s->GetObject().Name();
    ASSERT_FALSE(s->m_Levels.empty()) << name;
    EXPECT_TRUE(s->m_CircleTemplate) << name;
    float previous = 0;
    for (std::size_t i = 0; i < s->m_Levels.size(); ++i) {
      const BubbleSpot::SpotLevel& l = s->m_Levels[i];
      EXPECT_GT(l.m_InflateRadius, previous) << name << " level " << i << " is no larger";
      previous = l.m_InflateRadius;
      // Only the level a start bubble is born with goes unpaid.
      if (i == 0 && s->m_InflatedAtStart) continue;
      ASSERT_TRUE(l.m_NeedCurrency) << name << " level " << i << " has no need";
      ASSERT_FALSE(l.m_NeedCurrency->m_Needs.empty()) << name << " level " << i;
      bool onlyMetal = true;
      for (const NeedCurrency::Need& need : l.m_NeedCurrency->m_Needs) {
        ASSERT_NE(need.m_Data, nullptr) << name << " level " << i;
        EXPECT_GT(need.m_Count, 0) << name << " level " << i;
        EXPECT_EQ(offered.count(need.m_Data->m_SaveKey), 1u) << name << " level " << i << " needs "
                                                             << need.m_Data->m_SaveKey << ", which the planet lacks";
        onlyMetal = onlyMetal && need.m_Data->m_SaveKey == "Metal";
      }
      // With metal switched off remotely such a need could never be paid.
      EXPECT_FALSE(onlyMetal) << name << " level " << i << " needs only metal";
    }
  }
  for (GrindCurrency* resource : planet->GetComponentsInChildren<GrindCurrency>(true)) {
    ASSERT_NE(resource->m_CurrencyData, nullptr) << resource->GetObject().Path();
    EXPECT_EQ(offered.count(resource->m_CurrencyData->m_SaveKey), 1u) << resource->GetObject().Path();
  }
}

TEST_F(PlanetAuroraTest, TheBubbleTreeReachesEverySpotAndEachLevelOpensNewResources) {
  ASSERT_NE(planet, nullptr);
  std::vector<BubbleSpot*> spots = Spots();
  std::vector<BubbleSpot*> starts;
  for (BubbleSpot* s : spots)
    if (s->m_InflatedAtStart) starts.push_back(s);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]->GetObject().Name(), "CenterBubble");
  Level* level = planet->GetComponent<Level>();
  const glm::vec3 start = level->m_PlayerSpot->GetTransform().Position();
  EXPECT_LT(Flat(start, starts[0]->GetLevelCenter(0)), starts[0]->m_Levels[0].m_InflateRadius)
      << "the player starts in the air";

  // Grow every bubble that a grown one covers, level by level, until nothing changes: every spot
  // must be reached (a spot is paid only once another bubble covers it).
  std::map<BubbleSpot*, int> open;  // spot -> levels inflated
  open[starts[0]] = 1;
  auto covered = [&](const glm::vec3& p, BubbleSpot* except) {
    for (auto& [s, n] : open)
      if (s != except && n > 0 && Flat(p, s->GetLevelCenter(n - 1)) < s->m_Levels[static_cast<std::size_t>(n - 1)].m_InflateRadius)
        return true;
    return false;
  };
  for (bool grew = true; grew;) {
    grew = false;
    for (BubbleSpot* s : spots) {
      int& n = open[s];
      if (n == 0 && covered(s->GetObject().GetTransform().Position(), s)) n = 1, grew = true;
      else if (n > 0 && n < s->GetLevelCount()) n = s->GetLevelCount(), grew = true;
    }
  }
  for (BubbleSpot* s : spots) EXPECT_GT(open[s], 0) << s->GetObject().Name() << " is never covered by a bubble";

  // Each paid level brings resources its own previous level did not cover.
  std::vector<glm::vec3> resources;
  for (GrindCurrency* r : planet->GetComponentsInChildren<GrindCurrency>(true))
    resources.push_back(r->GetObject().GetTransform().Position());
  ASSERT_GE(resources.size(), 40u);
  for (BubbleSpot* s : spots) {
    for (int i = s->m_InflatedAtStart ? 1 : 0; i < s->GetLevelCount(); ++i) {
      const auto inside = [&](const glm::vec3& p, int l) {
        return l >= 0 && Flat(p, s->GetLevelCenter(l)) < s->m_Levels[static_cast<std::size_t>(l)].m_InflateRadius;
      };
      const bool opensSomething = std::any_of(resources.begin(), resources.end(), [&](const glm::vec3& p) {
        return inside(p, i) && !inside(p, i - 1) && !(s != starts[0] && inside(p, -1));
      });
      EXPECT_TRUE(opensSomething) << s->GetObject().Name() << " level " << i << " opens no new resource";
    }
  }
}

TEST_F(PlanetAuroraTest, TheStartSpotBubblesAndResourcesStandOnWalkableGround) {
  ASSERT_NE(planet, nullptr);
  eng::NavMesh* mesh = planet->GetComponent<eng::NavMesh>();
  ASSERT_NE(mesh, nullptr);
  ASSERT_FALSE(mesh->IsEmpty());
  const eng::NavSystem& nav = eng::NavSystem::Of(world);
  Level* level = planet->GetComponent<Level>();
  const glm::vec3 start = level->m_PlayerSpot->GetTransform().Position();
  auto onMesh = nav.FindNearestPoint(start, 0.5f);
  ASSERT_TRUE(onMesh) << "the start spot is off the navigation mesh";
  EXPECT_LT(Flat(*onMesh, start), 0.05f);

  // The player pays a spot from inside its pay area, and harvests from inside a resource's trigger.
  for (BubbleSpot* s : Spots()) {
    const glm::vec3 p = s->GetObject().GetTransform().Position();
    EXPECT_TRUE(nav.FindNearestPoint(p, 1.0f)) << s->GetObject().Name() << " stands off walkable ground";
  }
  for (GrindCurrency* r : planet->GetComponentsInChildren<GrindCurrency>(true)) {
    const auto* trigger = dynamic_cast<const eng::SphereVolume*>(r->m_Trigger.Get());
    ASSERT_NE(trigger, nullptr) << r->GetObject().Path() << " has no sphere trigger";
    const glm::vec3 p = r->GetObject().GetTransform().Position();
    EXPECT_TRUE(nav.FindNearestPoint(p, trigger->m_Radius)) << r->GetObject().Path() << " cannot be reached";
  }
  // Water is no ground: beside the unbuilt bridge east of the centre island lies the channel.
  ASSERT_EQ(Named("EastBridge").size(), 1u);
  const glm::vec3 bridge = Named("EastBridge")[0]->GetTransform().Position();
  EXPECT_FALSE(nav.FindNearestPoint(bridge + glm::vec3(0, 0, 2.6f), 0.3f));
  EXPECT_FALSE(nav.FindNearestPoint(bridge, 0.3f)) << "the bridge is walkable before it is built";
}

}  // namespace
}  // namespace game
