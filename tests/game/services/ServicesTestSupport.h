#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/device/ManualClock.h"

namespace game::services::testing_support {

// A world stepped by hand, a device with a manual clock and a fresh data folder, installed for the
// test; and a log of notifications with the frame each arrived on.
class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest()
      : dir(FreshDir()),
        clock(std::make_shared<eng::device::ManualClock>(*eng::device::DateTime::FromUtc(2026, 5, 4, 10))),
        device(eng::device::DeviceOptions{.dataDir = dir, .clock = clock}),
        scope(device) {}

  static std::filesystem::path FreshDir() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto d = std::filesystem::path(::testing::TempDir()) / ("services_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
  }
  void Frame() { world.Frame(1.0f / 60); }
  std::uint64_t FrameNumber() const { return world.GetTime().FrameCount(); }
  // Records "name@frame".
  std::function<void()> Note(const std::string& name) {
    return [this, name] { heard.push_back(name + "@" + std::to_string(FrameNumber())); };
  }

  std::filesystem::path dir;
  std::shared_ptr<eng::device::ManualClock> clock;
  eng::device::Device device;
  eng::device::Device::Scope scope;
  eng::World world;
  std::vector<std::string> heard;
};

}  // namespace game::services::testing_support
