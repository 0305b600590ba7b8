#pragma once
#include "engine/nav/NavShape.h"

namespace eng {

// A switchable obstacle: while it is enabled and its object active, its footprint is no walkable
// surface for any query (paths and nearest points alike). Changes, moves included, take effect at
// the end of the frame in which they happen, so every query of the next frame sees them. An
// unbuilt bridge or a barrage carries one and disables it once it is built.
class NavBlocker : public NavShape {
 public:
  // True when the mesh currently has this blocker cut out.
  bool IsApplied() const;

  static void BindFields(Fields<NavBlocker>& f);

 protected:
  void OnCreate() override;
  void OnTeardown() override;

 private:
  friend class NavSystem;
  bool m_Warned = false;
};

}  // namespace eng
