#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Routine;
class SceneLoadOperation;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class LoadingView;

// The boot scene's driver: shows the loading bar, loads the game scene in the background with its
// activation held back, moves the bar smoothly towards the loader's progress and lets the game
// scene in once the bar is full.
class LoadingScreen : public eng::Component {
 public:
  static constexpr float c_DoneProgression = 0.95f;

  eng::Ref<LoadingView> m_LoadingView;

  static void BindFields(eng::Fields<LoadingScreen>& f);

  // One step of the bar: from `_Progression` towards the loader's progress + 0.1 by the frame time.
  static float NextProgression(float _Progression, float _LoaderProgress, float _DeltaTime);

 protected:
  void OnBegin() override;

 private:
  static eng::Routine LoadRoutine(LoadingScreen* self);
  std::shared_ptr<eng::SceneLoadOperation> m_Operation;
};

}  // namespace game
