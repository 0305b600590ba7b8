/*
 * Loads a data folder into memory and answers lookups by id for its records, templates and scenes.
 * Load clears the old state, then reads templates, reads records, links template bases and lists
 * scenes, adding problems to one error list instead of stopping at the first. A file's stem is its
 * id, whatever sub-folder it lies in. The maps own the objects, and lookups hand out plain
 * pointers into them, so a new Load invalidates whatever was handed out before. A world reaches
 * the library through Install and Of.
 */
#include "engine/data/DataLibrary.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/data/JsonFile.h"
#include "engine/data/JsonScene.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Suggest.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

// The .json files below a folder, sorted by their path relative to it.
std::vector<std::pair<std::string, fs::path>> JsonFilesBelow(const fs::path& dir, bool recursive) {
  // A missing folder gives an empty list and no error, so a data folder may leave out records,
  // templates or scenes.
  std::vector<std::pair<std::string, fs::path>> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  auto add = [&](const fs::directory_entry& entry) {
    // The comparison is case-sensitive: "Orc.JSON" is skipped without a message.
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
      out.emplace_back(entry.path().lexically_relative(dir).generic_string(), entry.path());
  };
  if (recursive) {
    for (auto& entry : fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec)) add(entry);
  } else {
    for (auto& entry : fs::directory_iterator(dir, ec)) add(entry);
  }
  // Directory iteration has no defined order. Sorting makes the load order repeatable, and with it
  // which of two files with the same id is kept and which is reported.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> RecordTypeNames() {
  std::vector<std::string> out;
  for (const TypeInfo* t : TypeRegistry::Get().All())
    if (t->GetKind() == TypeInfo::Kind::Record) out.push_back(t->Name());
  return out;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares Template,
// and destroying the map of unique_ptr<Template> needs the complete type.
DataLibrary::DataLibrary() = default;
DataLibrary::~DataLibrary() = default;

std::string DataLibrary::DisplayPath(const fs::path& file) const {
  if (m_Dir.empty()) return file.generic_string();
  // The path is worked out on the text alone, without asking the disk. With m_Dir "/game/data",
  // the file "/game/data/scenes/Game.json" becomes "data/scenes/Game.json". When no relative path
  // exists, the file is shown as it was given.
  fs::path absolute = fs::absolute(file).lexically_normal();
  fs::path relative = absolute.lexically_relative(m_Dir.parent_path());
  return relative.empty() ? file.generic_string() : relative.generic_string();
}

bool DataLibrary::Load(const fs::path& dataDir) {
  m_Errors = DataErrors();
  // Records and templates are destroyed here, so pointers from an earlier Load must no longer be
  // used.
  m_Records.clear();
  m_RecordOrder.clear();
  m_RecordPaths.clear();
  m_Templates.clear();
  m_Scenes.clear();
  m_Dir = fs::absolute(dataDir).lexically_normal();
  // With a trailing slash, parent_path() would give the data folder itself, and DisplayPath would
  // lose the leading "data/".
  if (!m_Dir.has_filename()) m_Dir = m_Dir.parent_path();  // "data/" -> "data"
  // Two types under one name make data ambiguous; the game must not start with that.
  for (const std::string& problem : TypeRegistry::Get().Problems()) m_Errors.Add("(registered types)", "", problem);
  std::error_code ec;
  if (!fs::is_directory(m_Dir, ec)) {
    m_Errors.Add(dataDir.generic_string(), "", "is not a data folder");
    return false;
  }
  // Templates come before records because a record's field may name a template, and LoadRecords
  // looks those ids up before it returns. Bases can wait: such a field needs only the template's
  // address.
  LoadTemplates(m_Dir / "templates");
  LoadRecords(m_Dir / "records");
  ResolveBases();
  ListScenes(m_Dir / "scenes");
  // False does not mean empty: whatever loaded without trouble stays available next to the errors.
  return m_Errors.Empty();
}

// --- templates -----------------------------------------------------------------------------------

void DataLibrary::LoadTemplates(const fs::path& dir) {
  for (auto& [relative, path] : JsonFilesBelow(dir, true)) {
    std::string file = DisplayPath(path);
    auto root = std::make_unique<Json>();
    if (!JsonFile::Read(path, file, *root, m_Errors)) continue;
    InsertTemplate(path.stem().string(), file, std::move(root), m_Errors);
  }
}

// Takes ownership of the parsed JSON and stores it under the id, or returns nullptr with an error.
// The base is not linked here, since during a load it may come from a file not read yet.
const Template* DataLibrary::InsertTemplate(std::string id, std::string file, std::unique_ptr<Json> root, DataErrors& errors) {
  if (!root->is_object()) {
    errors.Add(file, "/", "expected a template: an object node {\"name\": ..., \"components\": [...]}");
    return nullptr;
  }
  // Ids ignore folders, so "a/Orc.json" and "b/Orc.json" collide; the first one stays.
  if (auto existing = m_Templates.find(id); existing != m_Templates.end()) {
    errors.Add(file, "", "template id '" + id + "' is already used by " + existing->second->File());
    return nullptr;
  }
  // The template is stored despite this error, so references to its id do not add "unknown
  // template" errors as well.
  if (auto extends = root->find("extends"); extends != root->end() && !extends->is_string())
    errors.Add(file, "/extends", "expected the id of the template this one extends");
  auto t = std::make_unique<Template>(this, id, std::move(file), std::move(root));
  // Taken before the unique_ptr moves into the map; the object itself stays where it is.
  const Template* ref = t.get();
  m_Templates.emplace(std::move(id), std::move(t));
  return ref;
}

// Turns the base id into a pointer. No base id counts as success; an unknown one leaves the base
// null and returns false.
bool DataLibrary::ResolveBase(Template& t, DataErrors& errors) {
  t.m_Base = nullptr;
  if (t.m_BaseId.empty()) return true;
  auto base = m_Templates.find(t.m_BaseId);
  if (base == m_Templates.end()) {
    errors.Add(t.File(), "/extends", "unknown template '" + t.m_BaseId + "'" + DidYouMean(t.m_BaseId, TemplateIds()));
    return false;
  }
  t.m_Base = base->second.get();
  return true;
}

void DataLibrary::ResolveBases() {
  for (auto& [id, t] : m_Templates) ResolveBase(*t, m_Errors);
  // A chain of "extends" that comes back to where it started can never be built.
  std::vector<Template*> cyclic;
  for (auto& [id, t] : m_Templates) {
    // From each template, follow the bases upwards. If a extends b and b extends a, the walk from
    // a reports "a -> b -> a" and the walk from b reports "b -> a -> b".
    std::string chain = id;
    std::set<const Template*> seen{t.get()};
    for (const Template* at = t->m_Base; at; at = at->m_Base) {
      chain += " -> " + at->Id();
      if (at == t.get()) {
        m_Errors.Add(t->File(), "/extends", "\"extends\" makes a cycle: " + chain);
        cyclic.push_back(t.get());
        break;
      }
      // If c extends a in that example, the walk from c meets a twice without returning to c.
      // Without this check it would never end.
      if (!seen.insert(at).second) break;  // a cycle further up; reported by its members
    }
  }
  // Links are cut only after all walks. Cutting them during the loop would hide the cycle from its
  // remaining members. Afterwards a walk up the bases ends.
  for (Template* t : cyclic) t->m_Base = nullptr;
}

const Template* DataLibrary::AddTemplate(std::string id, std::string_view jsonText, DataErrors& errors, std::string file) {
  if (file.empty()) file = "template '" + id + "'";
  auto root = std::make_unique<Json>();
  if (!JsonFile::Parse(jsonText, file, *root, errors)) return nullptr;
  // The id is passed as a copy because it is needed again for the lookup and the erase below.
  const Template* t = InsertTemplate(id, file, std::move(root), errors);
  if (!t) return nullptr;
  auto& entry = m_Templates.find(id)->second;
  if (!ResolveBase(*entry, errors)) {
    // Undo the insertion, so that a failed call does not leave the id taken.
    m_Templates.erase(id);
    return nullptr;
  }
  return t;
}

const Template* DataLibrary::FindTemplate(std::string_view id) const {
  auto it = m_Templates.find(id);
  return it == m_Templates.end() ? nullptr : it->second.get();
}

std::vector<const Template*> DataLibrary::Templates() const {
  std::vector<const Template*> out;
  for (auto& [id, t] : m_Templates) out.push_back(t.get());
  return out;
}

std::vector<std::string> DataLibrary::TemplateIds() const {
  std::vector<std::string> out;
  for (auto& [id, t] : m_Templates) out.push_back(id);
  return out;
}

// --- records -------------------------------------------------------------------------------------

void DataLibrary::LoadRecords(const fs::path& dir) {
  // One context for every record, so references between records resolve once all are read.
  ReadContext ctx(m_Errors, this);
  // Raw pointers beside the owning map; they stay valid when the unique_ptr moves into m_Records.
  std::vector<std::pair<std::string, const Record*>> order;
  for (auto& [relative, path] : JsonFilesBelow(dir, true)) {
    std::string file = DisplayPath(path);
    Json root;
    if (!JsonFile::Read(path, file, root, m_Errors)) continue;
    if (!root.is_object()) {
      m_Errors.Add(file, "/", "expected a record {\"type\": ..., fields...}");
      continue;
    }
    auto typeIt = root.find("type");
    if (typeIt == root.end() || !typeIt->is_string()) {
      m_Errors.Add(file, "/", "a record needs a \"type\" naming its record type");
      continue;
    }
    std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type || type->GetKind() != TypeInfo::Kind::Record) {
      m_Errors.Add(file, "/type",
                   type ? "'" + typeName + "' is not a record type"
                        : "unknown record type '" + typeName + "'" + DidYouMean(typeName, RecordTypeNames()));
      continue;
    }
    std::string id = path.stem().string();
    // Checked before the record is created, so the first file in path order keeps the id.
    if (auto existing = m_Records.find(id); existing != m_Records.end()) {
      m_Errors.Add(file, "", "record id '" + id + "' is already used by " + existing->second.file);
      continue;
    }
    std::unique_ptr<Record> record = type->createRecord();
    record->m_Id = id;
    // Field readers work on an untyped instance pointer; the registered type converts the Record
    // pointer to the one they expect.
    void* instance = type->fromRecord(record.get());
    {
      ReadContext::DocumentScope doc(ctx, file);
      ReadContext::OwnerScope owner(ctx, instance, nullptr, PathBase{});
      for (auto& [key, value] : root.items()) {
        // "type" was used above to pick the type and is not a field, so it must not be reported as
        // unknown.
        if (key == "type") continue;
        ReadContext::Scope scope(ctx, key);
        const FieldInfo* field = type->FindField(key);
        if (!field) {
          std::string suggestion = type->SuggestField(key);
          ctx.Error("unknown field '" + key + "' of " + type->Name() +
                    (suggestion.empty() ? std::string() : " (did you mean '" + suggestion + "'?)"));
          // One bad field does not drop the record. The other fields are still read and the record
          // is stored, so references to it still resolve.
          continue;
        }
        field->Read(instance, value, ctx);
      }
    }
    order.emplace_back(relative, record.get());
    m_Records.emplace(id, RecordEntry{relative, file, std::move(record)});
  }
  // Runs the lookups that field codecs deferred. By now m_Records holds each accepted record, so
  // two records may refer to each other in either order.
  ctx.ResolveAll();
  // Both lists grow together; RecordsIn relies on equal indices.
  for (auto& [relative, record] : order) {
    m_RecordPaths.push_back(relative);
    m_RecordOrder.push_back(record);
  }
}

const Record* DataLibrary::FindRecord(std::string_view id) const {
  auto it = m_Records.find(id);
  return it == m_Records.end() ? nullptr : it->second.record.get();
}

const std::string& DataLibrary::RecordFile(std::string_view id) const {
  // The function returns a reference, so the empty result needs storage that outlives the call.
  static const std::string none;
  auto it = m_Records.find(id);
  return it == m_Records.end() ? none : it->second.file;
}

std::vector<const Record*> DataLibrary::RecordsIn(std::string_view folder) const {
  std::string prefix(folder);
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  // The closing slash keeps "Enemies" from matching "EnemiesOld/Orc.json". An empty folder, or
  // just "/", leaves an empty prefix that matches every record.
  if (!prefix.empty()) prefix += '/';
  std::vector<const Record*> out;
  for (std::size_t i = 0; i < m_RecordOrder.size(); ++i)
    if (m_RecordPaths[i].compare(0, prefix.size(), prefix) == 0) out.push_back(m_RecordOrder[i]);
  return out;
}

std::vector<std::string> DataLibrary::RecordIds() const {
  std::vector<std::string> out;
  for (auto& [id, entry] : m_Records) out.push_back(id);
  return out;
}

// --- scenes --------------------------------------------------------------------------------------

void DataLibrary::ListScenes(const fs::path& dir) {
  // Scene files are not opened here, so malformed scene JSON does not make Load fail. Sub-folders
  // are not searched.
  for (auto& [relative, path] : JsonFilesBelow(dir, false)) m_Scenes.emplace(path.stem().string(), path);
}

std::vector<std::string> DataLibrary::SceneNames() const {
  std::vector<std::string> out;
  for (auto& [name, path] : m_Scenes) out.push_back(name);
  return out;
}

std::unique_ptr<JsonScene> DataLibrary::MakeScene(std::string_view name) const {
  auto it = m_Scenes.find(name);
  if (it == m_Scenes.end()) return nullptr;
  return std::make_unique<JsonScene>(this, it->second, DisplayPath(it->second));
}

SceneSource DataLibrary::MakeSceneSource() const {
  // The function captures this library by pointer and looks the name up at each call; an unknown
  // name gives nullptr.
  return [this](std::string_view name) -> std::unique_ptr<SceneRecipe> { return MakeScene(name); };
}

void DataLibrary::Install(World& world) const {
  world.SetSceneSource(MakeSceneSource());
  // A repeated Install must not add a second link system.
  if (!world.GetSystem<DataLibraryLink>()) world.AddSystem<DataLibraryLink>(*this);
}

const DataLibrary* DataLibrary::Of(const World& world) {
  auto* link = world.GetSystem<DataLibraryLink>();
  return link ? &link->Library() : nullptr;
}

}  // namespace eng
