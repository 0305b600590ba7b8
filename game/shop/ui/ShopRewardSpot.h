#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
template <class C>
class Fields;
namespace ui {
class Label;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

// One reward slot on a pack's card: the rewards of a pack name the slot that shows them by its key.
class ShopRewardSpot : public eng::Component {
 public:
  std::string m_UIKey;
  eng::Ref<eng::ui::UiImage> m_RewardIcon;
  eng::Ref<eng::ui::Label> m_RewardAmount;
  std::vector<eng::Ref<eng::Object>> m_ActiveDependencies;

  static void BindFields(eng::Fields<ShopRewardSpot>& f);

  void SetActive(bool _Active);
  bool IsActive() const { return m_IsActive; }
  void SetImage(const std::string& _Sprite);
  void SetAmount(const std::string& _Amount);
  void SetIconPos(glm::vec2 _Pos);
  void SetIconSize(glm::vec2 _Size);

 private:
  bool m_IsActive = false;
};

}  // namespace game
