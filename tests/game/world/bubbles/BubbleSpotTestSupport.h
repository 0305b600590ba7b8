#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/device/TimeSpan.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/bubbles/Circle.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/world/level/Level.h"
#include "game/economy/needs/NeedCurrency.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game::testing_support {

// A planet with a save store, a level and bubble spots built the way the spot template builds
// them: a normal and a touched model, and one child need per level ("Need_<i>", saved with the
// spot's name). The circle, timer widget and zone come from small test templates. Restart() plays
// a quit and a new start: everything is stored and destroyed, then built again from the save.
class BubbleSpotTest : public SaveTest {
 protected:
  struct LevelSetup {
    float radius = 5;
    float minutes = 60;
    int wood = 10;
    std::optional<glm::vec3> center{};
  };

  BubbleSpotTest() {
    m_Wood.m_SaveKey = "Wood";
    m_Wood.m_IsInBag = true;
    eng::DataErrors errors;
    m_CircleTemplate =
        library.AddTemplate("bubble_test_circle", R"({"name": "Circle", "components": [{"type": "Circle"}]})", errors);
    m_TimerTemplate = library.AddTemplate("bubble_test_timer", R"({"name": "Timer",
      "components": [{"type": "BubbleSpotTimer", "m_Container": "./Container", "m_Timer": "./Container/Time",
        "m_ButtonImage": "./Container/Button", "m_InflateButton": "./Container/Button",
        "m_ClaimContainer": "./Container/Claim", "m_TimerContainer": "./Container/Countdown",
        "m_EnableSprite": "pill", "m_DisableSprite": "rounded"}],
      "children": [{"name": "Container", "children": [
        {"name": "Time", "components": [{"type": "Label"}]},
        {"name": "Button", "components": [{"type": "UiImage"}, {"type": "Button"}]},
        {"name": "Claim"}, {"name": "Countdown"}]}]})",
                                          errors);
    m_ZoneTemplate = library.AddTemplate(
        "bubble_test_zone", R"({"name": "Zone", "components": [{"type": "DisplayNeedCompletion"}]})", errors);
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    library.Install(world);
    Start();
  }

  // The store and the planet, as a new start makes them.
  void Start() {
    m_Save = &Open();
    m_Level = &world.CreateObject("Level").AddComponent<Level>();
  }

  // Quits and starts again: the store writes its files, the planet goes, both come back.
  void Restart() {
    m_Save->StoreCachedFiles();
    world.Destroy(m_Level->GetObject());
    Close();
    Start();
  }

  BubbleSpot& MakeSpot(const std::string& name, const std::vector<LevelSetup>& levels, bool inflatedAtStart = false,
                       glm::vec3 at = glm::vec3(0)) {
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject(name, &m_Level->GetObject());
    root.GetTransform().SetPosition(at);
    eng::Object& normal = world.CreateObject("NormalModel", &root);
    eng::Object& touched = world.CreateObject("TouchedModel", &root);
    BubbleSpot& spot = root.AddComponent<BubbleSpot>();
    spot.m_NormalModel.Reset(&normal);
    spot.m_TouchedModel.Reset(&touched);
    spot.m_CircleTemplate = m_CircleTemplate;
    spot.m_TimerUITemplate = m_TimerTemplate;
    spot.m_DisplayNeedCompletionZoneTemplate = m_ZoneTemplate;
    spot.m_InflatedAtStart = inflatedAtStart;
    spot.m_CircleGrowDuration = 1;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      eng::Object& needObject = world.CreateObject("Need_" + std::to_string(i), &root);
      NeedCurrency& need = needObject.AddComponent<NeedCurrency>();
      need.m_SaveWithParent = true;
      need.m_Needs = {NeedCurrency::Need{.m_Data = &m_Wood, .m_Count = levels[i].wood}};
      BubbleSpot::SpotLevel level;
      level.m_NeedCurrency.Reset(&need);
      level.m_InflateRadius = levels[i].radius;
      level.m_ExpendTimerInMinutes = levels[i].minutes;
      if (levels[i].center) {
        eng::Object& center = world.CreateObject("Center_" + std::to_string(i), &root);
        center.GetTransform().SetPosition(*levels[i].center);
        level.m_CenterTr.Reset(&center);
      }
      spot.m_Levels.push_back(level);
    }
    return spot;
  }

  static NeedCurrency& Need(const BubbleSpot& spot, int level) {
    return *spot.m_Levels[static_cast<std::size_t>(level)].m_NeedCurrency;
  }

  // The player pays the whole of a level: every unit saved as the payment routine saves it.
  void Pay(BubbleSpot& spot, int level) {
    NeedCurrency& need = Need(spot, level);
    ASSERT_TRUE(need.IsEnabled()) << "level " << level << " does not take payment";
    for (std::size_t i = 0; i < need.m_Needs.size(); ++i) {
      NeedCurrency::Need& n = need.m_Needs[i];
      n.SetGivenCount(n.GetTotalCount());
      m_Save->SetObjectState(NeedCurrency::NeedSaveKey(i), need.GetObject(), true, n.GetGivenCount());
    }
    need.CheckValidated();
  }

  // Frames until every growth routine of the spot has ended.
  void GrowFully(float dt = 0.1f) { Frames(40, dt); }

  std::optional<int> SavedState(const std::string& name) {
    m_Save->StoreCachedFiles();
    return StoredAs<int>(SaveManager::c_LevelFile, std::string(BubbleSpot::c_SaveKeyPrefix) + "_" + name);
  }

  void TurnTimersOn(bool on) {
    InstallServices({std::string("B_OFFLINE_TIMER_BUBBLES_P1=") + (on ? "true" : "false")});
    Frame();  // the remote values are ready
  }

  CurrencyData m_Wood;
  eng::DataLibrary library;
  const eng::Template* m_CircleTemplate = nullptr;
  const eng::Template* m_TimerTemplate = nullptr;
  const eng::Template* m_ZoneTemplate = nullptr;
  SaveManager* m_Save = nullptr;
  Level* m_Level = nullptr;
};

}  // namespace game::testing_support
