#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"

namespace game::testing_support {

// A picture of a world drawn off screen: the platform's status (Platform::kNoContext when this
// machine cannot open a GL context, so the caller skips) and the picture read back.
struct OffscreenShot {
  int status = 0;
  std::optional<eng::Image> image;
  bool NoContext() const { return status == eng::Platform::kNoContext; }
};

// Runs `_World` off screen at 540 x 960 for `_Frames` frames and writes the last one to
// build/screenshots/<_Name>.png, kept for people to look at.
inline OffscreenShot ShootOffscreen(eng::World& _World, const std::string& _Name, int _Frames) {
  const auto dir = std::filesystem::path(OUTPOST_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  eng::OffscreenOptions options;
  options.frames = _Frames;
  options.screenshotFile = (dir / (_Name + ".png")).string();
  eng::Platform platform;
  OffscreenShot shot;
  shot.status = platform.RunOffscreen(_World, options);
  if (shot.status == 0) shot.image = eng::Image::LoadFile(options.screenshotFile);
  return shot;
}

}  // namespace game::testing_support
