#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/IGrinder.h"

namespace game::tools_testing {

// A frame time that adds up exactly, so blows land on known frames.
constexpr float kDt = 1.0f / 64;

// A grinder that writes down what the tool makes it do, frame by frame.
class RecordingGrinder : public eng::Component, public IGrinder {
 public:
  struct AnimCall {
    std::uint64_t frame;
    std::string state;
    float percent;
    bool crossFade;
  };
  std::vector<std::uint64_t> hitFrames;
  std::vector<AnimCall> anims;
  glm::vec3 grindablePos{0, 0, 3};
  const CurrencyData* currency = nullptr;

  void GrindHit() override { hitFrames.push_back(GetTime().FrameCount()); }
  eng::Transform& GetGrinderTransform() override { return GetTransform(); }
  glm::vec3 GetGrindablePos() const override { return grindablePos; }
  void PlayAnimState(const std::string& _StateName, float _Percent) override {
    anims.push_back({GetTime().FrameCount(), _StateName, _Percent, false});
  }
  void CrossFadeAnimState(const std::string& _StateName, float, float _Percent) override {
    anims.push_back({GetTime().FrameCount(), _StateName, _Percent, true});
  }
  const CurrencyData* GetGrindableCurrency() const override { return currency; }

  // The last animation call made in a frame, or nullptr.
  const AnimCall* LastAnimIn(std::uint64_t _Frame) const {
    const AnimCall* last = nullptr;
    for (const AnimCall& a : anims)
      if (a.frame == _Frame) last = &a;
    return last;
  }
};

}  // namespace game::tools_testing
