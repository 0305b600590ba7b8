/*
 * Validates the structures placed in a level and collects their setup errors. Check builds a
 * short-lived Checker, whose Run makes one pass for each kind of structure. The passes report
 * through Problem, which also clears the flag that Run returns.
 */
#include "game/world/structures/StructureCheck.h"

#include "engine/core/Object.h"
#include "engine/data/DataError.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/structures/Revivable_Exploitable.h"
#include "game/world/structures/Revivable_FollowPath.h"
#include "game/world/structures/Revivable_NewBridge.h"
#include "game/world/structures/Revivable_Teleporter.h"

namespace game {

namespace {

// Holds references to all three arguments, so it must not outlive the call that made it.
class Checker {
 public:
  Checker(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors)
      : m_Level(_Level), m_File(_File), m_Errors(_Errors) {}

  // No pass stops the next, so one run lists the problems of all four kinds.
  bool Run() {
    CheckTeleporters();
    CheckNewBridges();
    CheckFollowPaths();
    CheckExploitables();
    return m_Sound;
  }

 private:
  // The one place that clears m_Sound; a check that wrote to m_Errors directly would leave the
  // result true.
  void Problem(const eng::Object& _Object, const std::string& _Message) {
    m_Errors.Add(m_File, _Object.Path(), _Message);
    m_Sound = false;
  }

  // Reports at most one problem for each end. If A names B while B and C name each other, only A
  // is reported.
  void CheckTeleporters() {
    for (const Revivable_Teleporter* end : m_Level.GetComponentsInChildren<Revivable_Teleporter>(true)) {
      const Revivable_Teleporter* target = end->m_TeleporterTarget.Get();
      if (!target) Problem(end->GetObject(), "Revivable_Teleporter.m_TeleporterTarget is empty: it would carry no one");
      else if (target == end) Problem(end->GetObject(), "Revivable_Teleporter.m_TeleporterTarget names the teleporter itself");
      else if (target->m_TeleporterTarget.Get() != end)
        Problem(end->GetObject(), "Revivable_Teleporter.m_TeleporterTarget is " + target->GetObject().Path() +
                                      ", which does not name this one back: the pair must be mutual");
    }
  }

  void CheckNewBridges() {
    for (const Revivable_NewBridge* bridge : m_Level.GetComponentsInChildren<Revivable_NewBridge>(true)) {
      // A bridge built by its own revival may leave its bubble fields empty.
      if (!bridge->m_UnlockedByBubble) continue;
      const BubbleSpot* bubble = bridge->m_Bubble.Get();
      if (!bubble) {
        Problem(bridge->GetObject(), "Revivable_NewBridge.m_Bubble is empty while m_UnlockedByBubble is set: it would never be built");
        continue;
      }
      // Levels count from 0, so a bubble with 3 levels accepts steps 0 to 2, and step 3 is
      // reported.
      if (bridge->m_BubbleStepIndex >= bubble->GetLevelCount())
        Problem(bridge->GetObject(), "Revivable_NewBridge.m_BubbleStepIndex is " + std::to_string(bridge->m_BubbleStepIndex) + " but " +
                                         bubble->GetObject().Path() + " has levels 0 to " + std::to_string(bubble->GetLevelCount() - 1) +
                                         ": it would never be built");
    }
  }

  // These tests are independent: one follower can be reported for its model, its node count and
  // each empty node.
  void CheckFollowPaths() {
    for (const Revivable_FollowPath* follower : m_Level.GetComponentsInChildren<Revivable_FollowPath>(true)) {
      if (!follower->m_ModelTr) Problem(follower->GetObject(), "Revivable_FollowPath.m_ModelTr is empty: nothing would move");
      if (follower->m_Path.m_Path.size() < 2) Problem(follower->GetObject(), "Revivable_FollowPath.m_Path/m_Path needs two nodes or more");
      // The size alone is not enough, since a list of two entries may still hold empty ones.
      for (std::size_t i = 0; i < follower->m_Path.m_Path.size(); ++i)
        if (!follower->m_Path.m_Path[i]) Problem(follower->GetObject(), "Revivable_FollowPath.m_Path/m_Path/" + std::to_string(i) + " is no node");
    }
  }

  void CheckExploitables() {
    for (const Revivable_Exploitable* deposit : m_Level.GetComponentsInChildren<Revivable_Exploitable>(true))
      if (!deposit->m_Extractor) Problem(deposit->GetObject(), "Revivable_Exploitable.m_Extractor is empty: nothing would show once paid");
  }

  const eng::Object& m_Level;
  const std::string& m_File;
  eng::DataErrors& m_Errors;
  bool m_Sound = true;
};

}  // namespace

bool StructureCheck::Check(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors) {
  return Checker(_Level, _File, _Errors).Run();
}

}  // namespace game
