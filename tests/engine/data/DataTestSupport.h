/*
 * Locates data fixtures under the source directory and builds scenes from text, handing back the
 * errors instead of logging them.
 */
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/JsonScene.h"

namespace datatest {

inline std::filesystem::path FixtureDir(std::string_view name) {
  return std::filesystem::path(OUTPOST_SOURCE_DIR) / "tests/engine/data/fixtures" / name;
}

// Builds a scene given as text into `world`; returns the problems.
inline eng::DataErrors BuildScene(eng::World& world, const eng::DataLibrary* library, std::string text,
                                  std::string file = "scenes/Test.json") {
  auto scene = eng::JsonScene::FromText(library, std::move(file), std::move(text));
  scene->SetLogErrors(false);
  // Build runs only after a successful Prepare, so a scene that fails to prepare is not built into
  // the world.
  if (scene->Prepare([](float) {})) scene->Build(world);
  return scene->Errors();
}

}  // namespace datatest
