// The frame limiter's waits for a target frame rate.
#include <gtest/gtest.h>

#include "engine/platform/FrameLimiter.h"

namespace {

struct WaitCase {
  double frameStart, now;
  int fps;
  double wait;
};
class FrameLimiterWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(FrameLimiterWaits, WaitsOnlyForWhatIsLeftOfTheFrame) {
  const WaitCase& c = GetParam();
  EXPECT_NEAR(eng::FrameLimiter::WaitSeconds(c.frameStart, c.now, c.fps), c.wait, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameLimiterWaits,
                         ::testing::Values(WaitCase{10.0, 10.0, 60, 1.0 / 60}, WaitCase{10.0, 10.01, 50, 0.01},
                                           WaitCase{10.0, 10.5, 60, 0.0},  // a late frame: no wait, no catch-up
                                           WaitCase{10.0, 10.0, 0, 0.0}, WaitCase{10.0, 10.0, -1, 0.0}));

}  // namespace
