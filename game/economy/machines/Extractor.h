#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace eng {
class Animator;
class MaterialData;
class Object;
class Renderer;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// The look of a production machine: a broken model until the machine is unlocked (dark while
// dead, lit once revived), then the working model with one material per level, and a burst of
// speed of its working parts when it levels up.
class Extractor : public eng::Component {
 public:
  eng::Ref<eng::Renderer> m_BrokenRenderer;
  eng::Ref<eng::Object> m_RepairedModel;
  eng::Ref<eng::Animator> m_RepairedAnimator;
  std::vector<eng::Ref<eng::Animator>> m_CollectAnimators;  // loop while the machine works
  eng::Ref<eng::Renderer> m_RepairedRenderer;
  std::vector<const eng::MaterialData*> m_RepairedMaterials;  // index = level
  const eng::Template* m_LevelUpFX = nullptr;
  const eng::MaterialData* m_DeadMat = nullptr;
  const eng::MaterialData* m_RevivedMat = nullptr;
  float m_LevelUpSpeedFactor = 3;
  float m_LevelUpDuration = 1;
  std::string m_SpawnStateName;

  static constexpr float c_SpeedRampDuration = 0.5f;

  static void BindFields(eng::Fields<Extractor>& f);

  void Revive(bool _Immediate);
  void PlayUnlock(bool _Immediate);
  // A level past the materials shows the last one (a save from longer level data).
  void SetLevel(int _Level, bool _Immediate);

  int GetShownLevel() const { return m_ShownLevel; }
  bool IsUnlockedLook() const { return m_IsUnlockedLook; }

 protected:
  void OnCreate() override;

 private:
  void SetMaterial(const eng::Ref<eng::Renderer>& _Renderer, const eng::MaterialData* _Material);
  void SpawnFX();
  void SetCollectSpeed(float _Speed);
  eng::Routine LevelUpRoutine();

  eng::RoutineHandle m_LevelUpRoutine;
  int m_ShownLevel = 0;
  bool m_IsUnlockedLook = false;
};

}  // namespace game
