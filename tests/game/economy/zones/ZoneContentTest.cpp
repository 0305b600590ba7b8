/*
 * Builds the zone templates from the game's own data and checks that their parts are present and
 * connected. The fixture loads the data, installs it in the world and opens the game, and Place
 * then creates a template by its id. FoundOnLayer follows the route from a trigger volume to the
 * component that answers for it. Because the expected counts come from the data, editing a
 * template can make these tests fail without any change to the code.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "engine/physics/TriggerVolume.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/WorldCurrencyUI.h"
#include "game/economy/needs/DisplayNeedCompletion.h"
#include "game/economy/needs/INeedCurrency.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/needs/WorldBuildingInfoBuble.h"
#include "game/economy/zones/CurrencySpot.h"
#include "game/economy/zones/CurrencyZone_Dropable.h"
#include "game/economy/zones/CurrencyZone_Pickable.h"
#include "game/economy/zones/ITrigger.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game {
namespace {

// The zone templates of the game's data, built as a level builds them.
class ZoneContentTest : public testing_support::SaveTest {
 protected:
  ZoneContentTest() {
    // Loading comes before installing, since the world is to receive the loaded library. The
    // library's own errors are printed if the load fails.
    EXPECT_TRUE(library.Load(std::string(OUTPOST_SOURCE_DIR) + "/data")) << library.Errors().ToString();
    library.Install(world);
    Open();
  }
  eng::Object& Place(const char* id, glm::vec3 position = {20, 0, 0}) {
    const eng::Template* t = library.FindTemplate(id);
    EXPECT_NE(t, nullptr) << id;
    // The quaternion takes w first, so this is no rotation.
    eng::Object* o = world.Instantiate(*t, position, glm::quat(1, 0, 0, 0));
    EXPECT_NE(o, nullptr) << id;
    return *o;
  }
  // What the astronaut finds when he walks into a volume of that object.
  template <class T>
  static T* FoundOnLayer(eng::Object& root, const char* layer) {
    // The component is searched from the volume's object upwards, so the volume may sit on a
    // child. The first volume on the layer decides, even when no matching component is found above
    // it.
    for (eng::TriggerVolume* volume : root.GetComponentsInChildren<eng::TriggerVolume>())
      if (volume->GetObject().Layer() == eng::Layers::ByName(layer)) return volume->GetObject().GetComponentInParent<T>();
    return nullptr;
  }
  eng::DataLibrary library;
};

TEST_F(ZoneContentTest, ZonesHaveTheirPlacesAPaymentVolumeAndALabel) {
  eng::Object& drop = Place("zone_drop");
  auto* input = drop.GetComponent<CurrencyZone_Dropable>();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->GetNbSpot(), 6);
  for (const auto& place : input->m_SpotTrs) EXPECT_TRUE(place);
  // Comparing with the zone itself shows that the payment volume leads to this component and not
  // to another payable one.
  EXPECT_EQ(FoundOnLayer<INeedCurrency>(drop, "NeedCurrency"), input);
  ASSERT_NE(input->GetCurrencyUI(), nullptr);
  EXPECT_TRUE(input->GetCurrencyUI()->HasCurrency("Wood"));

  eng::Object& pick = Place("zone_pick", {-20, 0, 0});
  auto* output = pick.GetComponent<CurrencyZone_Pickable>();
  ASSERT_NE(output, nullptr);
  output->FillSlot(6);
  // Six units leave no free place, so the output zone has no more than six.
  EXPECT_EQ(output->GetCapacity(), 0);
}

TEST_F(ZoneContentTest, ANeedComesWithItsPriceLabelAndItsRing) {
  eng::Object& structure = world.CreateObject("Bridge");
  eng::Object& need = Place("zone_need");
  // The need is put under its structure before the first frame runs, as it would be in a level.
  need.SetParent(&structure);
  auto* paying = need.GetComponent<NeedCurrency>();
  ASSERT_NE(paying, nullptr);
  EXPECT_EQ(FoundOnLayer<INeedCurrency>(need, "NeedCurrency"), paying);
  ASSERT_NE(paying->GetCurrencyUI(), nullptr);
  EXPECT_TRUE(paying->GetCurrencyUI()->HasCurrency("Wood"));
  // The need has two separate volumes, told apart by layer: one takes payments and the other
  // belongs to the ring.
  auto* ring = FoundOnLayer<ITrigger>(need, "Trigger");
  ASSERT_NE(ring, nullptr);
  Frame();
  // The need is enabled before the ring is entered. OnEnter is called directly, in place of an
  // astronaut walking into the volume, and the ring must then be in its far state.
  paying->SetEnabled(true);
  ring->OnEnter();
  EXPECT_EQ(dynamic_cast<DisplayNeedCompletion*>(ring)->GetState(), DisplayNeedCompletion::State::VISIBLE_FAR);

  eng::Object& bubble = Place("zone_info_bubble");
  EXPECT_NE(bubble.GetComponent<WorldBuildingInfoBuble>()->m_InfoText.Get(), nullptr);
}

TEST_F(ZoneContentTest, ASpotAndAPileLayTheirUnits) {
  eng::Object& spotObject = Place("zone_currency_spot", {40, 0, 0});
  auto* spot = spotObject.GetComponent<CurrencySpot>();
  ASSERT_NE(spot, nullptr);
  ASSERT_NE(spot->m_AsteroidTemplate, nullptr);
  // A single frame is enough for the first batch of four, because no bubble covers the spot.
  Frame();
  EXPECT_EQ(spot->GetState(), CurrencySpot::State::GENERATED);
  EXPECT_EQ(spot->GetCurrencies().size(), 4u);

  eng::Object& pile = Place("zone_unit_pile");
  EXPECT_EQ(pile.GetComponentsInChildren<Currency>().size(), 5u);
  // Each unit of the pile must be marked as savable, not just the first.
  for (Currency* unit : pile.GetComponentsInChildren<Currency>()) EXPECT_TRUE(unit->m_IsSavable);
}

}  // namespace
}  // namespace game
