// outpost-check [DIR]: loads every record, template and scene of a data folder the way the game
// does, building each template and scene in a scratch world (every object, field and reference,
// then discarded before any component hook runs, since a template alone lacks the game around it),
// and prints every problem as "FILE: JSON-POINTER: message". Exits 0 when the data is clean, 1 when
// it is not, 2 on bad usage.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/common/ContentLocator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/JsonScene.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "game/framework/LevelData.h"
#include "game/world/level/LevelCheck.h"

namespace {

std::string Plural(std::size_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

void CheckTemplates(const eng::DataLibrary& library, eng::DataErrors& errors) {
  for (const eng::Template* t : library.Templates()) {
    eng::World world;
    library.Install(world);
    t->Check(world, errors);
  }
}

void CheckScenes(const eng::DataLibrary& library, eng::DataErrors& errors) {
  for (const std::string& name : library.SceneNames()) {
    eng::World world;
    library.Install(world);
    auto scene = library.MakeScene(name);
    scene->SetLogErrors(false);
    if (scene->Prepare([](float) {})) scene->Check(world);
    errors.Append(scene->Errors());
  }
}

// Every planet's level, built in a scratch world, checked as a whole (save names, references, needs
// the planet can pay). Its hooks run there without the game around them, so their log lines are
// held back.
void CheckLevels(const eng::DataLibrary& library, eng::DataErrors& errors) {
  for (const game::LevelData* data : library.LoadAll<game::LevelData>("Levels")) {
    if (!data->m_MetaPlanetTemplate)
      errors.Add("data/records/Levels/" + data->Id() + ".json", "/m_MetaPlanetTemplate", "the planet has no look on the map of planets");
    const eng::Template* level = data->m_LevelTemplate;
    if (!level) continue;
    eng::World world;
    library.Install(world);
    eng::DataErrors buildErrors;
    eng::LogCapture quiet;
    if (eng::Object* root = level->Build(world, nullptr, buildErrors)) game::LevelCheck::Check(*root, level->File(), errors);
    world.Shutdown();
  }
}

const char* KindName(eng::TypeInfo::Kind kind) {
  switch (kind) {
    case eng::TypeInfo::Kind::Component: return "component";
    case eng::TypeInfo::Kind::Record: return "record";
    case eng::TypeInfo::Kind::Struct: return "struct";
  }
  return "?";
}

// One line per field, for designers and for scripts that need a type with a field of some kind.
void ListTypes() {
  for (const eng::TypeInfo* type : eng::TypeRegistry::Get().All()) {
    if (type->FieldList().empty()) std::printf("%s %s\n", KindName(type->GetKind()), type->Name().c_str());
    for (auto& field : type->FieldList())
      std::printf("%s %s %s %s\n", KindName(type->GetKind()), type->Name().c_str(), field->Name().c_str(), field->TypeName().c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Checks the designer data: every record, template and scene, with every problem reported."};
  std::string dir;
  bool listTypes = false;
  app.add_option("DIR", dir, "the data folder (default: the one the game uses: installed, else the source tree's data/)");
  app.add_flag("--types", listTypes, "list every registered type and its fields (KIND TYPE FIELD VALUE-TYPE) and exit");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    std::fputs(app.help().c_str(), stderr);
    return 2;
  }
  if (listTypes) {
    ListTypes();
    return 0;
  }
  std::error_code ec;
  if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "outpost-check: '%s' is not a folder\n%s", dir.c_str(), app.help().c_str());
    return 2;
  }
  // The game refuses a folder without data, so the checker does too.
  const outpost::ContentLocator::Result content = outpost::ContentLocator::Find(dir);
  if (content.dir.empty()) {
    std::fprintf(stderr, "outpost-check: %s\n", content.error.c_str());
    return 1;
  }
  dir = content.dir.string();

  // Only the checker's own report on stdout; the engine's warnings still reach stderr.
  eng::Log::SetConsoleLevel(eng::LogLevel::Warning);
  eng::DataLibrary library;
  library.Load(dir);
  eng::DataErrors errors = library.Errors();
  CheckTemplates(library, errors);
  CheckScenes(library, errors);
  CheckLevels(library, errors);

  for (auto& e : errors.List()) std::printf("%s\n", e.ToString().c_str());
  std::printf("outpost-check: %s, %s, %s: %s\n", Plural(library.RecordCount(), "record").c_str(),
              Plural(library.Templates().size(), "template").c_str(), Plural(library.SceneNames().size(), "scene").c_str(),
              errors.Empty() ? "OK" : Plural(errors.Count(), "error").c_str());
  return errors.Empty() ? 0 : 1;
}
