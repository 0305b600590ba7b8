#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Object;
class World;

// Something that builds an object tree: a template from the designers' data, or code in a test.
// Build only constructs objects and components and binds their fields; the world runs the
// lifecycle hooks once the whole tree exists.
class ObjectRecipe {
 public:
  virtual ~ObjectRecipe() = default;
  // Returns the root of the new tree, made a child of `parent` (or a scene root), or nullptr after
  // logging why it could not be built.
  virtual Object* Build(World& world, Object* parent) const = 0;
};

// A scene: first prepared (reading and checking its files; may run on a worker thread and must not
// touch the world), then built on the main thread.
class SceneRecipe {
 public:
  virtual ~SceneRecipe() = default;
  // Reports progress in [0, 1]. Returns false (after logging why) when the scene cannot be loaded.
  virtual bool Prepare(const std::function<void(float)>& progress) {
    progress(1.f);
    return true;
  }
  // Creates the scene's root objects. Returns false when the scene could not be built.
  virtual bool Build(World& world) = 0;
};

// Finds the recipe of a scene by name; nullptr when there is no such scene.
using SceneSource = std::function<std::unique_ptr<SceneRecipe>(std::string_view name)>;

// A recipe from a function; handy in tests and for scenes made in code.
class FunctionScene final : public SceneRecipe {
 public:
  explicit FunctionScene(std::function<void(World&)> build) : m_Build(std::move(build)) {}
  bool Build(World& world) override {
    m_Build(world);
    return true;
  }

 private:
  std::function<void(World&)> m_Build;
};

class FunctionRecipe final : public ObjectRecipe {
 public:
  explicit FunctionRecipe(std::function<Object*(World&, Object*)> build) : m_Build(std::move(build)) {}
  Object* Build(World& world, Object* parent) const override { return m_Build(world, parent); }

 private:
  std::function<Object*(World&, Object*)> m_Build;
};

}  // namespace eng
