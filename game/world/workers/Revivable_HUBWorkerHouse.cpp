/*
 * Moves a worker's house from locked through payable to repaired by switching its need, its object
 * layer and three floating widgets. RefreshState rebuilds everything from the saved state,
 * OnWorkerRevived reacts to the worker, and Validate handles the moment of repair. OnEnter and
 * OnExit keep m_PlayerInside, which together with OffersUpgrade decides whether the upgrade widget
 * shows. The assignment is held as an index into m_WorkerCurrencies, whereas the panel counts in a
 * filtered list, so RefreshAffectationList and AffectationChosen translate between the two.
 */
#include "game/world/workers/Revivable_HUBWorkerHouse.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/GrindableManager.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/needs/WorldBuildingInfoBuble.h"
#include "game/economy/upgrades/LevelUpgradeData.h"
#include "game/ads/RVPayment.h"
#include "game/framework/ShopPrompt.h"
#include "game/economy/upgrades/WorldUpgradeUI.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/save/SaveManager.h"
#include "game/world/workers/AffectationUI.h"
#include "game/world/workers/HUB_Worker.h"

namespace game {

ENG_COMPONENT(Revivable_HUBWorkerHouse);

void Revivable_HUBWorkerHouse::BindFields(eng::Fields<Revivable_HUBWorkerHouse>& f) {
  Revivable_Repairable::BindFields(f);
  f("m_Worker", &Revivable_HUBWorkerHouse::m_Worker);
  f("m_AffectationUITemplate", &Revivable_HUBWorkerHouse::m_AffectationUITemplate);
  f("m_InfoUITemplate", &Revivable_HUBWorkerHouse::m_InfoUITemplate);
  f("m_InfoUIText", &Revivable_HUBWorkerHouse::m_InfoUIText);
  f("m_SpawnPoint", &Revivable_HUBWorkerHouse::m_SpawnPoint);
  f("m_UpgradeUITemplate", &Revivable_HUBWorkerHouse::m_UpgradeUITemplate);
  f("m_UpgradeData", &Revivable_HUBWorkerHouse::m_UpgradeData);
  f("m_WorkerCurrencies", &Revivable_HUBWorkerHouse::m_WorkerCurrencies);
  f("m_AffectationUILocalPos", &Revivable_HUBWorkerHouse::m_AffectationUILocalPos);
  f("m_UpgradeUILocalPos", &Revivable_HUBWorkerHouse::m_UpgradeUILocalPos);
  f("m_InfoUILocalPos", &Revivable_HUBWorkerHouse::m_InfoUILocalPos);
  f("m_AffectationUIOffsets", &Revivable_HUBWorkerHouse::m_AffectationUIOffsets);
  f("m_UpgradeUIOffsets", &Revivable_HUBWorkerHouse::m_UpgradeUIOffsets);
  f("m_InfoUIOffsets", &Revivable_HUBWorkerHouse::m_InfoUIOffsets);
  f("m_UpgradeText", &Revivable_HUBWorkerHouse::m_UpgradeText);
}

// Returns null without a word when no template is set, since each widget is optional. A template
// whose root lacks W is logged and its instance destroyed, so no stray child stays under the
// house. Callers have to cope with null in both cases.
template <class W>
W* Revivable_HUBWorkerHouse::CreateWidget(const eng::Template* _Template, const glm::vec3& _LocalPos, const glm::vec2& _Offsets,
                                          const char* _What) {
  if (!_Template) return nullptr;
  eng::Object* object = GetWorld().Instantiate(*_Template, &GetObject());
  W* widget = object ? object->GetComponent<W>() : nullptr;
  if (!widget) {
    eng::Log::Error("Revivable_HUBWorkerHouse " + GetObject().Path() + ": " + _What + " template " + _Template->Id() +
                    " does not carry the widget on its root");
    if (object) GetWorld().Destroy(*object);
    return nullptr;
  }
  object->GetTransform().SetLocalPosition(glm::vec3(0));
  object->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  // The qualified call picks the base's Init: AffectationUI has an Init of its own with other
  // parameters, which would hide this one.
  widget->FollowCamera::Init(_LocalPos, _Offsets);
  return widget;
}

void Revivable_HUBWorkerHouse::OnCreate() {
  Revivable_Repairable::OnCreate();
  m_AffectationUI.Reset(CreateWidget<AffectationUI>(m_AffectationUITemplate, m_AffectationUILocalPos, m_AffectationUIOffsets, "m_AffectationUITemplate"));
  if (WorldBuildingInfoBuble* info = CreateWidget<WorldBuildingInfoBuble>(m_InfoUITemplate, m_InfoUILocalPos, m_InfoUIOffsets, "m_InfoUITemplate")) {
    info->SetText(m_InfoUIText);
    info->Hide();
    m_InfoUI.Reset(info);
  }
  if (m_UpgradeData && m_UpgradeUITemplate)
    if (WorldUpgradeUI* ui = WorldUpgradeUI::Create(m_UpgradeUITemplate, GetObject(), m_UpgradeUILocalPos, m_UpgradeUIOffsets)) {
      ui->InitStatTexts(m_UpgradeText);
      ui->Bind(*m_UpgradeData, GetObject(), c_RVPlacement);
      // Kept off until RefreshUpgrade or ShowPanels finds the player inside and a level left to
      // offer.
      ui->SetEnabled(false);
      ui->onUpgraded.Connect(*this, [this](int, bool) { OnUpgraded(); });
      m_UpgradeUI.Reset(ui);
    }
  // The need starts closed; RefreshState or OnWorkerRevived opens it once the house is payable.
  SetNeed(false);
  SetLayer("Default");
  if (HUB_Worker* worker = m_Worker.Get())
    m_WorkerConnection = worker->onRevived.Connect(*this, [this](bool, bool) { OnWorkerRevived(); });
  else
    eng::Log::Error("Revivable_HUBWorkerHouse " + GetObject().Path() + ": no m_Worker; it can never be paid for");
  // What the player carries can decide whether an upgrade is affordable, so each change of his
  // stack redraws the widget. He and his stack have to exist by now for this link to be made.
  Player* player = Player::Instance();
  if (PlayerStack* stack = player ? player->m_Stack.Get() : nullptr)
    m_StackConnection = stack->onCurrencyChanged.Connect(*this, [this] { RefreshUpgrade(RVPayment::IsRVAvailable()); });
}

// Both signals belong to other objects, the player's stack and the worker, so the links are cut
// here to keep them from calling into a house being torn down.
void Revivable_HUBWorkerHouse::OnTeardown() {
  Revivable_Repairable::OnTeardown();
  m_StackConnection.Disconnect();
  m_WorkerConnection.Disconnect();
}

void Revivable_HUBWorkerHouse::SetLayer(const char* _Layer) { GetObject().SetLayer(std::string_view(_Layer)); }

void Revivable_HUBWorkerHouse::SetNeed(bool _Enabled) {
  if (NeedCurrency* need = m_NeedCurrency.Get()) need->SetEnabled(_Enabled);
}

bool Revivable_HUBWorkerHouse::IsWorkerRescued() const {
  const HUB_Worker* worker = m_Worker.Get();
  return worker && worker->IsSaved();
}

// ---------------------------------------------------------------------------------------------
// Revival, repair, assignment

void Revivable_HUBWorkerHouse::RefreshState() {
  Revivable_Repairable::RefreshState();
  const HUB_Worker* worker = m_Worker.Get();
  if (IsRepaired()) {
    RefreshUpgrade(RVPayment::IsRVAvailable());
    ReadSavedAffectation();
    // WorkerHasAffectation checks only the range, so the entry itself is tested for null before
    // use. A restored choice goes through SetAffectation, a fresh one from the panel through
    // SetNewAffectation.
    if (WorkerHasAffectation())
      if (HUB_Worker* w = m_Worker.Get(); w && m_WorkerCurrencies[static_cast<std::size_t>(m_CurrencyIndex)])
        w->SetAffectation(*m_WorkerCurrencies[static_cast<std::size_t>(m_CurrencyIndex)]);
    SetLayer("Trigger");
    return;
  }
  // The layer follows payable alone, while the need also waits for the goal condition. A revived
  // house with a revived worker and an unmet goal thus gets the "NeedCurrency" layer with its need
  // still closed.
  const bool payable = IsRevived() && worker && worker->IsRevived();
  SetNeed(payable && CheckGoalCondition());
  SetLayer(payable ? "NeedCurrency" : "Trigger");
}

void Revivable_HUBWorkerHouse::OnWorkerRevived() {
  // A repaired house must keep its "Trigger" layer and closed need, which the lines below would
  // overwrite.
  if (IsRepaired()) return;
  const bool payable = IsRevived();
  SetNeed(payable && CheckGoalCondition());
  SetLayer(payable ? "NeedCurrency" : "Default");
}

void Revivable_HUBWorkerHouse::ReadSavedAffectation() {
  SaveManager* save = SaveManager::Instance();
  const int saved = save ? save->GetObjectIndex(c_AffectationSaveKey, GetObject(), false) : -1;
  // The range is tested before the entry is read. With 3 resources, a saved 2 is kept if that
  // entry is set, and a saved 3 falls back to -1 with a warning. A saved -1 is the normal "none
  // yet" and passes silently.
  const bool valid = saved >= 0 && saved < static_cast<int>(m_WorkerCurrencies.size()) && m_WorkerCurrencies[static_cast<std::size_t>(saved)];
  if (!valid && saved != -1)
    eng::Log::Warning("[Revivable_HUBWorkerHouse] " + GetObject().Path() + ": the saved assignment " + std::to_string(saved) +
                      " is not one of its " + std::to_string(m_WorkerCurrencies.size()) + " resources; the worker waits for one");
  m_CurrencyIndex = valid ? saved : -1;
}

void Revivable_HUBWorkerHouse::SaveAffectation() {
  // The number saved is a position in m_WorkerCurrencies, so reordering that list, or inserting
  // before its end, changes what existing saves mean.
  if (SaveManager* save = SaveManager::Instance()) save->SetObjectState(c_AffectationSaveKey, GetObject(), false, m_CurrencyIndex);
}

// The order matters. RefreshUpgrade and ShowPanels need IsRepaired to hold, so the base goes
// first. The assignment is cleared before OnEnter builds the panel from it, and the record is
// unlocked before OffersUpgrade is asked.
void Revivable_HUBWorkerHouse::Validate() {
  Revivable_Repairable::Validate();
  m_CurrencyIndex = -1;
  SaveAffectation();
  SetLayer("Trigger");
  if (m_UpgradeData) m_UpgradeData->Unlock(GetObject());
  RefreshUpgrade(RVPayment::IsRVAvailable());
  // Treats the player as standing inside, so the panels open at once instead of at his next visit.
  OnEnter();
  ShopPrompt::SetPendingStarterPackPopUp(c_StarterPackTrigger);
}

glm::vec3 Revivable_HUBWorkerHouse::GetWorkerTarget() const {
  const eng::Object* spot = m_SpawnPoint.Get();
  return spot ? spot->GetTransform().Position() : GetTransform().Position();
}

bool Revivable_HUBWorkerHouse::WorkerHasAffectation() const {
  return m_CurrencyIndex >= 0 && m_CurrencyIndex < static_cast<int>(m_WorkerCurrencies.size());
}

// Filters m_WorkerCurrencies down to what is available and finds the current choice in the result.
// If A, B and C are assignable and B is unavailable, the panel gets A and C, and a stored index of
// 2 is shown as selection 1. A current choice that is unavailable gives selection -1, but
// m_CurrencyIndex keeps it. Without a GrindableManager the list is empty.
void Revivable_HUBWorkerHouse::RefreshAffectationList() {
  m_AffectationCurrencies.clear();
  const GrindableManager* grindables = GrindableManager::Instance();
  for (const CurrencyData* kind : m_WorkerCurrencies)
    if (kind && grindables && grindables->IsGrindableAvailable(*kind)) m_AffectationCurrencies.push_back(kind);
  int selected = -1;
  if (WorkerHasAffectation()) {
    const CurrencyData* current = m_WorkerCurrencies[static_cast<std::size_t>(m_CurrencyIndex)];
    const auto it = std::find(m_AffectationCurrencies.begin(), m_AffectationCurrencies.end(), current);
    if (it != m_AffectationCurrencies.end()) selected = static_cast<int>(it - m_AffectationCurrencies.begin());
  }
  if (AffectationUI* panel = m_AffectationUI.Get()) panel->Init(*this, m_AffectationCurrencies, selected);
}

void Revivable_HUBWorkerHouse::AffectationChosen(int _Index) {
  if (_Index < 0 || _Index >= static_cast<int>(m_AffectationCurrencies.size())) {
    eng::Log::Warning("[Revivable_HUBWorkerHouse] " + GetObject().Path() + ": choice " + std::to_string(_Index) +
                      " is not on the panel any more");
    RefreshAffectationList();
    return;
  }
  const CurrencyData* kind = m_AffectationCurrencies[static_cast<std::size_t>(_Index)];
  // Goes back from the panel's list to the full one: with A and C shown out of A, B and C, choice
  // 1 is C and is stored as 2. The search succeeds because the panel's list was filled from
  // m_WorkerCurrencies; a kind listed twice yields its first position.
  const auto it = std::find(m_WorkerCurrencies.begin(), m_WorkerCurrencies.end(), kind);
  m_CurrencyIndex = static_cast<int>(it - m_WorkerCurrencies.begin());
  SaveAffectation();
  if (HUB_Worker* worker = m_Worker.Get()) worker->SetNewAffectation(*kind);
  onWorkerAffectation.Emit();
}

// ---------------------------------------------------------------------------------------------
// The player at the house

bool Revivable_HUBWorkerHouse::IsActive() const { return GetObject().ActiveInHierarchy(); }

// Handles three stages: with the worker not rescued only the info bubble is touched, with the
// worker rescued but the house unrepaired nothing is, and after the repair the assignment panel
// and the upgrade widget are.
void Revivable_HUBWorkerHouse::ShowPanels(bool _Show) {
  if (!IsWorkerRescued()) {
    if (WorldBuildingInfoBuble* info = m_InfoUI.Get()) _Show ? info->Show() : info->Hide();
    return;
  }
  if (!IsRepaired()) return;
  if (AffectationUI* panel = m_AffectationUI.Get()) _Show ? panel->Show() : panel->Hide();
  if (WorldUpgradeUI* ui = m_UpgradeUI.Get()) {
    if (_Show && OffersUpgrade()) ui->Refresh(RVPayment::IsRVAvailable());
    else ui->SetEnabled(false);
  }
}

void Revivable_HUBWorkerHouse::OnEnter() {
  m_PlayerInside = true;
  // Availability may have changed since the last visit, so the list is rebuilt before it is shown.
  RefreshAffectationList();
  ShowPanels(true);
}

void Revivable_HUBWorkerHouse::OnExit() {
  m_PlayerInside = false;
  ShowPanels(false);
}

// ---------------------------------------------------------------------------------------------
// Upgrades

void Revivable_HUBWorkerHouse::RefreshUpgrade(bool _RVAvailable) {
  m_IsRVAvailable = _RVAvailable;
  if (!IsRepaired() || !m_UpgradeData) return;
  // The capacity is passed on wherever the player stands and even without a widget; only the
  // display below depends on him.
  if (HUB_Worker* worker = m_Worker.Get())
    worker->SetWorkerCapacity(m_UpgradeData->GetWholeValue(LevelUpgrade::HUB_WORKER_CAPACITY, GetObject()));
  if (WorldUpgradeUI* ui = m_UpgradeUI.Get()) {
    if (m_PlayerInside && OffersUpgrade()) ui->Refresh(_RVAvailable);
    else ui->SetEnabled(false);
  }
}

// Nothing is offered before the repair unlocks the record, nor past the last level.
bool Revivable_HUBWorkerHouse::OffersUpgrade() const {
  return m_UpgradeData && m_UpgradeData->IsUnlocked(GetObject()) && !m_UpgradeData->IsMax(GetObject());
}

void Revivable_HUBWorkerHouse::Upgrade() {
  if (!m_UpgradeData || !m_UpgradeData->IsUnlocked(GetObject()) || m_UpgradeData->IsMax(GetObject())) return;
  m_UpgradeData->Upgrade(GetObject());
  if (WorldUpgradeUI* ui = m_UpgradeUI.Get()) ui->LaunchUpgradeAnimation();
  OnUpgraded();
}

// Reached from the widget's signal and from Upgrade. The refresh hands the worker his new capacity
// and, at the last level, turns the widget off because OffersUpgrade then says no.
void Revivable_HUBWorkerHouse::OnUpgraded() {
  RefreshUpgrade(RVPayment::IsRVAvailable());
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("LevelUpgrade");
}

}  // namespace game
