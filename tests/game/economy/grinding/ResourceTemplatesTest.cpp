// The shipped resource templates: each one is a working resource of its kind, reachable by the
// player's grind trigger, dead and grey until revived, stage after stage down to its depleted look.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/nav/NavBlocker.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/world/revive/Revivable.h"
#include "tests/game/economy/grinding/ShippedResourceSupport.h"

namespace game {
namespace {

using Shipped = testing_support::ShippedResource;
using ResourceTemplatesTest = testing_support::ShippedResourceTest;
// The same list the screen test uses, so a resource added there is checked here as well.
const auto& kResources = testing_support::kShippedResources;

// Reads how much colour the model shows: the tests below expect 0 for grey and 1 for full colour.
// The object must carry a MeshRenderer itself, as the result is not checked for null.
float Cutoff(eng::Object& model) { return model.GetComponent<eng::MeshRenderer>()->OwnMaterial().GetFloat("_ColorCutoff"); }

// Takes the resources one after another through a whole life in a single world: dead, revived,
// first stage felled, depleted. Each is removed before the next one is made.
TEST_F(ResourceTemplatesTest, EachResourceIsHarvestedStageByStage) {
  for (const Shipped& s : kResources) {
    SCOPED_TRACE(s.id);
    GrindCurrency& r = Instantiate(s, {0, 0, 0});
    ASSERT_NE(r.GetCurrencyData(), nullptr);
    EXPECT_EQ(r.GetCurrencyData()->m_SaveKey, s.kind);
    // An assertion that stops the test, because steps 0 to 2 are indexed below.
    ASSERT_EQ(r.m_Steps.size(), 3u) << "full, half, depleted";
    ASSERT_TRUE(r.m_Trigger);
    EXPECT_EQ(r.m_Trigger->GetObject().Layer(), eng::Layers::ByName("Grindable"));
    EXPECT_EQ(r.m_Trigger->GetObject().GetComponentInParent<IGrindable>(), &r) << "what the astronaut's grind trigger finds";

    eng::Object& fullModel = *r.m_Steps[0].m_Model;
    EXPECT_FLOAT_EQ(Cutoff(fullModel), 0) << "grey while dead";
    EXPECT_FALSE(r.CanBeGrinded());
    r.m_Revivable->Init(true);
    EXPECT_FLOAT_EQ(Cutoff(fullModel), 1) << "in its colours at once when revived at load";
    ASSERT_TRUE(r.CanBeGrinded());

    // A baseline, so that only units thrown out by the following blows are counted.
    const std::size_t before = world.FindAll<Currency>(false).size();
    int blows = 0;
    // The limit of 50 ends the loop if the stage never falls; the comparison of blows after it
    // then reports the failure.
    while (r.GetStepIndex() == 0 && blows < 50) {
      // Power 1 makes the number of blows equal the stage's hit count, and a minimum reward of 0
      // leaves the stage's own reward to be checked.
      r.GrindHit({}, 1, 0, true);
      ++blows;
    }
    EXPECT_EQ(blows, r.m_Steps[0].m_HitCount);
    EXPECT_EQ(world.FindAll<Currency>(false).size() - before, static_cast<std::size_t>(r.m_Steps[0].m_Reward));
    for (Currency* unit : world.FindAll<Currency>(false)) EXPECT_EQ(unit->m_CurrencyData, r.GetCurrencyData());
    EXPECT_FALSE(r.m_Steps[0].m_Container->ActiveSelf());
    EXPECT_TRUE(r.m_Steps[1].m_Container->ActiveSelf());
    EXPECT_FLOAT_EQ(Cutoff(*r.m_Steps[1].m_Model), 1) << "the next stage shows alive";
    while (r.CanBeGrinded()) r.GrindHit({}, 1, 0, true);
    EXPECT_TRUE(r.m_Steps[2].m_Container->ActiveSelf());
    // A depleted resource must stop blocking the navigation mesh.
    EXPECT_FALSE(r.m_Blocker->Enabled());
    // The next resource stands on the same spot, and the check that each unit in the world is of
    // the current kind would fail on leftovers.
    world.Destroy(r.GetObject());
    for (Currency* unit : world.FindAll<Currency>(false)) world.Destroy(unit->GetObject());
  }
}

}  // namespace
}  // namespace game
