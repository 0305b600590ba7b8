#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/world/bubbles/IOxygenArea.h"
#include "game/framework/GamePhase.h"
#include "game/framework/SingletonMB.h"

namespace eng {
class Object;
class Mesh;
class MeshRenderer;
class Material;
class MaterialData;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Circle;
class Revivable;

// The oxygen of a planet: keeps every bubble circle and, on a frame after one of them changed,
// draws the outline of their union as chains of circular arcs with a vertical border wall along
// each arc (unchanged arcs keep their walls, walls of removed arcs go back to a pool), redraws the
// discs of the changed circles on the "Circle" drawing layer (the fog mask reads them) and revives
// the structures a bubble now covers. It also answers whether a position is breathable.
class CircleManager : public SingletonMB<CircleManager>, public IOxygenArea {
 public:
  // A scene object drawn by the manager: a border wall or a disc.
  struct CircleObject {
    eng::Ref<eng::Object> m_Go;
    eng::Ref<eng::MeshRenderer> m_Mr;
    std::shared_ptr<eng::Mesh> m_Mesh;
  };
  // Where the outline, walked forward (increasing angle), leaves circle m_FromIndex at m_FromAngle
  // and goes on along circle m_ToIndex from m_ToAngle. Indices refer to one refresh's working list.
  struct Intersection {
    glm::vec3 m_Position{0};
    int m_FromIndex = 0;
    float m_FromAngle = 0;
    int m_ToIndex = 0;
    float m_ToAngle = 0;
  };
  // One arc of the outline, from m_FromAngle forward to m_ToAngle on its circle.
  struct Arc {
    bool m_Keep = false;
    const Circle* m_Circle = nullptr;
    float m_FromAngle = 0;
    float m_ToAngle = 0;
    glm::vec3 m_Center{0};
    float m_Radius = 0;
    CircleObject m_CircleObject;
    // Same circle, and angles, radius and centre each within 0.01.
    bool IsEqual(const Arc& _Other) const;
  };
  // One closed chain of the outline.
  struct ArcGroup {
    std::vector<Arc> m_Arcs;
  };
  struct RevivableSpot {
    eng::Ref<Revivable> m_Revivable;
    glm::vec3 m_RevivablePos{0};
  };

  static void BindFields(eng::Fields<CircleManager>& f);

  float m_SafeAngle = 0.1f;
  float m_BorderHeight = 1;
  float m_BorderUnderHeight = 0.5f;
  float m_BorderThickness = 0.2f;
  float m_FogOffset = 1;
  float m_FogBorderThickness = 1;
  const eng::MaterialData* m_CircleMaterial = nullptr;
  const eng::MaterialData* m_BorderMaterial = nullptr;

  void RegisterCircle(Circle& _Circle);
  void UnregisterCircle(Circle& _Circle);
  void SetPlayerCircle(Circle& _Circle);
  // Records the revivable with its current world position; there is no unregistration.
  void RegisterRevivable(Revivable& _Revivable);
  void SetDirty() { m_IsDirty = true; }
  void SetPlayerDirty() { m_IsPlayerDirty = true; }
  bool IsDirty() const { return m_IsDirty; }
  bool IsPlayerDirty() const { return m_IsPlayerDirty; }

  // Horizontal distances (x and z only).
  static float GetCircleDistance(const Circle& _From, const glm::vec3& _Position);
  static float GetCircleDistance(const Circle& _From, const Circle& _To);
  // True when some registered circle (the player's excluded, active or not) is nearer to the
  // position than its radius + _Range (the player's breathing and the currency spots ask).
  bool IsPositionInside(const glm::vec3& _Position, float _Range = 0) const override;
  float GetFogOffset() const override { return m_FogOffset; }

  // Removes the circles, the outline and every object drawn for them (planet map); the registered
  // revivables and the player's circle stay.
  void Clear();

  // Runs the frame's work now: outline refresh, then the revival passes, as dirty flags ask.
  void RefreshCycle();
  // Recomputes the outline of the active circles, its walls and the discs of dirty circles.
  void RefreshOutline();

  // The outline of the union of `_Circles` (the working list, in order). False when the chains
  // could not be closed (the groups then stay as they were).
  bool ComputeArcGroups(std::vector<Circle*> _Circles, std::vector<ArcGroup>& _Groups) const;

  // Angle conventions shared by the outline and its tests: degrees in [0, 360); the point at angle
  // a is (cx + r cos a, cz - r sin a).
  static float GetSignedAngle(const glm::vec3& _Center, const glm::vec3& _Position);
  static float AngularAdvance(float _From, float _To);
  // Segment length of walls and discs for a radius: 1 below 6, 2 below 12, 5 beyond.
  static float GetPerimeterOffset(float _Radius);
  // Points of an arc, in world space (height 0), from its from angle to its to angle.
  static std::vector<glm::vec3> GetArcPoints(const Arc& _Arc);

  const std::vector<eng::Ref<Circle>>& GetCircles() const { return m_Circles; }
  Circle* GetPlayerCircle() const;
  const std::vector<ArcGroup>& GetArcGroups() const { return m_ArcGroups; }
  const std::vector<Arc>& GetShownArcs() const { return m_Arcs; }
  std::size_t GetPoolSize() const { return m_ObjectPool.size(); }
  const std::vector<RevivableSpot>& GetRevivableSpots() const { return m_RevivableSpots; }
  // The bubble disc and the fog disc drawn for a circle, or nullptr.
  eng::Object* GetBubbleObject(const Circle& _Circle) const;
  eng::Object* GetFogBubbleObject(const Circle& _Circle) const;

 protected:
  void OnCreate() override;
  void OnTick() override;
  void OnDestroySpecific() override;

 private:
  bool FindIntersections(const std::vector<Circle*>& _W, int _I, int _J, std::vector<Intersection>& _Out) const;
  static bool IsInsideOtherCircle(const std::vector<Circle*>& _W, int _I, int _J, const glm::vec3& _Point);
  static bool FindGroup(const Intersection* _FromInters, std::vector<const Intersection*>& _Group,
                        std::vector<const Intersection*>& _Intersections);
  static void OrderIntersGroup(const std::vector<Circle*>& _W, std::vector<const Intersection*>& _Group);
  void RefreshArcGroups();
  void CreateBorder(CircleObject& _Object, const std::vector<glm::vec3>& _Points) const;
  CircleObject TakeBorderObject();
  void RefreshCircleModels(const std::vector<Circle*>& _Circles);
  void DrawDiscs(Circle& _Circle, int _Index);
  void RevivePass();
  void TemporaryRevivePass();
  void InitRevivables();
  void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
  std::shared_ptr<eng::Material> CircleMaterial();
  std::shared_ptr<eng::Material> BorderMaterial();

  bool m_IsDirty = false;
  bool m_IsPlayerDirty = false;
  std::vector<eng::Ref<Circle>> m_Circles;
  eng::Ref<Circle> m_PlayerCircle;
  std::vector<ArcGroup> m_ArcGroups;
  std::vector<RevivableSpot> m_RevivableSpots;
  std::map<const Circle*, CircleObject> m_Bubbles;
  std::map<const Circle*, CircleObject> m_FogBubbles;
  std::vector<Arc> m_Arcs;
  std::vector<CircleObject> m_ObjectPool;
  std::shared_ptr<eng::Material> m_BorderMaterialInstance;
  std::shared_ptr<eng::Material> m_CircleMaterialInstance;
  eng::ScopedConnection m_PhaseConnection;
};

}  // namespace game
