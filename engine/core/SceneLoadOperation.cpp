/*
 * Runs a scene recipe's preparation, on a worker thread or the caller's, and publishes progress
 * and outcome through atomics that the world polls. The worker captures `this`, so taking the
 * recipe, finishing and destroying the operation each join it first.
 */
#include "engine/core/SceneLoadOperation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Recipe.h"

namespace eng {

SceneLoadOperation::SceneLoadOperation(std::string sceneName, std::unique_ptr<SceneRecipe> recipe)
    : m_SceneName(std::move(sceneName)), m_Recipe(std::move(recipe)) {}

SceneLoadOperation::~SceneLoadOperation() {
  if (m_Worker.joinable()) m_Worker.join();
}

void SceneLoadOperation::Prepare() {
  bool ok = m_Recipe->Prepare([this](float p) { m_PrepareProgress = std::clamp(p, 0.f, 1.f); });
  if (!ok) Log::Error("scene '" + m_SceneName + "' could not be loaded");
  // Stored before m_Prepared, so a thread that sees m_Prepared set also sees the final outcome.
  m_Failed = !ok;
  m_Prepared = true;
}

void SceneLoadOperation::StartPreparing() {
  m_Worker = std::thread([this] { Prepare(); });
}

float SceneLoadOperation::Progress() const {
  if (m_Done) return 1.f;
  if (m_Prepared) return kHeldProgress;
  return m_PrepareProgress * kHeldProgress;
}

std::unique_ptr<SceneRecipe> SceneLoadOperation::TakeRecipe() {
  if (m_Worker.joinable()) m_Worker.join();
  return std::move(m_Recipe);
}

void SceneLoadOperation::Finish(bool failed) {
  if (m_Worker.joinable()) m_Worker.join();
  m_Done = true;
  if (failed) m_Failed = true;
}

}  // namespace eng
