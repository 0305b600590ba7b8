#pragma once
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/needs/NeedCurrency.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game::testing_support {

// A small data folder (four kinds, a unit and a price label) and a save store: enough to build
// needs and zones as a level does and to pay them by hand, as a payer would.
class NeedTest : public SaveTest {
 protected:
  NeedTest() {
    const auto data = dir / "data";
    std::filesystem::create_directories(data / "records/Currencies");
    std::filesystem::create_directories(data / "templates");
    auto kind = [&](const char* id, const char* flags) {
      std::ofstream(data / "records/Currencies" / (std::string(id) + ".json"))
          << R"({"type": "CurrencyData", "m_SaveKey": ")" << id << R"(", "m_Icon": ")" << id
          << R"(", "m_Template": "test_unit")" << flags << "}";
    };
    kind("Wood", R"(, "m_IsInBag": true)");
    kind("Metal", R"(, "m_IsInBag": true)");
    kind("Fish", "");
    kind("Money", R"(, "m_IsSoftCurrency": true)");
    std::ofstream(data / "templates/test_unit.json") << R"({"name": "Unit", "layer": "Currency",
        "components": [{"type": "SphereVolume", "m_Radius": 0.5},
                       {"type": "Currency", "m_BaseModel": "./Base", "m_Trigger": ".", "m_MoveDuration": 0.2}],
        "children": [{"name": "Base"}]})";
    std::ofstream(data / "templates/test_line.json") << R"({"name": "Line",
        "components": [{"type": "CurrencyLine", "m_Icon": "./Icon", "m_CountText": "./Count"}],
        "children": [{"name": "Icon", "components": [{"type": "UiImage"}]},
                     {"name": "Count", "components": [{"type": "Label", "m_Rich": false}]}]})";
    std::ofstream(data / "templates/test_label.json") << R"({"name": "Label",
        "components": [{"type": "WorldCurrencyUI", "m_CurrencyLineTemplate": "test_line", "m_CurrencyContainer": "."}]})";
    EXPECT_TRUE(library.Load(data)) << library.Errors().ToString();
    library.Install(world);
    wood = library.Find<CurrencyData>("Wood");
    metal = library.Find<CurrencyData>("Metal");
    fish = library.Find<CurrencyData>("Fish");
    money = library.Find<CurrencyData>("Money");
    label = library.FindTemplate("test_label");
    EXPECT_TRUE(wood && metal && fish && money && label);
  }

  struct Wanted {
    const CurrencyData* kind;
    int count;
  };
  // A structure's need as the level builds it: fields first, then its creation.
  NeedCurrency& MakeNeed(const std::string& name, std::initializer_list<Wanted> needs, eng::Object* parent = nullptr,
                         bool saveWithParent = false, bool withLabel = true) {
    eng::World::CreationBatch batch(world);
    eng::Object& object = world.CreateObject(name, parent);
    auto& need = object.AddComponent<NeedCurrency>();
    for (const Wanted& w : needs) need.m_Needs.push_back({.m_Data = w.kind, .m_Count = w.count});
    need.m_SaveWithParent = saveWithParent;
    need.m_CurrencyUITemplate = withLabel ? label : nullptr;
    return need;
  }

  // A unit of the kind, as a payer makes it before sending it.
  Currency& MakeUnit(const CurrencyData* kind, glm::vec3 position = {5, 0, 0}) {
    eng::Object* object = world.Instantiate(*kind->m_Template, position, glm::quat(1, 0, 0, 0));
    Currency* unit = object->GetComponent<Currency>();
    unit->m_CurrencyData = kind;  // the test unit serves every kind
    unit->SetPassive();
    return *unit;
  }
  // Sends one unit standing for `amount` units of its kind.
  eng::Ref<Currency> Pay(INeedCurrency& receiver, const CurrencyData* kind, int amount) {
    Currency& unit = MakeUnit(kind);
    eng::Ref<Currency> ref(unit);  // the receiver may remove a unit it refuses at once
    receiver.GiveCurrency(unit, amount);
    return ref;
  }

  void RunSeconds(float seconds, float dt = 1.0f / 60) { Frames(static_cast<int>(seconds / dt) + 1, dt); }

  eng::DataLibrary library;
  const CurrencyData *wood = nullptr, *metal = nullptr, *fish = nullptr, *money = nullptr;
  const eng::Template* label = nullptr;
};

}  // namespace game::testing_support
