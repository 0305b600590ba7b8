// outpost-icon [--content DIR] OUTDIR: renders the "Icon" scene of the designer data (the
// astronaut in front of the sky) off screen at four times each icon size, cuts it to a disc with a
// light rim, averages it down for smooth edges and writes OUTDIR/NxN/apps/oxygen-outpost.png, the
// layout of the desktop icon theme. Exits 0 when every size is written, 1 otherwise, 2 on bad usage.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/common/ContentLocator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/platform/GlContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "game/framework/SceneWorld.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSupersample = 4;
constexpr int kSizes[] = {16, 32, 48, 64, 128, 256, 512};
constexpr const char* kScene = "Icon";
constexpr const char* kIconName = "oxygen-outpost.png";

// Renders the scene into a square picture of `side` pixels; empty on failure (logged).
eng::Image RenderScene(const eng::DataLibrary& library, int side) {
  eng::GlContext::Options options;
  options.mode = eng::GlContext::Mode::Offscreen;
  options.width = options.height = side;
  std::string error;
  auto context = eng::GlContext::Create(options, error);
  if (!context) {
    eng::Log::Error("No offscreen rendering: " + error);
    return {};
  }
  eng::World world(1);
  world.SetPrepareLoadsInline(true);
  game::SceneWorld::Scope sceneWorld(world);
  library.Install(world);
  eng::RenderSettings::Of(world).SetScreenSize({side, side});
  auto& renderer = world.AddSystem<eng::RenderSystem>(world);
  renderer.Attach();
  renderer.SetOffscreenScreen({side, side});
  eng::Image picture;
  if (world.LoadScene(kScene)) {
    // A few frames: the scene loads at the end of the first, the pose settles after it.
    for (int frame = 0; frame < 4; ++frame) world.Frame(1.f / 60);
    picture = renderer.ReadScreen();
  } else {
    eng::Log::Error("The data has no scene '" + std::string(kScene) + "' to draw the icon from");
  }
  renderer.Detach();
  world.Shutdown();
  return picture;
}

// Cuts the picture to a disc with a light rim; outside it is transparent. Coverage is per pixel
// here; the averaging afterwards smooths the edges.
void CutDisc(eng::Image& image) {
  const float centre = static_cast<float>(image.width) / 2.f;
  const float radius = centre * 0.96f;
  const float rim = centre * 0.05f;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
      std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
      if (d > radius) {
        p[0] = p[1] = p[2] = p[3] = 0;
      } else if (d > radius - rim) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] * 0.15f + 255 * 0.85f);
      }
    }
  }
}

// Each output pixel is the mean of a factor x factor block, weighted by alpha so transparent
// pixels add no colour.
eng::Image Shrink(const eng::Image& image, int factor) {
  eng::Image out;
  out.width = image.width / factor;
  out.height = image.height / factor;
  out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y * factor + dy) * image.width + x * factor + dx) * 4];
          const float a = p[3] / 255.f;
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
          sum[3] += a;
        }
      std::uint8_t* q = &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4];
      for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>(sum[3] > 0 ? std::lround(sum[c] / sum[3]) : 0);
      q[3] = static_cast<std::uint8_t>(std::lround(255.f * sum[3] / static_cast<float>(factor * factor)));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Renders the application icon from the astronaut model, in every size of the icon theme."};
  std::string content;
  std::string outDir;
  app.add_option("--content", content, "the designer data folder (default: the one the game uses)");
  app.add_option("OUTDIR", outDir, "where the NxN/apps/ folders go")->required();
  CLI11_PARSE(app, argc, argv);

  const outpost::ContentLocator::Result found = outpost::ContentLocator::Find(content);
  if (found.dir.empty()) {
    std::fprintf(stderr, "outpost-icon: %s\n", found.error.c_str());
    return 1;
  }
  eng::Log::SetConsoleLevel(eng::LogLevel::Warning);
  eng::DataLibrary library;
  if (!library.Load(found.dir)) {
    std::fprintf(stderr, "%soutpost-icon: the designer data has errors\n", library.Errors().ToString().c_str());
    return 1;
  }
  int status = 0;
  for (int size : kSizes) {
    eng::Image picture = RenderScene(library, size * kSupersample);
    if (picture.Empty()) return 1;
    CutDisc(picture);
    const fs::path dir = fs::path(outDir) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!Shrink(picture, kSupersample).WritePng((dir / kIconName).string())) status = 1;
  }
  return status;
}
