// The area inside our arc outline agrees with a polygon clipper's union of the same circles.
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "tests/game/world/bubbles/CircleLayouts.h"
#include "tests/game/world/bubbles/CircleTestSupport.h"

namespace game {
namespace {

using testing_support::CirclePlace;

class CircleOutlineArea : public testing_support::CircleTest {};

TEST_F(CircleOutlineArea, EnclosedAreaAgreesWithAPolygonUnion) {
  struct Case {
    std::string name;
    std::vector<CirclePlace> circles;
  };
  std::vector<Case> cases = {
      {"one circle", {{0, 0, 5}}},
      {"two crossing", {{0, 0, 5}, {6, 0, 4}}},
      {"one inside another", {{0, 0, 8}, {2, 1, 3}}},
      {"a covered crossing", {{-4, 0, 5}, {4, 0, 5}, {0, 0.5f, 2.6f}}},
      // Six circles in a ring leave a hole in the middle.
      {"a ring around a hole", {}},
      {"apart", {{0, 0, 3}, {20, 0, 4}}},
  };
  // Neighbouring centres are 10 apart and two radii make 11, so the ring closes. Each circle
  // reaches inward to 10 - 5.5 = 4.5 from the middle, which leaves the hole. Index 4 must stay the
  // ring's row.
  for (int k = 0; k < 6; ++k) {
    const float a = static_cast<float>(k) * 3.14159265f / 3;
    cases[4].circles.push_back({10 * std::cos(a), 10 * std::sin(a), 5.5f});
  }
  for (int n : {8, 32, 128}) cases.push_back({"scattered " + std::to_string(n), testing_support::ScatteredCircles(n)});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The manager is shared by the cases, so the previous circles have to go before new ones are
    // added.
    manager->Clear();
    for (const CirclePlace& s : c.circles) AddCircle({s.x, s.z, s.r});
    eng::LogCapture log;
    manager->RefreshCycle();
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    const double ours = testing_support::OutlineArea(manager->GetArcGroups());
    const double reference = testing_support::ClipperUnionArea(c.circles);
    // Comparing the ratio gives small and large layouts the same 0.5 percent tolerance. The
    // reference's inscribed 256-gons lose only about 0.01 percent of a circle's area.
    EXPECT_NEAR(ours / reference, 1.0, 0.005) << "ours " << ours << ", clipper " << reference;
  }
}

}  // namespace
}  // namespace game
