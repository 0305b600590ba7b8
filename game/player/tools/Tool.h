#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/grinding/IGrindingTool.h"
#include "game/player/tools/ToolRenderer.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class SoundManager;

// The tool in a grinder's hand: a small timing machine that drives the grinder's animation so that
// every blow lands on a known frame, and calls the grinder's GrindHit at each blow. It exists only
// while its grinder grinds; destroying it stops it. Its renderers switch to gold for the golden-tool
// bonus. The two kinds are the cutting tool and the fishing rod.
class Tool : public eng::Component, public IGrindingTool {
 public:
  // Sounds fade with the horizontal distance to the player and are silent beyond 1 / this.
  static constexpr float c_SoundAttenuation = 0.125f;

  // Designer fields.
  std::string m_PlayerStateName;      // the grinder's animation state the cutting tool drives
  float m_GrindFrequency = 1;         // seconds between two blows of the cutting tool
  std::vector<ToolRenderer> m_Renderers;  // the parts that turn golden

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_PlayerStateName", &Tool::m_PlayerStateName);
    f("m_GrindFrequency", &Tool::m_GrindFrequency).Range(0, 60);
    f("m_Renderers", &Tool::m_Renderers);
  }

  Tool();
  ~Tool() override;

  // IGrindingTool: remembers the grinder and starts working.
  void Play(IGrinder& _Grinder) override;
  // Stops working (the tool stays in the hand).
  virtual void Stop();
  // Every tool renderer takes its golden or its normal material.
  void SetGolden(bool _IsGolden) override;
  // Plays a sound key, quieter the farther the tool is from the player, silent beyond 8 units.
  void PlaySound(const std::string& _Sound);
  // The volume PlaySound uses at a horizontal distance from the player; negative when silent.
  static float SoundVolume(float _HorizontalDistance);

  bool IsPlaying() const { return m_IsPlaying; }
  bool IsGolden() const { return m_IsGolden; }
  IGrinder* GetGrinder() const { return m_Grinder.Get(); }

 protected:
  void OnCreate() override;
  // An inactive object runs no routine: a tool hidden while it works takes up its swing again
  // from the start when it shows again.
  void OnActivate() override;
  void OnTeardown() override;
  // The kind's own work once the grinder is known (its routine); nothing for a plain tool.
  virtual void OnPlay() {}

  eng::Ref<IGrinder> m_Grinder;
  eng::Ref<eng::Object> m_PlayerTr;
  bool m_IsPlaying = false;
  bool m_IsGolden = false;

 private:
  eng::Ref<SoundManager> m_SoundManager;
};

}  // namespace game
