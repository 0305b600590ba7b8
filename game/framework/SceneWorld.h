#pragma once

namespace eng {
class World;
}

namespace game {

// The world whose loaded scene holds the game's managers. Static lookups that have no component at
// hand (SingletonMB<T>::Instance) search this world. The application installs it with a Scope
// around its main loop; tests install their own world the same way.
class SceneWorld {
 public:
  // The installed world; nullptr when none is installed.
  static eng::World* Current();

  // Installs a world for the lifetime of the scope; scopes nest.
  class Scope {
   public:
    explicit Scope(eng::World& world);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    eng::World* m_Previous;
  };
};

}  // namespace game
