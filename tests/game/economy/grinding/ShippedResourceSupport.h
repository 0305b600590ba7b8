/*
 * Gives tests one shared list of resource templates and a fixture that can place them. The fixture
 * loads and installs the data and opens a save before a test body runs, and Instantiate then turns
 * a list entry into a live resource.
 */
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game::testing_support {

// The resource templates the game ships, with the kind each one gives.
struct ShippedResource {
  const char* id;
  const char* kind;
};
// Order matters to the screen test, which places resources by their index.
inline const std::vector<ShippedResource> kShippedResources = {{"res_tree", "Wood"},
                                                               {"res_rock_metal", "Metal"},
                                                               {"res_rock_gold", "Gold"},
                                                               {"res_rock_diamond", "Diamond"},
                                                               {"res_fishing_spot", "Fish"}};

// A scene with a save store and the shipped data installed.
class ShippedResourceTest : public SaveTest {
 protected:
  ShippedResourceTest() {
    EXPECT_TRUE(data.Load(std::string(OUTPOST_SOURCE_DIR) + "/data"));
    data.Install(world);
    Open();
  }
  // Throws instead of asserting, because a function that returns a reference cannot use the ASSERT
  // macros. The one exception covers an unknown template, a failed creation and a missing
  // component.
  GrindCurrency& Instantiate(const ShippedResource& s, const glm::vec3& at) {
    const eng::Template* t = data.FindTemplate(s.id);
    eng::Object* o = t ? world.Instantiate(*t, at, glm::quat(1, 0, 0, 0)) : nullptr;
    GrindCurrency* r = o ? o->GetComponent<GrindCurrency>() : nullptr;
    if (!r) throw std::runtime_error(std::string(s.id) + " is missing or has no GrindCurrency");
    return *r;
  }
  eng::DataLibrary data;
};

}  // namespace game::testing_support
