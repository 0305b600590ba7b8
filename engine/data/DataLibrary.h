#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Recipe.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "engine/data/Record.h"

namespace eng {

class JsonScene;
class Template;

// All designer data of a data folder: the records (data/records/<Folder>/.../<id>.json, loaded
// at once and read-only afterwards), the templates (data/templates/.../<id>.json, parsed at once
// and built on demand) and the scenes (data/scenes/<Name>.json, read when loaded).
class DataLibrary {
 public:
  DataLibrary();
  ~DataLibrary();
  DataLibrary(const DataLibrary&) = delete;
  DataLibrary& operator=(const DataLibrary&) = delete;

  // Loads every record and template below `dataDir` and lists its scenes. Problems are collected
  // (all of them) in Errors(); returns false when there is any.
  bool Load(const std::filesystem::path& dataDir);
  const DataErrors& Errors() const { return m_Errors; }
  const std::filesystem::path& Dir() const { return m_Dir; }
  // A file as errors name it: relative to the data folder's parent ("data/scenes/Game.json").
  std::string DisplayPath(const std::filesystem::path& file) const;

  // Records.
  const Record* FindRecord(std::string_view id) const;
  // The record's file as errors name it; empty for an unknown id.
  const std::string& RecordFile(std::string_view id) const;
  template <class T>
  const T* Find(std::string_view id) const {
    return dynamic_cast<const T*>(FindRecord(id));
  }
  // The records of a folder below data/records (sub-folders included) that are a T, in the order
  // of their relative paths.
  template <class T>
  std::vector<const T*> LoadAll(std::string_view folder) const {
    std::vector<const T*> out;
    for (const Record* r : RecordsIn(folder))
      if (auto* t = dynamic_cast<const T*>(r)) out.push_back(t);
    return out;
  }
  std::vector<const Record*> RecordsIn(std::string_view folder) const;
  std::vector<std::string> RecordIds() const;
  std::size_t RecordCount() const { return m_Records.size(); }

  // Templates.
  const Template* FindTemplate(std::string_view id) const;
  std::vector<const Template*> Templates() const;  // sorted by id
  std::vector<std::string> TemplateIds() const;
  // Adds a template given as JSON text (tests, benchmarks, tools); `file` is the name errors give
  // it (default "template 'ID'"). Returns nullptr and reports the problems when the text is bad, the
  // id is taken or its "extends" cannot be resolved.
  const Template* AddTemplate(std::string id, std::string_view jsonText, DataErrors& errors, std::string file = {});

  // Scenes.
  std::vector<std::string> SceneNames() const;  // sorted
  std::unique_ptr<JsonScene> MakeScene(std::string_view name) const;
  // For World::SetSceneSource: scene names to recipes; the library must outlive the world's use.
  SceneSource MakeSceneSource() const;
  // Gives the world this library's scenes and lets its components find the library.
  void Install(World& world) const;
  // The library installed in a world, or nullptr.
  static const DataLibrary* Of(const World& world);

 private:
  struct RecordEntry {
    std::string relativePath;  // below records/, for the load order
    std::string file;          // display path
    std::unique_ptr<Record> record;
  };
  void LoadTemplates(const std::filesystem::path& dir);
  void LoadRecords(const std::filesystem::path& dir);
  void ListScenes(const std::filesystem::path& dir);
  void ResolveBases();
  bool ResolveBase(Template& t, DataErrors& errors);
  const Template* InsertTemplate(std::string id, std::string file, std::unique_ptr<Json> root, DataErrors& errors);

  std::filesystem::path m_Dir;
  DataErrors m_Errors;
  std::map<std::string, RecordEntry, std::less<>> m_Records;  // by id
  std::vector<const Record*> m_RecordOrder;                   // by relative path
  std::vector<std::string> m_RecordPaths;                     // parallel to m_RecordOrder
  std::map<std::string, std::unique_ptr<Template>, std::less<>> m_Templates;
  std::map<std::string, std::filesystem::path, std::less<>> m_Scenes;
};

// Lets code that only has the world reach its data library (DataLibrary::Of).
class DataLibraryLink final : public WorldSystem {
 public:
  explicit DataLibraryLink(const DataLibrary& library) : m_Library(library) {}
  void OnStage(FrameStage) override {}
  const DataLibrary& Library() const { return m_Library; }

 private:
  const DataLibrary& m_Library;
};

}  // namespace eng
