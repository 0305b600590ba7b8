#pragma once
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "game/player/camera/FollowCamera.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng
namespace eng::ui {
class Label;
class UiImage;
}  // namespace eng::ui

namespace game {

class CurrencyData;

// The stock label above an extractor: its kind's icon and "stock/capacity", on a back plate that
// turns golden while a production bonus runs. It keeps its size on screen when the camera zooms.
class GenerateCurrencyUI : public FollowCamera {
 public:
  eng::Ref<eng::Object> m_Container;
  eng::Ref<eng::ui::UiImage> m_CurrencyIcon;
  eng::Ref<eng::ui::Label> m_CurrencyAmount;
  eng::Ref<eng::ui::UiImage> m_BackImage;
  glm::vec4 m_NormalColor{1};
  glm::vec4 m_GoldenColor{1, 0.8f, 0.2f, 1};

  static void BindFields(eng::Fields<GenerateCurrencyUI>& f);

  void InitCurrency(const CurrencyData& _Kind);
  void SetCurrency(int _Count, int _Max);
  void SetGolden(bool _Golden);
  void SetEnabled(bool _Enabled);
  void SetFull(bool _Full) { m_IsFull = _Full; }

  const std::string& GetShownText() const { return m_Text; }
  bool IsShown() const;
  bool IsGolden() const { return m_IsGolden; }
  bool IsFull() const { return m_IsFull; }

 protected:
  void OnCreate() override;
  void OnCameraZoomFactorChanged(float _ZoomFactor) override;

 private:
  glm::vec3 m_BaseScale{1};
  std::string m_Text;
  bool m_IsGolden = false;
  bool m_IsFull = false;
};

}  // namespace game
