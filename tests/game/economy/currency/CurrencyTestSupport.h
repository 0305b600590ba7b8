#pragma once
#include <string>

#include "engine/core/World.h"
#include "engine/physics/SphereVolume.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game::testing_support {

// A scene with a save store, a currency kind and units built the way a unit template builds them:
// a root with the pick-up volume and the unit, a spinning "Model" and a "Base" below it.
class CurrencyTest : public SaveTest {
 protected:
  CurrencyTest() { m_Wood.m_SaveKey = "Wood"; }

  template <class T = Currency>
  T& MakeUnit(const std::string& name, eng::Object* parent = nullptr, bool savable = false) {
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject(name, parent);
    eng::Object& model = world.CreateObject("Model", &root);
    eng::Object& base = world.CreateObject("Base", &root);
    auto& trigger = root.AddComponent<eng::SphereVolume>();
    T& unit = root.AddComponent<T>();
    unit.m_ModelTr.Reset(&model);
    unit.m_BaseModel.Reset(&base);
    unit.m_Trigger.Reset(&trigger);
    unit.m_CurrencyData = &m_Wood;
    unit.m_IsSavable = savable;
    return unit;
  }

  static bool Shown(const Currency& unit) {
    return unit.m_ModelTr->ActiveSelf() && unit.m_BaseModel->ActiveSelf() && unit.m_Trigger->Enabled();
  }

  CurrencyData m_Wood;
};

}  // namespace game::testing_support
