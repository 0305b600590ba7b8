#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Recipe.h"
#include "engine/data/DataError.h"
#include "engine/data/Json.h"

namespace eng {

class Component;
class DataLibrary;

// A designer template: an object tree from data/templates/.../<id>.json that may extend another
// template. Building applies the layers in order (the base template first) directly to the new
// objects, so each error names the file of the layer that holds the bad value.
class Template final : public ObjectRecipe {
 public:
  Template(const DataLibrary* library, std::string id, std::string file, std::unique_ptr<Json> root);
  ~Template() override;

  const std::string& Id() const { return m_Id; }
  // The file, as errors name it.
  const std::string& File() const { return m_File; }
  const Json& Root() const { return *m_Root; }
  // The template this one extends ("extends"), once the library has resolved it.
  const Template* Base() const { return m_Base; }
  const std::string& BaseId() const { return m_BaseId; }

  // Builds an instance under `parent` (or as a scene root). Logs every problem and returns nullptr
  // when the data is bad; nothing of the failed instance is left in the world.
  Object* Build(World& world, Object* parent) const override;
  // The same, handing the problems to the caller instead of the log.
  Object* Build(World& world, Object* parent, DataErrors& errors) const;
  // Builds an instance with every field and reference, reports the problems, and discards it
  // before any hook runs (the data checker). True when the template is clean.
  bool Check(World& world, DataErrors& errors) const;
  // True when the root object, over this template and the ones it extends, lists a component for
  // which `is` holds (tested on a fresh instance of each listed type).
  bool RootHasComponent(const std::function<bool(const Component&)>& is) const;

 private:
  friend class DataLibrary;
  Object* Build(World& world, Object* parent, DataErrors& errors, bool keep) const;
  const DataLibrary* m_Library;
  std::string m_Id;
  std::string m_File;
  std::unique_ptr<Json> m_Root;
  std::string m_BaseId;
  const Template* m_Base = nullptr;
};

}  // namespace eng
