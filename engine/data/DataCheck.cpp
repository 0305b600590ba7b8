/*
 * Gathers one error list from the library's own load errors, trial builds of its templates and
 * scenes, then the registered checks. Each template and scene gets a fresh world, so objects left
 * by one cannot affect the next.
 */
#include "engine/data/DataCheck.h"

#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/JsonScene.h"
#include "engine/data/Template.h"

namespace eng {

namespace {

struct NamedCheck {
  std::string name;
  DataCheck::WholeCheck check;
};

// Function-local so that the list already exists when a static initialiser in another source file
// registers a check.
std::vector<NamedCheck>& Checks() {
  static std::vector<NamedCheck> checks;
  return checks;
}

void CheckTemplates(const DataLibrary& library, DataErrors& errors) {
  for (const Template* t : library.Templates()) {
    World world;
    library.Install(world);
    t->Check(world, errors);
  }
}

void CheckScenes(const DataLibrary& library, DataErrors& errors) {
  for (const std::string& name : library.SceneNames()) {
    World world;
    library.Install(world);
    auto scene = library.MakeScene(name);
    scene->SetLogErrors(false);
    // Check runs only after a successful Prepare; either way the scene's errors are appended
    // below.
    if (scene->Prepare([](float) {})) scene->Check(world);
    errors.Append(scene->Errors());
  }
}

}  // namespace

void DataCheck::Add(std::string name, WholeCheck check) { Checks().push_back({std::move(name), std::move(check)}); }

DataErrors DataCheck::Run(const DataLibrary& library) {
  DataErrors errors = library.Errors();
  CheckTemplates(library, errors);
  CheckScenes(library, errors);
  for (const NamedCheck& c : Checks()) c.check(library, errors);
  return errors;
}

}  // namespace eng
