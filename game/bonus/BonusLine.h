#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class C>
class Fields;
namespace ui {
class UiImage;
class UiRect;
}  // namespace ui
}  // namespace eng

namespace game {

class RVBonusData;

// One line of the timed-bonus bar in the top bar: the bonus's icon over a fill showing the time
// left.
class BonusLine : public eng::Component {
 public:
  eng::Ref<eng::ui::UiRect> m_IconTr;
  eng::Ref<eng::ui::UiImage> m_Icon;
  eng::Ref<eng::ui::UiImage> m_Fill;

  static void BindFields(eng::Fields<BonusLine>& f);

  void Init(const RVBonusData& _Data);
  void SetFill(float _Fill);
  const RVBonusData* GetData() const { return m_Data; }
  float GetFill() const;

 private:
  const RVBonusData* m_Data = nullptr;
};

}  // namespace game
