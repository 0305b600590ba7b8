/*
 * Builds fog-clearing zones from the game's data template and checks what Init writes to the disc
 * that cuts the hole. The fixture loads the library, installs it in the world and looks up the
 * template, which each test asserts before making zones from it. Init then passes centre, radius
 * and thickness to the disc's own material and sizes the disc to match. A zone that has lost its
 * renderer must log a warning and keep its scale.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/bubbles/FogClearZone.h"
#include "game/world/bubbles/IFogClearZone.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

// The shipped fog-clearing zone, built from the game's data the way metal units build it.
class FogClearZoneTest : public testing_support::GameTest {
 protected:
  FogClearZoneTest() {
    EXPECT_TRUE(library.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << library.Errors().ToString();
    library.Install(world);
    m_Template = library.FindTemplate("bubble_fog_clear_zone");
  }

  // Needs m_Template to be non-null, so the tests assert it before their first call.
  FogClearZone& MakeZone() {
    eng::Object* object = world.Instantiate(*m_Template);
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<FogClearZone>();
  }

  eng::DataLibrary library;
  const eng::Template* m_Template = nullptr;
};

TEST_F(FogClearZoneTest, InitCutsItsOwnHoleOfTheGivenSizeInTheFog) {
  ASSERT_NE(m_Template, nullptr);
  struct Case {
    glm::vec3 center;
    float radius, thickness;
  };
  // The last case is a hole of no size: its disc must end up at scale (0, 1, 0) without a warning.
  const Case cases[] = {{{4, 0, -3}, 6, 1.5f}, {{-12, 0, 20}, 2.5f, 0.5f}, {{0, 0, 0}, 0, 0}};
  eng::LogCapture captured;
  std::vector<FogClearZone*> zones;
  for (const Case& c : cases) {
    FogClearZone& zone = MakeZone();
    IFogClearZone& asInterface = zone;  // how its owners reach it
    asInterface.Init(c.center, c.radius, c.thickness);
    zones.push_back(&zone);
  }
  // Checked after all the zones are initialised: if two shared a material, the earlier one would
  // now show the later one's values.
  for (std::size_t i = 0; i < zones.size(); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    eng::MeshRenderer& renderer = *zones[i]->m_Renderer;
    ASSERT_TRUE(renderer.HasOwnMaterial(0)) << "zones never share their hole";
    eng::Material& material = renderer.OwnMaterial();
    EXPECT_EQ(material.GetVector("_Center"), glm::vec4(c.center, 0));
    EXPECT_EQ(material.GetFloat("_Radius"), c.radius);
    EXPECT_EQ(material.GetFloat("_Thickness"), c.thickness);
    // The scale is the diameter, so radius 2.5 gives 5 in x and z while the height stays 1.
    EXPECT_EQ(renderer.GetTransform().LocalScale(), glm::vec3(2 * c.radius, 1, 2 * c.radius));
    EXPECT_EQ(zones[i]->GetObject().Layer(), eng::Layers::ByName("Circle")) << "drawn into the fog mask";
  }
  EXPECT_EQ(captured.Count(eng::LogLevel::Warning), 0) << "the disc's shader takes every parameter";
}

TEST_F(FogClearZoneTest, WithoutItsDiscItSaysSoAndChangesNothing) {
  ASSERT_NE(m_Template, nullptr);
  FogClearZone& zone = MakeZone();
  // Clears the reference that Init needs; the zone object itself stays alive.
  zone.m_Renderer.Reset();
  eng::LogCapture captured;
  zone.Init({1, 0, 1}, 5, 1);
  EXPECT_TRUE(captured.Contains("FogClearZone FogClearZone: no disc renderer", eng::LogLevel::Warning));
  EXPECT_EQ(zone.GetTransform().LocalScale(), glm::vec3(1));
}

}  // namespace
}  // namespace game
