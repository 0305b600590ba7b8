/*
 * Keeps the cards of the choice in two parallel vectors: the same index in m_DataList and
 * m_ButtonList belongs to one bonus, so both must change together. Callers name a card by its
 * bonus record, which is looked up by address to find the button. Taps go the other way: a card
 * calls OnChoiceButton, the stop button calls OnLoseItButton, and both pass to BonusManager.
 * Adding a card does not set its look; that takes a later RefreshButton.
 */
#include "game/bonus/perma/PermaBonusView.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/perma/PermaBonusData.h"
#include "game/bonus/perma/PermaChoiceButton.h"
#include "game/missions/ui/ShowRef.h"

namespace game {

ENG_COMPONENT(PermaBonusView);

void PermaBonusView::BindFields(eng::Fields<PermaBonusView>& f) {
  View<PermaBonusView>::BindFields(f);
  f("m_TitleText", &PermaBonusView::m_TitleText);
  f("m_SubtitleText", &PermaBonusView::m_SubtitleText);
  f("m_ButtonTemplate", &PermaBonusView::m_ButtonTemplate).RootNeeds<PermaChoiceButton>("PermaChoiceButton");
  f("m_ButtonContainer", &PermaBonusView::m_ButtonContainer);
  f("m_LoseItButton", &PermaBonusView::m_LoseItButton);
}

void PermaBonusView::OnCreate() {
  View<PermaBonusView>::OnCreate();
  if (eng::ui::Button* button = m_LoseItButton.Get()) button->OnClick().Connect(*this, [this] { OnLoseItButton(); });
}

// Compares addresses, not contents, so callers must pass the same record object they gave to
// AddButton. Gives -1 when it has no card.
int PermaBonusView::IndexOf(const PermaBonusData& _Data) const {
  for (std::size_t i = 0; i < m_DataList.size(); ++i)
    if (m_DataList[i] == &_Data) return static_cast<int>(i);
  return -1;
}

PermaChoiceButton* PermaBonusView::GetButton(const PermaBonusData& _Data) const {
  const int index = IndexOf(_Data);
  return index < 0 ? nullptr : m_ButtonList[static_cast<std::size_t>(index)].Get();
}

void PermaBonusView::AddButton(const PermaBonusData& _Data) {
  if (!m_ButtonTemplate) {
    eng::Log::Error("PermaBonusView " + GetObject().Path() + ": m_ButtonTemplate is empty; no card for " + _Data.Id());
    return;
  }
  eng::Object* parent = m_ButtonContainer.Get();
  // Without a container the card hangs under the view's own object.
  eng::Object* object = GetWorld().Instantiate(*m_ButtonTemplate, parent ? parent : &GetObject());
  PermaChoiceButton* button = object ? object->GetComponent<PermaChoiceButton>() : nullptr;
  if (!button) {
    // An instance without the card component is destroyed at once, so no stray object stays on
    // screen and neither list gains an entry.
    if (object) GetWorld().Destroy(*object);
    return;
  }
  // Cards are told apart by their kind in paths and logs ("Cards/Choice_PermaBonus_Chest").
  object->SetName("Choice_" + _Data.Id());
  button->Init(_Data);
  // Only the address is kept, so the record must outlive its card.
  m_DataList.push_back(&_Data);
  m_ButtonList.emplace_back(button);
}

void PermaBonusView::RemoveButton(const PermaBonusData& _Data) {
  const int index = IndexOf(_Data);
  if (index < 0) return;
  // The card may already be gone; its entries are still erased below to keep the indexes matched.
  // Removing index 1 of three moves index 2 down to 1 in both lists.
  if (PermaChoiceButton* button = m_ButtonList[static_cast<std::size_t>(index)].Get()) GetWorld().Destroy(button->GetObject());
  m_DataList.erase(m_DataList.begin() + index);
  m_ButtonList.erase(m_ButtonList.begin() + index);
}

void PermaBonusView::RefreshButton(const PermaBonusData& _Data, bool _Available, bool _Chosen, bool _RVMode, bool _TicketMode) {
  if (PermaChoiceButton* button = GetButton(_Data)) button->Refresh(_Available, _Chosen, _RVMode, _TicketMode);
}

void PermaBonusView::EnableLoseItButton(bool _Enabled) { ShowRef(m_LoseItButton, _Enabled); }

bool PermaBonusView::IsLoseItButtonShown() const {
  const eng::ui::Button* button = m_LoseItButton.Get();
  return button && button->GetObject().ActiveSelf();
}

void PermaBonusView::ClearButtons() {
  for (const eng::Ref<PermaChoiceButton>& ref : m_ButtonList)
    if (PermaChoiceButton* button = ref.Get()) GetWorld().Destroy(button->GetObject());
  m_DataList.clear();
  m_ButtonList.clear();
}

void PermaBonusView::SetTitleText(const std::string& _Text) {
  if (eng::ui::Label* label = m_TitleText.Get()) label->SetText(_Text);
}

void PermaBonusView::SetSubtitleText(const std::string& _Text) {
  if (eng::ui::Label* label = m_SubtitleText.Get()) label->SetText(_Text);
}

void PermaBonusView::OnChoiceButton(const PermaBonusData& _Data) {
  if (BonusManager* bonuses = BonusManager::Instance()) bonuses->OnPermaChoiceButton(_Data);
}

void PermaBonusView::OnLoseItButton() {
  if (BonusManager* bonuses = BonusManager::Instance()) bonuses->EndPermaBonusChoice();
}

}  // namespace game
