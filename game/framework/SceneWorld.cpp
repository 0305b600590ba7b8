#include "game/framework/SceneWorld.h"

#include <atomic>

namespace game {
namespace {
// Read by singleton lookups, which may come from another thread; set on the main thread only.
std::atomic<eng::World*> g_Current{nullptr};
}  // namespace

eng::World* SceneWorld::Current() { return g_Current.load(); }

SceneWorld::Scope::Scope(eng::World& world) : m_Previous(g_Current.exchange(&world)) {}

SceneWorld::Scope::~Scope() { g_Current.store(m_Previous); }

}  // namespace game
