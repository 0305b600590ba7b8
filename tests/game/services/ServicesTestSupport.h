#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/device/ManualClock.h"
#include "tests/support/TestFolder.h"

namespace game::services::testing_support {

// A world stepped by hand, a device with a manual clock and a fresh data folder, installed for the
// test; and a log of notifications with the frame each arrived on.
class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest()
      : folder("services"),
        dir(folder.Path()),
        clock(std::make_shared<eng::device::ManualClock>(*eng::device::DateTime::FromUtc(2026, 5, 4, 10))),
        device(eng::device::DeviceOptions{.dataDir = dir, .clock = clock}),
        scope(device) {}

  void Frame() { world.Frame(1.0f / 60); }
  std::uint64_t FrameNumber() const { return world.GetTime().FrameCount(); }
  // Records "name@frame".
  std::function<void()> Note(const std::string& name) {
    return [this, name] { heard.push_back(name + "@" + std::to_string(FrameNumber())); };
  }

  ::testing_support::TestFolder folder;  // first: removed last, after the world and the device
  std::filesystem::path dir;
  std::shared_ptr<eng::device::ManualClock> clock;
  eng::device::Device device;
  eng::device::Device::Scope scope;
  eng::World world;
  std::vector<std::string> heard;
};

}  // namespace game::services::testing_support
