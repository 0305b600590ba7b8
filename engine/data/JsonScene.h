#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Recipe.h"
#include "engine/data/DataError.h"
#include "engine/data/Json.h"

namespace eng {

class DataLibrary;

// A scene from data/scenes/<Name>.json: {"objects": [nodes]}. Prepare reads and parses the file
// (safe on a worker thread: it touches no world); Build creates the objects inside one creation
// batch, resolves references and only then lets the world run the creation hooks. A scene with
// errors leaves nothing behind.
class JsonScene final : public SceneRecipe {
 public:
  JsonScene(const DataLibrary* library, std::filesystem::path file, std::string displayFile);
  // A scene given as text (tests, tools); Prepare parses it.
  static std::unique_ptr<JsonScene> FromText(const DataLibrary* library, std::string displayFile, std::string text);
  ~JsonScene() override;

  bool Prepare(const std::function<void(float)>& progress) override;
  bool Build(World& world) override;
  // Builds the prepared scene with every field and reference, then discards it before any hook
  // runs (the data checker). True when the scene is clean.
  bool Check(World& world);

  // Every problem found so far by Prepare and Build.
  const DataErrors& Errors() const { return m_Errors; }
  // Whether problems also go to the log (on by default; the checker prints them itself).
  void SetLogErrors(bool log) { m_LogErrors = log; }

 private:
  void Report(const DataErrors& errors);
  bool Build(World& world, bool keep);

  const DataLibrary* m_Library;
  std::filesystem::path m_Path;
  std::string m_File;
  std::string m_Text;
  bool m_FromText = false;
  std::unique_ptr<Json> m_Root;
  bool m_Prepared = false;
  bool m_LogErrors = true;
  DataErrors m_Errors;
};

}  // namespace eng
