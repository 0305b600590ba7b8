#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/player/camera/FollowCamera.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
}  // namespace eng
namespace eng::ui {
class Fader;
}  // namespace eng::ui

namespace game {

class AffectationButton;
class CurrencyData;
class Revivable_HUBWorkerHouse;

// The assignment panel over a HUB worker house: one button per resource the worker can be given
// (three to a row, a second row only when there are more), the current one marked. It fades in
// while the player stands at the house; a press tells the house.
class AffectationUI : public FollowCamera {
 public:
  static constexpr int c_ButtonsPerLine = 3;
  static constexpr float c_FadeDuration = 0.2f;

  eng::Ref<eng::ui::Fader> m_Group;
  eng::Ref<eng::Object> m_ButtonLine1;
  eng::Ref<eng::Object> m_ButtonLine2;
  const eng::Template* m_AffectionButtonTemplate = nullptr;
  glm::vec3 m_BaseScale{1};

  static void BindFields(eng::Fields<AffectationUI>& f);

  void Init(Revivable_HUBWorkerHouse& _House, const std::vector<const CurrencyData*>& _Kinds, int _SelectedIndex);
  void Clear();
  void Show();
  void Hide();
  // A button was pressed: the house hears the index, and only that button shows selected.
  void SetAffectation(int _Index);

  const std::vector<eng::Ref<AffectationButton>>& GetButtons() const { return m_Buttons; }
  bool IsShown() const { return m_IsShown; }

 protected:
  void OnCreate() override;
  void OnCameraZoomFactorChanged(float _ZoomFactor) override;

 private:
  eng::Routine Fade(float _From, float _To);
  void StartFade(bool _Show);

  eng::Ref<Revivable_HUBWorkerHouse> m_House;
  std::vector<eng::Ref<AffectationButton>> m_Buttons;
  eng::RoutineHandle m_FadeRoutine;
  bool m_IsShown = false;
};

}  // namespace game
