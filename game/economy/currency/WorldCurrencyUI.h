#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/player/camera/FollowCamera.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
}  // namespace eng
namespace eng::ui {
class Canvas;
}  // namespace eng::ui

namespace game {

class CurrencyData;
class CurrencyLine;

// The floating label of a structure: a camera-facing row of icon-and-count lines, one per
// registered currency kind, addressed by the kind's record id (what a structure still needs, how
// much room an input zone has left). It keeps its designed proportions when the camera zooms.
class WorldCurrencyUI : public FollowCamera {
 public:
  struct CurrencyStruct {
    const CurrencyData* m_Data = nullptr;
    eng::Ref<CurrencyLine> m_Line;
  };

  eng::Ref<eng::ui::Canvas> m_Canvas;
  eng::Ref<eng::Object> m_BackgroundGo;
  const eng::Template* m_CurrencyLineTemplate = nullptr;  // its root carries a CurrencyLine
  eng::Ref<eng::Object> m_CurrencyContainer;
  glm::vec3 m_BaseScale{1};
  std::map<std::string, CurrencyStruct> m_Currencies;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    FollowCamera::BindFields(f);
    f("m_Canvas", &WorldCurrencyUI::m_Canvas);
    f("m_BackgroundGo", &WorldCurrencyUI::m_BackgroundGo);
    f("m_CurrencyLineTemplate", &WorldCurrencyUI::m_CurrencyLineTemplate);
    f("m_CurrencyContainer", &WorldCurrencyUI::m_CurrencyContainer);
  }

  // Adds a line for the kind (once per label); without a kind logs "Currency Data Missing for register".
  virtual void RegisterCurrency(const CurrencyData* _Data);
  // The kind's line shows the amount in the short counter format.
  virtual void SetCurrency(const std::string& _Name, int _Value);
  // The kind's line shows the text as it is.
  void SetCurrency(const std::string& _Name, const std::string& _Text);
  void EnableBackground(bool _Enabled);
  void EnableCurrency(const std::string& _Name, bool _Enabled);

  bool HasCurrency(const std::string& _Name) const;
  CurrencyLine* GetLine(const std::string& _Name) const;
  // Registered kinds in registration order.
  const std::vector<std::string>& RegisteredNames() const { return m_Order; }

 protected:
  void OnCreate() override;
  void OnCameraZoomFactorChanged(float _ZoomFactor) override;
  // Builds a line under `_Parent` with the kind's icon and records it; nullptr when it cannot.
  CurrencyLine* AddLine(const CurrencyData& _Data, eng::Object* _Parent);
  // Removes the kind's line: destroys its object and forgets it.
  void RemoveLine(const std::string& _Name);
  // Looks the kind up, logging an unknown name once per call.
  CurrencyStruct* Find(const std::string& _Name, const char* _Operation);

  std::vector<std::string> m_Order;
};

}  // namespace game
