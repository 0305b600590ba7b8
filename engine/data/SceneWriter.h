#pragma once
#include <filesystem>
#include <string>

#include "engine/data/Json.h"

namespace eng {

class Object;
class World;

// Writes live objects back as JSON in the scene-file format: every object with its placement, layer
// and active flag, every registered component with every field (references as absolute object
// paths, records and templates as ids). Loading the result gives the same tree, and writing that
// again gives the same text. Components of unregistered types are skipped with a warning.
class SceneWriter {
 public:
  // {"objects": [...]} for every root of the world (kept objects included).
  static void WriteWorld(const World& world, Json& out);
  static std::string WorldText(const World& world);
  // Writes the text to `file` (atomically); logs and returns false when it cannot.
  static bool WriteWorld(const World& world, const std::filesystem::path& file);
  // One object node with its children.
  static void WriteObject(const Object& object, Json& out);
};

}  // namespace eng
