/*
 * Registers the blocker with the world's NavSystem on creation and unregisters it on teardown.
 * IsApplied and teardown accept a world without that system; IsApplied then answers false.
 */
#include "engine/nav/NavBlocker.h"

#include "engine/data/Fields.h"
#include "engine/nav/NavSystem.h"

namespace eng {

bool NavBlocker::IsApplied() const {
  auto* nav = GetWorld().GetSystem<NavSystem>();
  return nav && nav->IsApplied(*this);
}

void NavBlocker::OnCreate() { NavSystem::Of(GetWorld()).Register(*this); }

void NavBlocker::OnTeardown() {
  if (auto* nav = GetWorld().GetSystem<NavSystem>()) nav->Unregister(*this);
}

void NavBlocker::BindFields(Fields<NavBlocker>& f) { NavShape::BindFields(f); }

ENG_COMPONENT(NavBlocker);

}  // namespace eng
