/*
 * Drives one reward cell: whether it is shown, its icon, its amount text, and the icon's place and
 * size. Each setter looks up the reference it needs and does nothing when that reference is empty,
 * so a cell may go without an icon or a label.
 */
#include "game/shop/ui/ShopRewardSpot.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace game {

ENG_COMPONENT(ShopRewardSpot);

void ShopRewardSpot::BindFields(eng::Fields<ShopRewardSpot>& f) {
  f("m_UIKey", &ShopRewardSpot::m_UIKey);
  f("m_RewardIcon", &ShopRewardSpot::m_RewardIcon);
  f("m_RewardAmount", &ShopRewardSpot::m_RewardAmount);
  f("m_ActiveDependencies", &ShopRewardSpot::m_ActiveDependencies);
}

// The request is also stored in m_IsActive, so IsActive reports the last call made here and false
// before the first one.
void ShopRewardSpot::SetActive(bool _Active) {
  m_IsActive = _Active;
  GetObject().SetActive(_Active);
  for (const eng::Ref<eng::Object>& dependency : m_ActiveDependencies)
    if (eng::Object* object = dependency.Get()) object->SetActive(_Active);
}

void ShopRewardSpot::SetImage(const std::string& _Sprite) {
  eng::ui::UiImage* icon = m_RewardIcon.Get();
  if (!icon) return;
  // Giving a sprite also switches the icon's object on, so a hidden icon appears.
  icon->GetObject().SetActive(true);
  icon->SetSprite(_Sprite);
}

void ShopRewardSpot::SetAmount(const std::string& _Amount) {
  if (eng::ui::Label* amount = m_RewardAmount.Get()) amount->SetText(_Amount);
}

void ShopRewardSpot::SetIconPos(glm::vec2 _Pos) {
  eng::ui::UiImage* icon = m_RewardIcon.Get();
  if (eng::ui::UiRect* rect = icon ? icon->GetObject().GetComponent<eng::ui::UiRect>() : nullptr) rect->SetAnchoredPosition(_Pos);
}

void ShopRewardSpot::SetIconSize(glm::vec2 _Size) {
  eng::ui::UiImage* icon = m_RewardIcon.Get();
  if (eng::ui::UiRect* rect = icon ? icon->GetObject().GetComponent<eng::ui::UiRect>() : nullptr) rect->SetSize(_Size);
}

}  // namespace game
