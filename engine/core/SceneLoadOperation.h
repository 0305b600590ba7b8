#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace eng {

class SceneRecipe;

// A scene being loaded in the background. Preparation (reading and checking files) runs on a worker
// thread; the world builds the scene at the end of the first frame after preparation has finished
// and activation is allowed. While activation is held back the progress stays at 0.9.
class SceneLoadOperation {
 public:
  static constexpr float kHeldProgress = 0.9f;

  SceneLoadOperation(std::string sceneName, std::unique_ptr<SceneRecipe> recipe);
  ~SceneLoadOperation();
  SceneLoadOperation(const SceneLoadOperation&) = delete;
  SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

  const std::string& SceneName() const { return m_SceneName; }
  // 0 to 0.9 while preparing, 0.9 while held, 1 once the scene is active.
  float Progress() const;
  bool IsDone() const { return m_Done; }
  bool Failed() const { return m_Failed; }
  bool AllowActivation() const { return m_AllowActivation; }
  void SetAllowActivation(bool allow) { m_AllowActivation = allow; }

 private:
  friend class World;
  void StartPreparing();  // on a worker thread
  void Prepare();         // on the calling thread
  bool ReadyToActivate() const { return m_Prepared && m_AllowActivation && !m_Done; }
  std::unique_ptr<SceneRecipe> TakeRecipe();
  void Finish(bool failed);

  std::string m_SceneName;
  std::unique_ptr<SceneRecipe> m_Recipe;
  std::thread m_Worker;
  std::atomic<float> m_PrepareProgress{0};
  std::atomic<bool> m_Prepared{false};
  std::atomic<bool> m_Failed{false};
  bool m_AllowActivation = true;
  bool m_Done = false;
};

}  // namespace eng
