/*
 * Reads the running game and turns it into plain values: Look gives what a player could see and
 * press in this frame, Progress gives counters taken without regard to the screen, for the report.
 * Look fills one Sight step by step, and the order matters: the player's reach is added to the
 * radii of resources, needs and machines, and popups are tested against the joystick's rest point.
 * Places to walk to are in world units, places to tap are in pixels, and most things are known by
 * their object path. What cannot be read is left out or keeps its default.
 */
#include "autoplay/view/GameScreenView.h"
#include "autoplay/view/HubScreenView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/economy/currency/Currency.h"
#include "game/bonus/RVBonus.h"
#include "game/bonus/RVBonusData_Chest.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/feedback/effects/ButtonUI.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/economy/desk/Desk.h"
#include "game/economy/desk/DeskManager.h"
#include "game/bonus/perma/PermaBonusView.h"
#include "game/bonus/perma/PermaChoiceButton.h"
#include "game/economy/desk/DeskView.h"
#include "game/economy/desk/ShopLine.h"
#include "engine/ui/Slider.h"
#include "game/player/BagManager.h"
#include "game/economy/machines/Converter.h"
#include "game/economy/machines/GenerateCurrency.h"
#include "game/economy/machines/GenerateCurrencyByHour.h"
#include "game/economy/machines/GenerateCurrencyByHourUI.h"
#include "game/economy/machines/GenerateCurrencyUI.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/zones/CurrencyZone_Dropable.h"
#include "game/world/workers/Revivable_WorkerHouse.h"
#include "game/economy/upgrades/UpgradeData.h"
#include "engine/ui/Label.h"
#include "game/combat/AttackManager.h"
#include "game/combat/OxygenView.h"
#include "game/combat/enemies/Enemy.h"
#include "game/combat/enemies/NewEnemy.h"
#include "game/framework/FSMManager.h"
#include "game/framework/IView.h"
#include "game/missions/GoalStep.h"
#include "game/missions/ui/GoalFilterView.h"
#include "game/missions/ui/GoalView.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/player/input/VisualJoystick.h"
#include "game/save/SaveManager.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/bubbles/BubbleSpotTimer.h"
#include "game/world/bubbles/Circle.h"
#include "game/world/bubbles/CircleManager.h"
#include "game/world/level/Level.h"
#include "game/world/structures/Revivable_Barrage.h"
#include "game/world/structures/Revivable_Bridge.h"
#include "game/world/structures/Revivable_Exploitable.h"
#include "game/world/structures/Revivable_NewBridge.h"
#include "game/world/structures/Revivable_Teleporter.h"
#include "game/world/workers/Revivable_HUBWorkerHouse.h"
#include "game/world/spaceship/Revivable_NewSpaceship.h"
#include "game/world/spaceship/Revivable_SpaceShip.h"

namespace autoplay {

namespace {

// Heights are left out, so a point on a slope measures the same as one on flat ground.
float Flat(const glm::vec3& _A, const glm::vec3& _B) { return glm::length(glm::vec2(_A.x - _B.x, _A.z - _B.z)); }

// The radius of a trigger volume in the world and its centre on the ground.
struct Reach {
  glm::vec3 center{0};
  float radius = 0;
};

// Only an active volume shaped as a capsule has a reach. The middle of its two ends, put at height
// 0, is the centre. Resources, units and extractors are skipped when the answer is empty, while
// the player and the teleporters keep their default radius.
std::optional<Reach> ReachOf(const eng::TriggerVolume* _Volume) {
  if (!_Volume || !_Volume->IsActiveAndEnabled()) return std::nullopt;
  const eng::WorldShape shape = _Volume->ComputeWorldShape();
  if (shape.kind != eng::WorldShape::Kind::Capsule) return std::nullopt;
  glm::vec3 c = (shape.a + shape.b) * 0.5f;
  c.y = 0;
  return Reach{c, shape.radius};
}

// A pad's box volume on the ground: its centre, and the radius of the circle inside it.
std::optional<Reach> PadOf(const eng::TriggerVolume* _Volume) {
  if (!_Volume || !_Volume->IsActiveAndEnabled()) return std::nullopt;
  const eng::WorldShape shape = _Volume->ComputeWorldShape();
  // A pad whose volume is no box is tried as a capsule, so callers need not know the shape.
  if (shape.kind != eng::WorldShape::Kind::Box) return ReachOf(_Volume);
  glm::vec3 c = shape.center;
  c.y = 0;
  // The shorter half side keeps the circle on the pad: half sides of 2 and 1 give a radius of 1,
  // where 2 would reach past the narrow edges.
  return Reach{c, std::min(shape.half.x, shape.half.z)};
}

// The save key names a kind throughout the sight, so resources, needs and the bag can be compared
// by it. Missing data gives an empty name.
std::string KindOf(const game::CurrencyData* _Data) { return _Data ? _Data->m_SaveKey : std::string(); }

// The middle of an interface element, in pixels (overlay canvases are laid out in pixels).
glm::vec2 MiddleOf(const eng::ui::UiRect& _Rect) {
  // Corners 0 and 2 lie across from each other, so their average is the middle.
  const auto corners = _Rect.WorldCorners();
  const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;
  return glm::vec2(middle.x, middle.y);
}

// A button of the interface a tap can press now, where it shows.
std::optional<ButtonSight> PressableButton(const eng::ui::Button* _Button) {
  // A button that is hidden, greyed out or without a rectangle gives nothing, so callers can pass
  // a null button and add only what comes back.
  if (!_Button || !_Button->IsActiveAndEnabled() || !_Button->IsInteractable()) return std::nullopt;
  const eng::ui::UiRect* rect = _Button->GetObject().GetComponent<eng::ui::UiRect>();
  if (!rect) return std::nullopt;
  return ButtonSight{_Button->GetObject().Path(), MiddleOf(*rect)};
}

}  // namespace

// The game's phase, the player's own state and the absence of a block must all agree. A missing
// singleton, as during a load, reads as not playing, so this can be asked at any time.
bool GameScreenView::IsPlaying() const {
  const game::FSMManager* phase = game::FSMManager::Instance();
  const game::Player* player = game::Player::Instance();
  return phase && phase->CurrentPhase == game::GamePhase::GAME && player && player->IsPlaying() && !player->IsBlocked();
}

int GameScreenView::Planet() const {
  // Read once the planet is loaded: the save is read by the game first, in its own order.
  const game::FSMManager* phase = game::FSMManager::Instance();
  // Relies on the order of the GamePhase values: those before START_TRANSITION answer 0 without
  // touching the save, and so does a missing save below.
  if (!phase || phase->CurrentPhase < game::GamePhase::START_TRANSITION) return 0;
  game::SaveManager* save = game::SaveManager::Instance();
  return save ? save->GetLevel() : 0;
}

glm::vec2 GameScreenView::ToScreen(const glm::vec3& _World) const {
  const eng::Camera* camera = eng::Camera::Main(m_World);
  // Without a camera this gives the pixel (0, 0), which looks like a real corner. The callers here
  // therefore ask OnScreen too, which is false in that case.
  if (!camera) return glm::vec2(0);
  const glm::vec3 p = camera->WorldToScreenPoint(_World);
  return glm::vec2(p.x, p.y);
}

bool GameScreenView::OnScreen(const glm::vec3& _World) const {
  const eng::Camera* camera = eng::Camera::Main(m_World);
  if (!camera) return false;
  // A point behind the camera still projects to some x and y, which may fall inside the screen, so
  // its depth is tested before them.
  const glm::vec3 p = camera->WorldToScreenPoint(_World);
  if (p.z <= 0) return false;  // behind the camera
  const eng::RenderSettings* settings = m_World.GetSystem<eng::RenderSettings>();
  if (!settings) return false;  // no screen yet
  const glm::vec2 size(settings->ScreenSize());
  // The margin is a share of each side: with a share of 0.1 and a width of 1000, x may run from
  // -100 to 1100.
  const glm::vec2 margin = size * c_ScreenMargin;
  return p.x >= -margin.x && p.y >= -margin.y && p.x <= size.x + margin.x && p.y <= size.y + margin.y;
}

Sight GameScreenView::Look() const {
  Sight sight;
  sight.time = m_World.GetTime().Now();
  sight.playing = IsPlaying();
  sight.planet = Planet();
  LookAtPlayer(sight);
  LookAtJoystick(sight);
  // Without a player only the time, the playing flag, the planet and the joystick are filled; the
  // lists stay empty.
  if (!game::Player::Instance()) return sight;
  LookAtResources(sight);
  LookAtUnits(sight);
  LookAtNeeds(sight);
  LookAtAir(sight);
  LookAtButtons(sight);
  LookAtPointedButtons(sight);
  LookAtPopups(sight);
  LookAtMission(sight);
  LookAtFilter(sight);
  LookAtPermaChoice(sight);
  LookAtDesk(sight);
  LookAtEnemies(sight);
  HubScreenView::Look(m_World, *this, sight);
  LookAtBonuses(sight);
  LookAtMachines(sight);
  LookAtTeleporters(sight);
  return sight;
}

void GameScreenView::LookAtPlayer(Sight& _Sight) const {
  const game::Player* player = game::Player::Instance();
  if (!player) return;
  PlayerSight& p = _Sight.player;
  p.position = player->GetTransform().Position();
  // This floor, like the ones on drain, speed and shot interval below, keeps the value above zero,
  // so a division by it stays finite. It is set before the gauge is read, which needs it.
  p.oxygenMax = std::max(player->GetLifeBase(), 1e-3f);
  // The gauge top left shows the oxygen; without one, the bar over the astronaut shows the same.
  const game::OxygenView* gauge = game::OxygenView::Instance();
  // The gauge gives a share, so it is turned back into oxygen: a fill of 0.5 with a maximum of 40
  // gives 20.
  p.oxygen = gauge ? gauge->GetFillAmount() * p.oxygenMax : player->GetLife();
  p.oxygenDrainPerSecond = std::max(player->m_DecreaseLifeSpeed, 1e-3f);
  p.speed = std::max(player->m_Speed, 0.1f);
  if (auto reach = ReachOf(player->GetObject().GetComponent<eng::TriggerVolume>())) p.reach = reach->radius;
  p.inBubble = player->IsInBubble();
  p.dead = player->IsDead();
  p.busy = player->GetState() == game::Player::State::GRIND;
  p.toolLevel = player->m_GrindLevel;
  p.gunRange = player->m_AttackRangeBase;
  p.firePower = static_cast<float>(player->m_FirePower);
  p.shotInterval = std::max(player->m_AttackFirerate, 1e-3f);
  if (const game::PlayerStack* stack = player->m_Stack.Get()) {
    p.bagLoad = stack->GetBagCurrencyCount();
    // 0 stands for a bag without limit, so a reader has to test for it before taking capacity
    // minus load as the room left.
    p.bagCapacity = stack->IsInfiniteStacking() ? 0 : stack->GetMaxCapacity();
    const auto& kinds = stack->GetCurrencyTypes();
    // The place of a kind in the list is also the index the stack counts by. Kinds with a count of
    // 0 are listed as well.
    for (std::size_t i = 0; i < kinds.size(); ++i) p.carried.emplace_back(KindOf(kinds[i]), stack->GetCurrencyCount(static_cast<int>(i)));
  }
}

void GameScreenView::LookAtJoystick(Sight& _Sight) const {
  const game::VisualJoystick* joystick = m_World.FindFirst<game::VisualJoystick>(false);
  // A joystick put away (a map over the screen, the planet over) is not there to drag.
  if (!joystick || !joystick->IsActiveAndEnabled() || joystick->IsHidden()) return;
  // The rectangle set on the joystick is preferred, then the one on its own object. With neither,
  // or on a canvas that is no overlay, the joystick stays absent, because its place could not be
  // read as pixels.
  const eng::ui::UiRect* area = joystick->m_Transform.Get();
  if (!area) area = joystick->GetObject().GetComponent<eng::ui::UiRect>();
  const eng::ui::Canvas* canvas = area ? area->GetCanvas() : nullptr;
  if (!area || !canvas || !canvas->IsOverlay()) return;
  // On an overlay canvas world positions are pixels: the base's rest point is the area's pivot
  // moved by the rest position, scaled to the screen.
  const float scale = canvas->ScaleFactor();
  const glm::vec3 pivot = area->GetTransform().Position();
  _Sight.joystick.present = true;
  // With a scale of 2, a pivot at (100, 100) and a rest position of (50, 30), the base rests at
  // (200, 160). The amplitude is scaled alike, so a drag can be measured in pixels.
  _Sight.joystick.rest = glm::vec2(pivot.x, pivot.y) + joystick->m_StartPosition * scale;
  _Sight.joystick.amplitude = joystick->m_Amplitude * scale;
}

void GameScreenView::LookAtResources(Sight& _Sight) const {
  for (const game::GrindCurrency* g : m_World.FindAll<game::GrindCurrency>(false)) {
    if (!g->IsActiveAndEnabled() || !g->GetCurrencyData()) continue;
    const auto reach = ReachOf(g->m_Trigger.Get());
    if (!reach || !OnScreen(reach->center)) continue;
    ResourceSight r;
    r.id = g->GetObject().Path();
    r.kind = KindOf(g->GetCurrencyData());
    r.position = reach->center;
    // Two circles touch once their centres are as near as the sum of their radii: 1.5 for the
    // resource and 0.5 for the astronaut let him work from 2 away.
    r.reach = reach->radius + _Sight.player.reach;
    // A resource that cannot be harvested now is still listed, along with the tool level its kind
    // asks for, so the reader can tell it from one that is not there.
    r.harvestable = g->CanBeGrinded();
    r.toolLevel = g->GetCurrencyData()->m_MinToolLevel;
    _Sight.resources.push_back(std::move(r));
  }
}

void GameScreenView::LookAtUnits(Sight& _Sight) const {
  for (const game::Currency* unit : m_World.FindAll<game::Currency>(false)) {
    // Collected and flying units are left out because the place they are at now is no goal for a
    // walk.
    if (!unit->IsActiveAndEnabled() || unit->IsCollected() || unit->IsPassive() || unit->IsFlying()) continue;
    const auto reach = ReachOf(unit->m_Trigger.Get());
    if (!reach || !OnScreen(reach->center) || !unit->m_CurrencyData) continue;
    _Sight.units.push_back({KindOf(unit->m_CurrencyData), reach->center, unit->m_CurrencyData->m_IsInBag});
  }
}

void GameScreenView::LookAtNeeds(Sight& _Sight) const {
  for (const game::NeedCurrency* need : m_World.FindAll<game::NeedCurrency>(false)) {
    if (!need->IsActiveAndEnabled() || !need->IsEnabled() || need->IsValidated()) continue;
    // The pay area is the trigger under the need; a need without one is paid nowhere.
    std::optional<Reach> area;
    // The first child volume that ReachOf can measure is the pay area. One that is inactive or of
    // another shape leaves `area` empty and the search goes on.
    for (const eng::TriggerVolume* v : need->GetObject().GetComponentsInChildren<eng::TriggerVolume>(false))
      if ((area = ReachOf(v))) break;
    if (!area || !OnScreen(area->center)) continue;
    NeedSight n;
    n.id = need->GetObject().Path();
    const eng::Object* parent = need->GetObject().Parent();
    // The need hangs under the structure it belongs to, so the parent's name is used; a need
    // without a parent goes by its own.
    n.owner = parent ? parent->Name() : need->GetObject().Name();
    n.position = area->center;
    n.reach = area->radius + _Sight.player.reach;
    // A bridge's or a barricade's area is drawn over the water or the rocks: the player stands on
    // the ground it covers, on his side.
    if (const auto stand = StandPoint(area->center, area->radius, _Sight.player.position)) {
      n.position = *stand;
      // A stand point off the middle has less room around it, so the reach becomes twice the gap
      // to the edge, and at least 0.6. With a radius of 3 and a point 2 from the centre it is 2,
      // not 3 plus the player's reach.
      n.reach = std::max(0.6f, 2 * (area->radius - Flat(*stand, area->center)));
    }
    for (const game::NeedCurrency::Need& owed : need->GetNeeds()) {
      // Entries without data, skipped ones and those paid in full are dropped; a need left with
      // none is not listed at all.
      if (!owed.m_Data || need->IsSkipped(owed) || owed.GetRemCount() <= 0) continue;
      n.owed.emplace_back(KindOf(owed.m_Data), owed.GetRemCount());
    }
    if (!n.owed.empty()) _Sight.needs.push_back(std::move(n));
  }
}

// Finds ground inside an area whose middle has none. Sixteen points on a ring at 0.6 of the radius
// are each moved to ground near them, and the one closest to the player wins, which puts him on
// his own side. The answer is empty when the middle is ground and also when nothing was found; the
// caller keeps the centre in both cases.
std::optional<glm::vec3> GameScreenView::StandPoint(const glm::vec3& _Center, float _Radius, const glm::vec3& _Player) const {
  const eng::NavSystem* nav = m_World.GetSystem<eng::NavSystem>();
  if (!nav || nav->FindNearestPoint(_Center, 0.3f)) return std::nullopt;  // the middle is ground: stand there
  constexpr int c_Directions = 16;
  std::optional<glm::vec3> best;
  for (int i = 0; i < c_Directions; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / c_Directions;
    const glm::vec3 probe = _Center + glm::vec3(std::cos(angle), 0, std::sin(angle)) * (_Radius * 0.6f);
    const auto ground = nav->FindNearestPoint(probe, _Radius * 0.3f);
    // With a radius of 2 a probe lies 1.2 out and may move 0.6 farther, to 1.8. Ground beyond 1.6
    // is refused, so the point does not end up at the very edge.
    if (!ground || Flat(*ground, _Center) > _Radius * 0.8f) continue;
    if (!best || Flat(*ground, _Player) < Flat(*best, _Player)) best = ground;
  }
  return best;
}

void GameScreenView::LookAtAir(Sight& _Sight) const {
  const game::CircleManager* circles = game::CircleManager::Instance();
  if (!circles) return;
  for (const eng::Ref<game::Circle>& ref : circles->GetCircles()) {
    const game::Circle* circle = ref.Get();
    // The player's own circle goes where he goes, so it is no place to head for; a circle without
    // a radius holds no air.
    if (!circle || circle->IsPlayer() || !circle->IsActiveAndEnabled() || circle->GetRadius() <= 0) continue;
    glm::vec3 c = circle->GetTransform().Position();
    c.y = 0;
    _Sight.air.push_back({c, circle->GetRadius()});
  }
}

void GameScreenView::LookAtButtons(Sight& _Sight) const {
  for (const game::BubbleSpotTimer* timer : m_World.FindAll<game::BubbleSpotTimer>(false)) {
    const eng::ui::Button* button = timer->m_InflateButton.Get();
    const eng::Object* owner = timer->GetObject().Parent();
    const game::BubbleSpot* spot = owner ? owner->GetComponent<game::BubbleSpot>() : nullptr;
    // A shown timer gives a countdown while its inflate button is not available, and a button to
    // tap once it can be pressed. The time left comes from the spot on the timer's parent, so a
    // timer without one gives no countdown.
    if (timer->IsShown() && !timer->IsInflateButtonAvailable() && spot && OnScreen(owner->GetTransform().Position()))
      _Sight.countdowns.push_back({timer->GetObject().Path(), owner->GetTransform().Position(), spot->GetRemainingTime().TotalSeconds()});
    if (!timer->IsShown() || !timer->IsInflateButtonInteractable() || !button || !button->IsActiveAndEnabled()) continue;
    const eng::ui::UiRect* rect = button->GetObject().GetComponent<eng::ui::UiRect>();
    if (!rect) continue;
    // These corners are points in the world, so their middle goes through the camera, unlike the
    // overlay buttons that MiddleOf reads as pixels.
    const auto corners = rect->WorldCorners();
    const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;  // a world-space canvas over the bubble
    if (!OnScreen(middle)) continue;
    _Sight.buttons.push_back({button->GetObject().Path(), ToScreen(middle)});
  }
}

void GameScreenView::LookAtPointedButtons(Sight& _Sight) const {
  // A button of the top bar a tutorial arrow points at is one the player is asked to press.
  const game::ProgressionView* bar = game::ProgressionView::Instance();
  if (!bar || !bar->IsActiveAndEnabled()) return;
  // The shop's badge says the daily reward can be claimed: a player opens the shop for it.
  if (const eng::Object* badge = bar->m_FreeItemAvailable.Get(); badge && badge->ActiveInHierarchy())
    if (auto shop = PressableButton(bar->m_ShopButton.Get())) _Sight.buttons.push_back(*shop);
  // Each arrow is paired with the button it points at. The button is added only while its arrow is
  // active, and a missing arrow or button drops the pair.
  const std::pair<const eng::Object*, const eng::ui::Button*> pointed[] = {{bar->m_TutoArrowZoom.Get(), bar->m_ZoomButton.Get()},
                                                                          {bar->m_TutoArrowMiniMap.Get(), bar->m_MiniMapButton.Get()}};
  for (const auto& [arrow, button] : pointed)
    if (arrow && arrow->ActiveInHierarchy())
      if (auto pressable = PressableButton(button)) _Sight.buttons.push_back(*pressable);
}

// The extractors with their stock, a full hourly mine's claim button and the converters' input pads.
void GameScreenView::LookAtMachines(Sight& _Sight) const {
  for (const game::GenerateCurrency* machine : m_World.FindAll<game::GenerateCurrency>(false)) {
    const game::GenerateCurrencyUI* widget = machine->GetCurrencyUI();
    // A player reads the stock from the widget, so a machine whose widget is hidden is not listed
    // even while it generates.
    if (!machine->IsGenerating() || !widget || !widget->IsShown()) continue;
    const auto reach = ReachOf(machine->GetObject().GetComponent<eng::TriggerVolume>());
    if (!reach || !OnScreen(reach->center)) continue;
    _Sight.machines.push_back({machine->GetObject().Path(), KindOf(machine->m_CurrencyData), reach->center,
                               reach->radius + _Sight.player.reach, machine->GetCount(), machine->GetMaxCapacity()});
  }
  for (const game::GenerateCurrencyByHour* mine : m_World.FindAll<game::GenerateCurrencyByHour>(false)) {
    const game::GenerateCurrencyByHourUI* widget = mine->GetUI();
    if (!widget || !widget->IsShown() || !widget->IsButtonEnabled()) continue;
    const eng::ui::Button* button = widget->m_ClaimButton.Get();
    // The rectangle is taken only from an active button, so the one null test below covers a
    // missing button, an inactive one and one without a rectangle.
    const eng::ui::UiRect* rect = button && button->IsActiveAndEnabled() ? button->GetObject().GetComponent<eng::ui::UiRect>() : nullptr;
    if (!rect) continue;
    const auto corners = rect->WorldCorners();
    const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;  // a world-space canvas over the mine
    if (OnScreen(middle)) _Sight.buttons.push_back({button->GetObject().Path(), ToScreen(middle)});
  }
  // A rescued worker's house: its zone holds what he brought; a player takes it by walking onto the
  // units, so the errand's spot is the first unit lying there.
  for (const game::Revivable_WorkerHouse* house : m_World.FindAll<game::Revivable_WorkerHouse>(false)) {
    const game::CurrencyZone* zone = house->GetCurrencyZone();
    if (!house->IsRepaired() || !zone || !zone->IsEnabled() || !zone->m_CurrencyType) continue;
    // One entry stands for the whole zone, with its taken spots as the stock and all its spots as
    // the capacity. The loop stops at the first unit that lies still and on the screen; if there
    // is none, the house is not listed.
    for (const game::CurrencyZone::DropSpot& spot : zone->GetDropSpots()) {
      const game::Currency* unit = spot.m_Currency.Get();
      if (!unit || spot.m_IsMoving || !OnScreen(unit->GetTransform().Position())) continue;
      // The unit's trigger is not measured here; twice the player's reach is taken as the sum of
      // the two radii.
      _Sight.machines.push_back({zone->GetObject().Path(), KindOf(zone->m_CurrencyType), unit->GetTransform().Position(),
                                 2 * _Sight.player.reach, zone->GetNbSpotTaken(), zone->GetNbSpot()});
      break;
    }
  }
  for (const game::Converter* converter : m_World.FindAll<game::Converter>(false)) {
    if (!converter->IsRepaired()) continue;
    // Each need has a pad of its own, so one converter can give several feeds, each with its own
    // kind. A pad with a capacity of 0 or less is left out, since nothing can be brought to it.
    for (const game::Converter::Need& need : converter->m_Needs) {
      const game::CurrencyZone_Dropable* zone = need.m_CurrencyZone.Get();
      if (!zone || !zone->IsEnabled() || !zone->m_CurrencyType || zone->GetCapacity() <= 0) continue;
      std::optional<Reach> area;
      // Pads may be boxes, hence PadOf and not ReachOf. The first child volume it can measure is
      // used.
      for (const eng::TriggerVolume* v : zone->GetObject().GetComponentsInChildren<eng::TriggerVolume>(false))
        if ((area = PadOf(v))) break;
      if (!area || !OnScreen(area->center)) continue;
      _Sight.feeds.push_back({zone->GetObject().Path(), KindOf(zone->m_CurrencyType), area->center,
                              area->radius + _Sight.player.reach, zone->GetCapacity()});
    }
  }
}

// The desk where it stands (its pad), and what its rows ask.
void GameScreenView::LookAtDesk(Sight& _Sight) const {
  const game::Desk_Character* desk = game::Desk_Character::Instance();
  const game::DeskManager* manager = game::DeskManager::Instance();
  const game::Player* player = game::Player::Instance();
  // The desk, its manager, its spot and an active object are all needed; otherwise `present` stays
  // false and the other fields mean nothing.
  if (!desk || !manager || !desk->GetDeskSpot() || !desk->GetObject().ActiveInHierarchy()) return;
  DeskSight& d = _Sight.desk;
  d.present = true;
  // The pad is not tested against the screen, so the desk can be walked to from afar.
  d.position = desk->GetDeskSpot()->GetTransform().Position();
  // The money is read from the player's stack. Without a player or money data the desk is still
  // present, with its money left at the default.
  if (const game::PlayerStack* stack = player ? player->m_Stack.Get() : nullptr; stack && stack->m_MoneyData) {
    d.money = stack->GetCurrencyCount(*stack->m_MoneyData);
    d.moneyKind = KindOf(stack->m_MoneyData);
  }
  for (const game::UpgradeData* upgrade : manager->GetUpgrades()) {
    const bool maxed = upgrade->IsMax();
    // A maxed upgrade stays in the list with a price of 0, so the flag has to be read before the
    // price or the row would look free.
    d.offers.push_back({upgrade->m_SaveKey, maxed ? 0 : upgrade->GetNextPrice(), maxed});
  }
  if (const game::ProgressionView* bar = game::ProgressionView::Instance(); bar && bar->IsVisible())
    if (auto button = PressableButton(bar->m_DeskButton.Get())) d.sellButton = *button;
  LookAtSellTab(d);
}

// The sell tab's lines while it shows: the kind, the amount its button sells, where its slider lies.
void GameScreenView::LookAtSellTab(DeskSight& _Desk) const {
  const game::DeskView* view = game::DeskView::Instance();
  const game::BagManager* bag = game::BagManager::Instance();
  // The view can show with another tab selected, so both are tested. `sellTab` lets a reader tell
  // an empty list from a tab that is not open.
  if (!view || !bag || !view->IsVisible() || !view->IsShopTabSelected()) return;
  _Desk.sellTab = true;
  const auto& lines = bag->GetLines();
  for (const auto& ref : view->GetShopLines()) {
    const game::ShopLine* line = ref.Get();
    // A line on the screen points into the bag's list by index. The sign is tested before the
    // cast, because -1 would turn into a huge unsigned number.
    if (!line || line->m_Index < 0 || static_cast<std::size_t>(line->m_Index) >= lines.size()) continue;
    const game::BagManager::SellLine& data = lines[static_cast<std::size_t>(line->m_Index)];
    const auto button = PressableButton(line->m_SellButton.Get());
    const eng::ui::Slider* slider = line->m_Slider.Get();
    const eng::ui::UiRect* rect = slider ? slider->GetObject().GetComponent<eng::ui::UiRect>() : nullptr;
    // A rectangle can only come from a slider that exists, so testing `rect` first covers a null
    // slider before it is asked whether it is active.
    if (!button || !rect || !slider->IsActiveAndEnabled() || !data.m_Enabled) continue;
    const auto corners = rect->WorldCorners();
    const float y = (corners[0].y + corners[2].y) * 0.5f;
    // The slider's ends are given left first, at half its height, whichever way its corners run:
    // corners at x 300 and 100 give ends at 100 and 300.
    _Desk.sellLines.push_back({KindOf(data.m_Data), data.m_Count, data.m_SellAmount, *button, {std::min(corners[0].x, corners[2].x), y},
                               {std::max(corners[0].x, corners[2].x), y}});
  }
}

namespace {

// A guard keeps the id of its place: the one its spot brings back is the same guard to a player.
std::string EnemyId(const game::EnemyBase& _Enemy) {
  const glm::vec3 spot = _Enemy.GetStartSpot();
  char at[48];
  std::snprintf(at, sizeof at, "@%.1f,%.1f", static_cast<double>(spot.x), static_cast<double>(spot.z));
  return _Enemy.GetObject().Path() + at;
}

}  // namespace

void GameScreenView::LookAtEnemies(Sight& _Sight) const {
  const game::AttackManager* attacks = game::AttackManager::Instance();
  if (!attacks) return;
  for (const eng::Ref<game::IAttack>& ref : attacks->GetAttacks()) {
    // The list holds the general attack interface. The cast gives null for an empty reference and
    // for anything that is not an enemy, and both are skipped.
    const auto* enemy = dynamic_cast<const game::EnemyBase*>(ref.Get());
    if (!enemy || !enemy->GetObject().ActiveInHierarchy() || !OnScreen(enemy->GetAttackPosition())) continue;
    EnemySight e;
    e.id = EnemyId(*enemy);
    e.position = enemy->GetAttackPosition();
    e.position.y = 0;
    // A fallen guard that is still active stays in the list with this flag set, so a reader has to
    // test it before treating the entry as a danger.
    e.fallen = enemy->IsDead();
    const game::Player* player = game::Player::Instance();
    const auto state = enemy->GetState();
    // Engaged means alive, with the player as its target, and walking to him or attacking. Having
    // him as the target in another state is not enough.
    e.engaged = !e.fallen && player && enemy->GetCurrentTarget() == player &&
                (state == game::EnemyBase::State::GO_TO_TARGET || state == game::EnemyBase::State::ATTACKING);
    e.leaveRadius = enemy->m_AttackOutRange;
    const float total = enemy->GetTotalLife();
    // The bar comes first because it is what a player sees. Without one the share is life over
    // total life, and a total of 0 gives 0 instead of a division by zero.
    e.lifeFill = enemy->m_LifeBar ? enemy->m_LifeBar->GetFillAmount() : (total > 0 ? enemy->GetLife() / total : 0.f);
    e.life = std::max(0.f, enemy->GetLife());
    e.shotDamage = static_cast<float>(enemy->m_BulletDamage);
    e.shotInterval = std::max(enemy->m_AttackFirerate, 1e-3f);
    // The two enemy types keep their danger radius and their reward in different members. An enemy
    // of neither type keeps the defaults for both.
    if (const auto* guard = dynamic_cast<const game::NewEnemy*>(enemy)) {
      e.dangerRadius = guard->m_TriggerRadius;
      e.rewardKind = KindOf(guard->m_RewardData);
    } else if (const auto* camp = dynamic_cast<const game::Enemy*>(enemy)) {
      e.camp = true;
      e.dangerRadius = enemy->m_AttackRange;
      // The sight has room for one reward kind, so the first pack that goes into the bag is taken
      // and the others are passed over.
      for (const game::CurrencyPack& pack : camp->m_Rewards)
        if (pack.m_Data && pack.m_Data->m_IsInBag) {
          e.rewardKind = KindOf(pack.m_Data);
          break;
        }
    }
    _Sight.enemies.push_back(std::move(e));
  }
}

void GameScreenView::LookAtPopups(Sight& _Sight) const {
  std::vector<std::pair<int, PopupSight>> shown;
  for (game::IView* view : m_World.FindAll<game::IView>(false)) {
    const auto* component = dynamic_cast<const eng::Component*>(view);
    // A view in front of the game is one that takes the touch meant for the joystick; a view
    // beside it (the settings button) is not in the way.
    // One that puts the joystick away (the planet's map) is in front wherever it stands.
    if (!component || !view->IsVisible() || view->IsIgnoredForMovements()) continue;
    // With no joystick on the screen there is no point to test, so only a view that puts it away
    // can pass. LookAtJoystick therefore has to run before this.
    if (!view->HidesJoystick() && (!_Sight.joystick.present || !view->IsOverUI(_Sight.joystick.rest))) continue;
    // The mission panel and the goal filter are read for what they ask (LookAtMission, LookAtFilter).
    // So is the permanent-bonus choice (LookAtPermaChoice).
    if (dynamic_cast<const game::GoalView*>(view) || dynamic_cast<const game::GoalFilterView*>(view) ||
        dynamic_cast<const game::PermaBonusView*>(view))
      continue;
    PopupSight popup;
    popup.id = component->GetObject().Path();
    for (const eng::ui::Button* button : component->GetObject().GetComponentsInChildren<eng::ui::Button>(false)) {
      const eng::ui::UiRect* rect = button->GetObject().GetComponent<eng::ui::UiRect>();
      if (!rect || !button->IsInteractable()) continue;
      const eng::ui::Label* label = button->GetObject().GetComponentInChildren<eng::ui::Label>(false);
      // A button without a label is kept with an empty text, since it can still be tapped by its
      // place.
      popup.buttons.push_back({label ? label->GetText() : std::string(), {button->GetObject().Path(), MiddleOf(*rect)}});
    }
    // A view with no button to press is left out, as it offers nothing to tap. The layer is kept
    // beside the popup for the sort below.
    if (!popup.buttons.empty()) shown.emplace_back(view->GetLayerIndex(), std::move(popup));
  }
  // The highest layer comes first, as the view on top takes the touch. Views on the same layer
  // keep the order they were found in: layers 1, 3, 1 come out as 3, 1, 1.
  std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [layer, popup] : shown) _Sight.popups.push_back(std::move(popup));
}

void GameScreenView::LookAtTeleporters(Sight& _Sight) const {
  for (const game::Revivable_Teleporter* pad : m_World.FindAll<game::Revivable_Teleporter>(false)) {
    const game::Revivable_Teleporter* other = pad->m_TeleporterTarget.Get();
    // Both pads must be repaired and point at each other, so a pad that leads to one with another
    // target is left out. Each active pad gives its own entry, and a working pair is therefore
    // listed once from either end. Being off the screen does not matter.
    if (!pad->IsActive() || !pad->IsRepaired() || !other || !other->IsRepaired() || other->m_TeleporterTarget.Get() != pad) continue;
    TeleporterSight t;
    t.id = pad->GetObject().Path();
    t.position = pad->GetTransform().Position();
    t.destination = other->GetTransform().Position();
    if (auto reach = ReachOf(pad->GetObject().GetComponent<eng::TriggerVolume>())) t.radius = reach->radius;
    _Sight.teleporters.push_back(t);
  }
}

void GameScreenView::LookAtMission(Sight& _Sight) const {
  const game::GoalView* panel = game::GoalView::Instance();
  if (!panel || !panel->IsVisible() || !panel->IsActiveAndEnabled()) return;
  MissionSight& m = _Sight.mission;
  m.shown = true;
  const std::string number = panel->GetMissionText();  // "Mission N"
  const auto digit = number.find_first_of("0123456789");
  // Reading starts at the first digit, so "Mission 12" gives 12 whatever word stands before it. A
  // text without digits leaves the default number.
  if (digit != std::string::npos) m.number = static_cast<int>(std::strtol(number.c_str() + digit, nullptr, 10));
  if (const eng::ui::Label* text = panel->m_GoalText.Get()) m.text = text->GetText();
  m.claim = panel->IsInGetRewardState();
  if (auto button = PressableButton(panel->m_GoalButton.Get())) m.panel = *button;
  const game::Level* level = game::Level::Instance();
  const game::GoalStep* step = level ? level->GetCurrentGoal() : nullptr;
  // The panel's text, claim state and button are filled by now and stay valid without a current
  // step; only the name and the target are missing then.
  if (!step) return;
  m.name = step->GetObject().Name();
  // The goal arrow stands over the target; a player follows it even when it is off the screen.
  if (const eng::Object* target = step->GetTarget()) {
    m.hasTarget = true;
    m.targetName = target->Name();
    m.target = target->GetTransform().Position();
    m.target.y = 0;
  }
}

void GameScreenView::LookAtFilter(Sight& _Sight) const {
  const game::GoalFilterView* filter = game::GoalFilterView::Instance();
  if (!filter || !filter->IsVisible() || !filter->IsActiveAndEnabled()) return;
  const eng::ui::UiRect* hole = filter->m_GoalHoleRT.Get();
  const eng::ui::Button* button = filter->m_GoalButton.Get();
  // Both are needed: the path comes from the button, the place to tap from the hole.
  if (!hole || !button) return;
  _Sight.filter.shown = true;
  // The hole is where the finger goes: the button in it borrows the real button's action.
  _Sight.filter.hole = {button->GetObject().Path(), MiddleOf(*hole)};
}

void GameScreenView::LookAtPermaChoice(Sight& _Sight) const {
  const game::PermaBonusView* view = game::PermaBonusView::Instance();
  if (!view || !view->IsVisible() || !view->IsActiveAndEnabled()) return;
  PermaChoiceSight& perma = _Sight.perma;
  // Set before the fade is tested, so during the fade the choice reads as shown with nothing to
  // press, not as absent.
  perma.shown = true;
  // While the view fades in its cards take no tap yet: nothing is listed until they do.
  if (view->IsTransitioning()) return;
  for (const game::PermaBonusData* data : view->GetDataList()) {
    const game::PermaChoiceButton* card = view->GetButton(*data);
    // Cards with any other look are not free to take and stay out of the list.
    if (!card || card->GetLook() != game::PermaChoiceButton::Look::NORMAL) continue;
    if (auto button = PressableButton(card->m_Button.Get())) perma.free.push_back(*button);
  }
  if (view->IsLoseItButtonShown())
    if (auto button = PressableButton(view->m_LoseItButton.Get())) perma.stop = *button;
}

ProgressSight GameScreenView::Progress() const {
  ProgressSight p;
  p.planet = Planet();
  p.playing = IsPlaying();
  // A separate Sight is filled just to share LookAtPlayer, so the report reads death, place and
  // load the same way as the agent does.
  Sight own;
  LookAtPlayer(own);
  p.dead = own.player.dead;
  p.position = own.player.position;
  p.held = own.player.carried;
  for (const game::NeedCurrency* need : m_World.FindAll<game::NeedCurrency>(true)) {
    ++p.needCount;
    // Unlike in LookAtNeeds, no need is left out for being validated or off the screen, so
    // finished ones go on adding what they were given.
    for (const game::NeedCurrency::Need& n : need->GetNeeds()) p.paidUnits += n.GetGivenCount();
  }
  p.resourceCount = static_cast<int>(m_World.FindAll<game::GrindCurrency>(true).size());
  // A ship counts its step number and one more once it is repaired: step 3 and repaired gives 4.
  // The other ship type below has no steps and adds 1 or 0.
  for (const game::Revivable_NewSpaceship* ship : m_World.FindAll<game::Revivable_NewSpaceship>(true))
    p.shipSteps += ship->GetStep() + (ship->IsRepaired() ? 1 : 0);
  for (const game::Revivable_SpaceShip* ship : m_World.FindAll<game::Revivable_SpaceShip>(true))
    p.shipSteps += ship->IsRepaired() ? 1 : 0;
  // Extractors, hourly mines and converters share one list of names. ProgressWatcher goes by the
  // name, so two machines of one name on a planet give a single milestone.
  for (const game::GenerateCurrency* machine : m_World.FindAll<game::GenerateCurrency>(true))
    if (machine->IsUnlocked()) p.machinesUnlocked.push_back(machine->GetObject().Name());
  for (const game::GenerateCurrencyByHour* machine : m_World.FindAll<game::GenerateCurrencyByHour>(true))
    if (machine->IsUnlocked()) p.machinesUnlocked.push_back(machine->GetObject().Name());
  for (const game::Converter* converter : m_World.FindAll<game::Converter>(true))
    if (converter->IsRepaired()) p.machinesUnlocked.push_back(converter->GetObject().Name());
  // The structures that open the way: what the player paid for (a pad repaired from the start is not his doing).
  for (const game::Revivable_Repairable* s : m_World.FindAll<game::Revivable_Repairable>(true)) {
    // The search is by the common base type, and these casts pick the kinds that count as opening
    // the way; other repaired things are passed over.
    const bool opensTheWay = dynamic_cast<const game::Revivable_Bridge*>(s) || dynamic_cast<const game::Revivable_Barrage*>(s) ||
                             dynamic_cast<const game::Revivable_Teleporter*>(s) || dynamic_cast<const game::Revivable_HUBWorkerHouse*>(s);
    if (opensTheWay && s->IsRepaired() && !s->m_RepairedAtStart) p.structuresRepaired.push_back(s->GetObject().Name());
  }
  for (const game::Revivable_NewBridge* bridge : m_World.FindAll<game::Revivable_NewBridge>(true))
    if (bridge->IsRepaired()) p.structuresRepaired.push_back(bridge->GetObject().Name());
  for (const game::Revivable_Exploitable* deposit : m_World.FindAll<game::Revivable_Exploitable>(true))
    if (deposit->IsExploited()) p.structuresRepaired.push_back(deposit->GetObject().Name());
  const game::FSMManager* phase = game::FSMManager::Instance();
  // IsPlaying is false in the LAUNCH phase, so the watcher gets the take-off in a frame that does
  // not play.
  p.takingOff = phase && phase->CurrentPhase == game::GamePhase::LAUNCH;
  if (const game::AttackManager* attacks = game::AttackManager::Instance())
    for (const eng::Ref<game::IAttack>& ref : attacks->GetAttacks())
      if (const auto* enemy = dynamic_cast<const game::EnemyBase*>(ref.Get()); enemy && enemy->IsDead()) p.fallenGuards.push_back(EnemyId(*enemy));
  if (const game::DeskManager* desk = game::DeskManager::Instance())
    for (const game::UpgradeData* upgrade : desk->GetUpgrades()) p.upgradeLevels.emplace_back(upgrade->m_SaveKey, upgrade->GetLevel());
  // An inflated spot reports its level plus one, which leaves 0 for a spot that is not inflated:
  // inflate level 0 reads as 1 and level 2 as 3. ProgressWatcher notes the first inflation by that
  // rise from 0 to 1.
  for (const game::BubbleSpot* spot : m_World.FindAll<game::BubbleSpot>(true))
    p.bubbleLevels.emplace_back(spot->GetObject().Name(), spot->IsInflated() ? spot->GetInflateLevel() + 1 : 0);
  if (const game::Level* level = game::Level::Instance())
    for (const eng::Ref<game::GoalStep>& ref : level->GetGoalSteps())
      if (const game::GoalStep* step = ref.Get(); step && step->IsReached()) p.missionsEnded.push_back(step->GetObject().Name());
  return p;
}

std::optional<std::vector<glm::vec3>> GameScreenView::WayTo(const glm::vec3& _From, const glm::vec3& _To) const {
  const eng::NavSystem* nav = m_World.GetSystem<eng::NavSystem>();
  eng::NavPath path;
  // A missing nav system, a failed search, an invalid path and one without corners all give no
  // way, so a returned list has at least one point.
  if (!nav || !nav->CalculatePath(_From, _To, path) || path.status == eng::NavPathStatus::Invalid || path.corners.empty())
    return std::nullopt;
  return path.corners;
}

std::optional<glm::vec3> GameScreenView::NearestGround(const glm::vec3& _Place, float _Within) const {
  const eng::NavSystem* nav = m_World.GetSystem<eng::NavSystem>();
  // Empty when there is no nav system as well as when the search finds no ground.
  return nav ? nav->FindNearestPoint(_Place, _Within) : std::nullopt;
}

// The rewarded bonuses on the ground, and the button of the one the astronaut stands on.
void GameScreenView::LookAtBonuses(Sight& _Sight) const {
  for (const game::RVBonus* bonus : m_World.FindAll<game::RVBonus>(false)) {
    if (bonus->IsDestroying() || bonus->IsPassive()) continue;
    const glm::vec3 position = bonus->GetTransform().Position();
    if (!OnScreen(position)) continue;
    // Starts with no button, no kind and an amount of 0. The steps below fill in what applies, so
    // a bonus that is no chest with a currency keeps an empty kind.
    BonusSight sight{bonus->GetObject().Path(), position, false, {}, {}, 0, false};
    if (const auto* chest = dynamic_cast<const game::RVBonusData_Chest*>(bonus->m_Data); chest && chest->m_CurrencyData) {
      sight.kind = chest->m_CurrencyData->m_SaveKey;
      sight.amount = chest->m_CurrencyData->GetChestReward();
      sight.takesBagRoom = chest->m_CurrencyData->m_IsInBag;
    }
    const game::ButtonUI* widget = bonus->m_Button.Get();
    const eng::ui::Button* button = widget ? widget->m_Button.Get() : nullptr;
    if (bonus->IsButtonShown() && button && button->IsActiveAndEnabled() && button->IsInteractable())
      if (const eng::ui::UiRect* rect = button->GetObject().GetComponent<eng::ui::UiRect>()) {
        const auto corners = rect->WorldCorners();
        const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;  // a world-space canvas over the pickup
        // A button shown past the edge of the screen gets its place filled in but is not offered,
        // so the flag has to be read before the place.
        sight.offered = OnScreen(middle);
        sight.button = ButtonSight{button->GetObject().Path(), ToScreen(middle)};
      }
    _Sight.bonuses.push_back(sight);
  }
}

}  // namespace autoplay
