#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "game/map/MetaInterfaces.h"

namespace eng {
class MeshRenderer;
class Material;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// A planet on the map of planets: unlit until the player has finished it, then lit up over time
// (its material blends "_InactiveTex" into "_ActiveTex" by "_TexLerp" while its props swap), and a
// pulse when the small spaceship lands on it.
class MetaPlanet : public eng::Component, public IMetaPlanet {
 public:
  // A decoration swapped when the planet lights up; either side may be absent.
  struct MetaProp {
    eng::Ref<eng::Object> m_InactiveProp;
    eng::Ref<eng::Object> m_ActiveProp;
    static void BindFields(eng::Fields<MetaProp>& f);
  };
  // The look of one state, painted in code: `m_Bands` latitude bands from colour A to colour B.
  struct PlanetTexture {
    glm::vec4 m_ColorA{1};
    glm::vec4 m_ColorB{1};
    int m_Bands = 6;
    static void BindFields(eng::Fields<PlanetTexture>& f);
    eng::TexturePtr Make(const std::string& _Name) const;
  };

  eng::Ref<eng::MeshRenderer> m_PlanetRenderer;
  std::vector<MetaProp> m_Props;
  PlanetTexture m_InactiveTexture;
  glm::vec4 m_InactiveColor{0.5f, 0.5f, 0.55f, 1};
  PlanetTexture m_ActiveTexture;
  glm::vec4 m_ActiveColor{1};
  float m_ActivationDuration = 1;
  float m_PropActivationDuration = 0.4f;
  eng::Curve m_PropActivationCurve;
  float m_PulseDuration = 1;
  float m_PulseScaleFactor = 1.1f;
  eng::Curve m_PulseCurve;

  static void BindFields(eng::Fields<MetaPlanet>& f);

  void SetActive(bool _Active, bool _Immediate = true) override;
  void PlayPulse() override;

  bool IsLit() const { return m_IsLit; }

 protected:
  void OnCreate() override;

 private:
  eng::Material* PlanetMaterial();
  static eng::Routine TextureRoutine(MetaPlanet* _Self);
  static eng::Routine PropsRoutine(MetaPlanet* _Self);
  static eng::Routine PropRoutine(MetaPlanet* _Self, MetaProp _Prop);
  static eng::Routine PulseRoutine(MetaPlanet* _Self);

  eng::TexturePtr m_InactiveTex;
  eng::TexturePtr m_ActiveTex;
  bool m_IsLit = false;
};

}  // namespace game
