/*
 * Tests that a metal unit makes a fog-clearing zone from its template, places it under the level
 * at ground height, and takes it away when the unit is destroyed. The zone template is built from
 * inline JSON and holds a recording component, so the tests can read back what Init was given. The
 * fixture creates the level first, because each unit is made as its child.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Fields.h"
#include "game/world/bubbles/IFogClearZone.h"
#include "game/economy/currency/Currency_Metal.h"
#include "game/world/level/Level.h"
#include "tests/game/economy/currency/CurrencyTestSupport.h"

namespace game {

// Stands in for the fog-clearing disc: remembers how it was initialised.
class CurrencyTestFogZone : public eng::Component, public IFogClearZone {
 public:
  static void BindFields(eng::Fields<CurrencyTestFogZone>&) {}
  void Init(const glm::vec3& _Center, float _Radius, float _Thickness) override {
    center = _Center;
    radius = _Radius;
    thickness = _Thickness;
    ++inits;
  }
  // Differs from the centre the test expects, so an Init that never came cannot pass for a correct
  // one.
  glm::vec3 center{-1};
  float radius = 0, thickness = 0;
  int inits = 0;
};
ENG_COMPONENT(CurrencyTestFogZone);

namespace {

class CurrencyMetalTest : public testing_support::CurrencyTest {
 protected:
  CurrencyMetalTest() {
    eng::DataErrors errors;
    // The disc sits on a child object, so the unit has to look below the zone's root to initialise
    // it.
    m_Zone = library.AddTemplate("currency_test_fog_zone",
                                 R"({"name": "FogZone", "children": [{"name": "Disc", "components": [{"type": "CurrencyTestFogZone"}]}]})",
                                 errors);
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    library.Install(world);
    Open();
    m_Level = &world.CreateObject("Level").AddComponent<Level>();
  }

  Currency_Metal& MakeMetal(const eng::Template* zone, glm::vec3 at) {
    // The batch ends on return, once position, template, radius and thickness are set; the first
    // test then finds the zone built from these values without running a frame.
    eng::World::CreationBatch batch(world);
    Currency_Metal& metal = MakeUnit<Currency_Metal>("Metal_1", &m_Level->GetObject());
    metal.GetTransform().SetPosition(at);
    metal.m_FogClearZoneTemplate = zone;
    metal.m_FogClearZoneRadius = 6;
    metal.m_FogClearZoneThickness = 1.5f;
    return metal;
  }

  eng::DataLibrary library;
  const eng::Template* m_Zone = nullptr;
  Level* m_Level = nullptr;
};

TEST_F(CurrencyMetalTest, ClearsTheFogAroundItUntilItIsGone) {
  Currency_Metal& metal = MakeMetal(m_Zone, {4, 2.5f, -3});
  // The reference turns false once the object is gone, which the last check relies on.
  eng::Ref<eng::Object> zone = metal.m_FogClearZone;
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->Parent(), &m_Level->GetObject());
  // The unit's height of 2.5 is dropped to 0, while x and z are kept.
  EXPECT_EQ(zone->GetTransform().Position(), glm::vec3(4, 0, -3));  // on the ground
  auto* disc = zone->GetComponentInChildren<CurrencyTestFogZone>();
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(disc->inits, 1);
  EXPECT_EQ(disc->center, glm::vec3(4, 0, -3));
  EXPECT_EQ(disc->radius, 6);
  EXPECT_EQ(disc->thickness, 1.5f);

  metal.Destroy();
  Frame();
  EXPECT_FALSE(zone);
}

TEST_F(CurrencyMetalTest, WithoutAZoneTemplateCreatesAndDestroysNothingElse) {
  Frame();
  const std::size_t before = world.ObjectCount();
  Currency_Metal& metal = MakeMetal(nullptr, {1, 0, 1});
  // A zone created in spite of the null template would push the count past three.
  EXPECT_EQ(world.ObjectCount(), before + 3);  // the unit, its model and its base
  EXPECT_FALSE(metal.m_FogClearZone);
  EXPECT_EQ(metal.m_Level.Get(), m_Level);
  metal.Destroy();
  Frame();
  EXPECT_EQ(world.ObjectCount(), before);
  EXPECT_EQ(m_Level->GetObject().ChildCount(), 0u);
}

}  // namespace
}  // namespace game
