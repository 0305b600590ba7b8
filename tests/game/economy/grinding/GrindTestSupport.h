#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "engine/nav/NavBlocker.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/economy/grinding/GrindableManager.h"
#include "game/economy/grinding/IGrinder.h"
#include "game/world/level/Level.h"
#include "game/world/revive/Revivable_Prop.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game::testing_support {

// A grinder as the tools drive it: each blow hits every resource in its reach with its power.
class FakeGrinder : public eng::Component, public IGrinder {
 public:
  std::vector<eng::Ref<GrindCurrency>> m_InReach;
  int m_Power = 1;
  int m_MinReward = 0;
  int m_CompletedStages = 0;
  std::string m_LastState;

  void GrindHit() override {
    for (const eng::Ref<GrindCurrency>& r : std::vector(m_InReach))
      if (GrindCurrency* g = r.Get(); g && g->CanBeGrinded() && g->GrindHit(GetTransform().Position(), m_Power, m_MinReward, true))
        ++m_CompletedStages;
  }
  eng::Transform& GetGrinderTransform() override { return GetTransform(); }
  glm::vec3 GetGrindablePos() const override {
    return m_InReach.empty() || !m_InReach.front() ? GetTransform().Position() : m_InReach.front()->GetGrindPosition();
  }
  void PlayAnimState(const std::string& _StateName, float) override { m_LastState = _StateName; }
  void CrossFadeAnimState(const std::string& _StateName, float, float) override { m_LastState = _StateName; }
  const CurrencyData* GetGrindableCurrency() const override {
    for (const eng::Ref<GrindCurrency>& r : m_InReach)
      if (r && r->CanBeGrinded()) return r->GetCurrencyData();
    return nullptr;
  }
};

// A planet with a save store, a level, the grindable manager, a wood kind whose units are real
// Currency objects, a fake grinder standing at the origin and resources made in code: a root with
// the resource and its revivable, one child per stage (each with a "Model"), the last one a stump.
class GrindTest : public SaveTest {
 protected:
  GrindTest() {
    save = &Open();
    level = &world.CreateObject("Planet").AddComponent<Level>();
    manager = &world.CreateObject("GrindableManager").AddComponent<GrindableManager>();
    eng::DataErrors errors;
    m_Wood.m_SaveKey = "Wood";
    m_Wood.m_Template = library.AddTemplate("wood_unit", R"({"name": "Wood", "components": [
        {"type": "SphereVolume"}, {"type": "Currency", "m_Trigger": "."}]})", errors);
    EXPECT_EQ(errors.Count(), 0u);
    grinder = &world.CreateObject("Grinder").AddComponent<FakeGrinder>();
    Frame(kDt);  // the frame time routines started outside a frame read
  }

  static constexpr float kDt = 0.025f;

  struct Stage {
    int hits;
    int reward;
  };
  // `stages` are the live stages; a stump is added after them.
  GrindCurrency& MakeResource(const std::string& name, const glm::vec3& position, const std::vector<Stage>& stages,
                              bool revived = true) {
    GrindCurrency* resource = nullptr;
    {
      eng::World::CreationBatch batch(world);
      eng::Object& root = world.CreateObject(name, &level->GetObject());
      root.GetTransform().SetPosition(position);
      auto& revivable = root.AddComponent<Revivable_Prop>();
      resource = &root.AddComponent<GrindCurrency>();
      resource->m_Revivable.Reset(&revivable);
      resource->m_CurrencyData = &m_Wood;
      resource->m_RespawnDelay = 1;
      resource->m_RespawnSafeRadius = 3;
      resource->m_PulseDuration = 4 * kDt;
      resource->m_RewardJumpDuration = 4 * kDt;
      resource->m_RewardWaitingDuration = 0.2f;
      resource->m_RewardJumpRadiusRange = {1.5f, 2.5f};
      resource->m_RewardJumpHeight = 1;
      auto& blocker = world.CreateObject("Blocker", &root).AddComponent<eng::NavBlocker>();
      resource->m_Blocker.Reset(&blocker);
      for (std::size_t i = 0; i <= stages.size(); ++i) {
        const bool stump = i == stages.size();
        eng::Object& container = world.CreateObject(stump ? "Stump" : "Stage" + std::to_string(i), &root);
        eng::Object& model = world.CreateObject("Model", &container);
        model.GetTransform().SetLocalScale(glm::vec3(2));
        GrindCurrency::GrindStep step;
        step.m_Container.Reset(&container);
        step.m_Model.Reset(&model);
        step.m_HitCount = stump ? 0 : stages[i].hits;
        step.m_Reward = stump ? 0 : stages[i].reward;
        resource->m_Steps.push_back(step);
      }
      resource->SetPlayerTransform(&grinder->GetObject());
    }
    if (revived) resource->m_Revivable->Revive(true);
    grinder->m_InReach.emplace_back(resource);
    return *resource;
  }

  std::vector<Currency*> Units() const { return world.FindAll<Currency>(false); }
  // Hits until a stage completes; the number of blows it took (0 when nothing completed in 100).
  int BlowsToComplete() {
    const int before = grinder->m_CompletedStages;
    for (int blow = 1; blow <= 100; ++blow) {
      grinder->GrindHit();
      if (grinder->m_CompletedStages > before) return blow;
    }
    return 0;
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f), kDt); }
  void MovePlayer(const glm::vec3& p) { grinder->GetTransform().SetPosition(p); }

  eng::DataLibrary library;
  CurrencyData m_Wood;
  SaveManager* save = nullptr;
  Level* level = nullptr;
  GrindableManager* manager = nullptr;
  FakeGrinder* grinder = nullptr;
};

}  // namespace game::testing_support
