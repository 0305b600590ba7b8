#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Node;

// A way between two nodes (straight or curved). It registers itself on both nodes when created:
// on its from-node forward and on its to-node backward. Lengths are computed on first use.
class Link : public eng::Component {
 public:
  eng::Ref<Node> m_FromNode;
  eng::Ref<Node> m_ToNode;
  bool m_HasCache = false;
  float m_Length = 0;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_FromNode", &Link::m_FromNode);
    f("m_ToNode", &Link::m_ToNode);
  }

  // The point at normalised time t along the link, from its from-node.
  virtual glm::vec3 GetPositionByTime(float _Time) = 0;
  // The point `_Distance` world units along the link from its from-node.
  virtual glm::vec3 GetPositionByDistance(float _Distance) = 0;
  virtual float GetLength();
  virtual void ComputeCache() = 0;

  // Registers the link on its nodes; called when the link is created (also usable from code that
  // builds links after their nodes exist).
  void Register();

 protected:
  void OnCreate() override { Register(); }
  glm::vec3 FromPosition() const;
  glm::vec3 ToPosition() const;

 private:
  bool m_Registered = false;
};

}  // namespace game
