/*
 * Collects hits only while this component and the Canvas on its object are both active and
 * enabled; otherwise the list comes back empty, with any earlier entries cleared.
 */
#include "engine/ui/HitTester.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include "engine/data/Fields.h"

namespace eng::ui {

ENG_COMPONENT(HitTester);

void HitTester::Pick(glm::vec2 screen, std::vector<UiHit>& hits) const {
  hits.clear();
  if (!IsActiveAndEnabled()) return;
  Canvas* canvas = GetObject().GetComponent<Canvas>();
  if (!canvas || !canvas->IsActiveAndEnabled()) return;
  UiSystem::PickCanvas(*canvas, screen, 0, hits);
  UiSystem::SortHits(hits);
}

bool HitTester::IsOver(glm::vec2 screen) const {
  std::vector<UiHit> hits;
  Pick(screen, hits);
  return !hits.empty();
}

}  // namespace eng::ui
