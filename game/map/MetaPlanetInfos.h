#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/map/MetaInterfaces.h"

namespace eng {
class Object;
template <class C>
class Fields;
namespace ui {
class Label;
}
}  // namespace eng

namespace game {

// The "3.Frost" label beside a planet on the map; it keeps turning towards the camera.
class MetaPlanetInfos : public eng::Component, public IMetaPlanetInfos {
 public:
  eng::Ref<eng::ui::Label> m_PlanetNameText;

  static void BindFields(eng::Fields<MetaPlanetInfos>& f);

  void SetName(int _Index, const std::string& _Text) override;
  static std::string FormatName(int _Index, const std::string& _Text) { return std::to_string(_Index) + "." + _Text; }

 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  eng::Ref<eng::Object> m_TargetTr;  // the main camera
};

}  // namespace game
