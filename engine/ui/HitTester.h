#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace eng {
template <class C>
class Fields;
}

namespace eng::ui {

class Graphic;

// One element under a screen point, front-most first in a list of hits.
struct UiHit {
  Graphic* graphic = nullptr;
  int canvasRank = 0;  // higher is nearer the front
  int order = 0;       // drawing order within the canvas
};

// Lets the canvas on the same object take touches. While it is disabled the canvas is skipped by
// hit tests and routes no taps. Pick lists this canvas's elements under a screen point.
class HitTester : public Component {
 public:
  static void BindFields(Fields<HitTester>& f) { (void)f; }
  // The elements of this canvas under the point, front-most first (empty when disabled).
  void Pick(glm::vec2 screen, std::vector<UiHit>& hits) const;
  bool IsOver(glm::vec2 screen) const;
};

}  // namespace eng::ui
