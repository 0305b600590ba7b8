// The pieces of the map of planets: a planet's look set at once or lit over time, its props, the
// label text, the link's alpha, and the small spaceship's flight and landing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label.h"
#include "game/map/MetaPlanet.h"
#include "game/map/MetaPlanetInfos.h"
#include "game/map/MetaPlanetLink.h"
#include "game/map/MetaSpaceShip.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

// Builds the real map components by hand, without a scene or templates, and reads their effect
// back from materials, transforms and active flags.
class MetaPiecesTest : public testing_support::GameTest {
 protected:
  // Makes a planet with a rendered body and the given number of props. The batch lives until the
  // function returns, so the hierarchy, the references and the durations are all in place when it
  // closes. Callers run a frame before using the planet.
  MetaPlanet& MakePlanet(int props) {
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject("Planet");
    eng::Object& body = world.CreateObject("Body", &root);
    auto& renderer = body.AddComponent<eng::MeshRenderer>();
    auto& planet = root.AddComponent<MetaPlanet>();
    planet.m_PlanetRenderer.Reset(&renderer);
    planet.m_InactiveColor = glm::vec4(0.5f, 0.5f, 0.5f, 1);
    planet.m_ActiveColor = glm::vec4(1, 0.8f, 0.6f, 1);
    planet.m_ActivationDuration = 1;
    planet.m_PropActivationDuration = 0.25f;
    // With one prop the only prop is also the last, so it has no inactive side; with three, the
    // first two have both. The unused "Off" object still exists under the root but is not
    // referenced.
    for (int i = 0; i < props; ++i) {
      MetaPlanet::MetaProp prop;
      prop.m_InactiveProp.Reset(&world.CreateObject("Off" + std::to_string(i), &root));
      // The last prop has no inactive side.
      if (i == props - 1) prop.m_InactiveProp.Reset();
      prop.m_ActiveProp.Reset(&world.CreateObject("On" + std::to_string(i), &root));
      planet.m_Props.push_back(prop);
    }
    return planet;
  }
  // Gives the body's own material, where the planet writes its colour and texture blend, so that
  // tests read what is drawn and not the component's fields.
  static eng::Material& Look(MetaPlanet& p) { return p.m_PlanetRenderer->OwnMaterial(); }
};

TEST_F(MetaPiecesTest, APlanetSetAtOnceShowsItsStateWhateverItsProps) {
  for (int props : {0, 1, 3}) {
    for (bool active : {false, true}) {
      SCOPED_TRACE(std::to_string(props) + " props, active " + std::to_string(active));
      MetaPlanet& planet = MakePlanet(props);
      Frame();
      // Lighting the planet first means that the inactive case has to undo a lit look. Without
      // this call it could pass merely because a new planet starts dark.
      planet.SetActive(true, true);
      planet.SetActive(active, true);
      EXPECT_EQ(Look(planet).GetFloat("_TexLerp"), active ? 1.f : 0.f);
      EXPECT_EQ(Look(planet).Color(), active ? planet.m_ActiveColor : planet.m_InactiveColor);
      EXPECT_NE(Look(planet).GetTexture("_InactiveTex"), nullptr);
      EXPECT_NE(Look(planet).GetTexture("_ActiveTex"), nullptr);
      for (const MetaPlanet::MetaProp& prop : planet.m_Props) {
        if (prop.m_InactiveProp) {
          EXPECT_EQ(prop.m_InactiveProp->ActiveSelf(), !active);
        }
        EXPECT_EQ(prop.m_ActiveProp->ActiveSelf(), active);
      }
      world.Destroy(planet.GetObject());
      Frame();
    }
  }
}

TEST_F(MetaPiecesTest, ALightUpBlendsToTheActiveLookAndSwapsEveryProp) {
  for (int props : {0, 2}) {
    SCOPED_TRACE(std::to_string(props) + " props");
    MetaPlanet& planet = MakePlanet(props);
    Frame();
    planet.SetActive(false, true);
    planet.SetActive(true, false);
    // Half a second of the 1 s activation. The wide bounds of 0.3 to 0.7 prove that the blend is
    // under way without fixing its easing or the frame it starts on.
    Frames(30);
    const float half = Look(planet).GetFloat("_TexLerp");
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    // Brings the total to 90 frames, 1.5 s, past the 1 s activation. The blend must then be
    // exactly 1, not merely close to it.
    Frames(60);
    EXPECT_EQ(Look(planet).GetFloat("_TexLerp"), 1.f);
    EXPECT_EQ(Look(planet).Color(), planet.m_ActiveColor);
    for (const MetaPlanet::MetaProp& prop : planet.m_Props) {
      if (prop.m_InactiveProp) {
        EXPECT_FALSE(prop.m_InactiveProp->ActiveSelf());
      }
      EXPECT_TRUE(prop.m_ActiveProp->ActiveSelf());
    }
    world.Destroy(planet.GetObject());
    Frame();
  }
}

// Zero is a legal duration for both the planet and its props: the look must still arrive at
// exactly the active values, where a plain division of elapsed time by duration would have no
// valid result.
TEST_F(MetaPiecesTest, AZeroActivationTimeLightsThePlanetOnTheNextFrame) {
  MetaPlanet& planet = MakePlanet(2);
  planet.m_ActivationDuration = 0;
  planet.m_PropActivationDuration = 0;
  Frame();
  planet.SetActive(true, false);
  Frames(3);
  EXPECT_EQ(Look(planet).GetFloat("_TexLerp"), 1.f);
  EXPECT_EQ(Look(planet).Color(), planet.m_ActiveColor);
}

TEST_F(MetaPiecesTest, TheLabelReadsNumberDotName) {
  eng::Object& root = world.CreateObject("Infos");
  auto& label = world.CreateObject("Text", &root).AddComponent<eng::ui::Label>();
  auto& infos = root.AddComponent<MetaPlanetInfos>();
  infos.m_PlanetNameText.Reset(&label);
  // Number and name are joined by a dot with no space, and the number is printed as given, without
  // any shift.
  infos.SetName(12, "Ember");
  EXPECT_EQ(label.GetText(), "12.Ember");
}

TEST_F(MetaPiecesTest, ALinkIsBrightUpToThePlanetFlownToAndFaintBeyond) {
  for (bool active : {true, false}) {
    // A new batch is opened on each pass and is still open when Init and the checks run, so the
    // alpha and the effect's flag have to be set by Init itself and cannot wait for a later frame.
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject("Link");
    auto& renderer = root.AddComponent<eng::MeshRenderer>();
    eng::Object& effect = world.CreateObject("Effect", &root);
    auto& link = root.AddComponent<MetaPlanetLink>();
    link.m_LinkMeshRenderer.Reset(&renderer);
    link.m_LinkEffect.Reset(&effect);
    link.Init({0, 0, 0}, {5, 0, 13}, active);
    EXPECT_FLOAT_EQ(renderer.OwnMaterial().Color().w, active ? 1.f : MetaPlanetLink::c_InactiveAlpha);
    EXPECT_EQ(effect.ActiveSelf(), active);
  }
}

TEST_F(MetaPiecesTest, TheFlightEndsOnTheTargetWhichThenPulses) {
  MetaPlanet& target = MakePlanet(0);
  target.m_PulseDuration = 0.5f;
  target.m_PulseScaleFactor = 1.5f;
  eng::Object& shipObject = world.CreateObject("MapShip");
  // A starting scale other than 1 shows that the flight scales relative to it: the landing value
  // of 0.02 is one hundredth of 2.
  shipObject.GetTransform().SetLocalScale(glm::vec3(2));
  auto& ship = shipObject.AddComponent<MetaSpaceShip>();
  ship.m_Duration = 1;
  ship.m_ScaleCurve = *eng::Curve::Preset("arc");
  Frame();
  int ended = 0;
  glm::vec3 endedAt(0);
  // The ship destroys itself after landing, so the code that runs at or after that moment goes
  // through this reference, which turns invalid, and not through shipObject. The callback can
  // still read the transform, which shows that it runs before the destruction.
  eng::Ref<eng::Object> shipRef(&shipObject);
  ship.Play(&target, {0, 0, 0}, {4, 0, 10}, {0, 0, 1}, {1, 0, 0}, [&] {
    ++ended;
    endedAt = shipRef->GetTransform().Position();
    EXPECT_NEAR(shipRef->GetTransform().LocalScale().x, 0.02f, 1e-5f) << "the ship lands tiny";
  });
  // Frame 30 is halfway through the 1 s flight, and the 40 frames after it reach frame 70, just
  // past the landing.
  Frames(30);
  EXPECT_EQ(ended, 0);
  EXPECT_GT(shipObject.GetTransform().LocalScale().x, 1.f) << "it grows in flight";
  Frames(40);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(endedAt, glm::vec3(4, 0, 10));
  EXPECT_FALSE(shipRef.Valid()) << "the ship goes once landed";
  // The landing comes near frame 60, so at frame 85 the planet is about 0.4 s into its 0.5 s pulse
  // and must still be visibly larger than its rest scale of 1.
  Frames(15);
  EXPECT_GT(target.GetObject().GetTransform().LocalScale().x, 1.05f) << "the planet pulses";
}

}  // namespace
}  // namespace game
