/*
 * Turns a list of nodes into a measured chain of link records and answers distance queries along
 * it. The first query builds the chain and later ones reuse it, so edits to the nodes, the mode or
 * the links take effect only after ClearCache. A query wraps its distance into the path's length,
 * finds the record holding it and asks that link for the position. MoveByDistance does this for
 * two distances, raises the event and derives the facing.
 */
#include "game/framework/helpers/NodePath.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/data/Fields.h"
#include "game/framework/helpers/Link.h"
#include "game/framework/helpers/Node.h"

namespace game {

ENG_STRUCT(NodePath);

namespace {
constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
}  // namespace

// Only the route and the mode are copied; the new path has no listeners and gathers its own links
// on first use.
NodePath::NodePath(const NodePath& other)
    : m_Path(other.m_Path), m_MovingMode(other.m_MovingMode) {}

NodePath& NodePath::operator=(const NodePath& other) {
  // The listeners stay with this path; the gathered links are recomputed for the new nodes.
  m_Path = other.m_Path;
  m_MovingMode = other.m_MovingMode;
  ClearCache();
  return *this;
}

void NodePath::BindFields(eng::Fields<NodePath>& f) {
  f("m_Path", &NodePath::m_Path);
  f("m_MovingMode", &NodePath::m_MovingMode);
}

void NodePath::ClearCache() {
  m_HasCache = false;
  m_NodeLinks.clear();
  m_Length = 0;
}

void NodePath::ComputeCache() {
  ClearCache();
  // Set before the early return, so a path that is too short or lacks a link is not gathered
  // again, with its errors logged again, on every query.
  m_HasCache = true;
  auto append = [this](const eng::Ref<Node>& a, const eng::Ref<Node>& b) {
    if (!a || !b) {
      eng::Log::Error("NodePath: a node of the path is missing");
      return;
    }
    // A pair that fails here adds neither record nor length, so travel jumps straight over the
    // gap.
    auto record = a->GetLink(*b);
    if (!record) {
      eng::Log::Error("NodePath: no link joins " + a->GetObject().Path() + " to " + b->GetObject().Path());
      return;
    }
    m_NodeLinks.push_back(*record);
    m_Length += record->m_Link->GetLength();
  };
  const std::size_t n = m_Path.size();
  if (n < 2) return;
  for (std::size_t i = 0; i + 1 < n; ++i) append(m_Path[i], m_Path[i + 1]);
  if (m_MovingMode == MovingMode::LOOP) append(m_Path[n - 1], m_Path[0]);
  // The way back is stored as extra records: nodes 0, 1, 2 give 0-1, 1-2, 2-1, 1-0, and m_Length
  // covers the round trip.
  if (m_MovingMode == MovingMode::PING_PONG)
    for (std::size_t i = n - 1; i > 0; --i) append(m_Path[i], m_Path[i - 1]);
}

float NodePath::GetLength() {
  if (!m_HasCache) ComputeCache();
  return m_Length;
}

float NodePath::Wrap(float _Distance) const {
  if (!(m_Length > 0) || !std::isfinite(_Distance)) return 0;
  // fmod keeps the sign of its first argument, so negatives need the shift below: on a length of
  // 10, 23 gives 3 and -3 gives 7.
  float s = std::fmod(_Distance, m_Length);
  if (s < 0) s += m_Length;
  return s;
}

int NodePath::Locate(float _Distance, float& _Offset) {
  _Offset = 0;
  if (m_NodeLinks.empty()) return -1;
  float before = 0;
  const int last = static_cast<int>(m_NodeLinks.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    const NodeLink& record = m_NodeLinks[static_cast<std::size_t>(i)];
    const float length = record.m_Link ? record.m_Link->GetLength() : 0;
    // The last record takes whatever is left, so rounding in the running sum cannot push a
    // distance off the end.
    if (_Distance < before + length || i == last) {
      const float along = std::min(std::max(_Distance - before, 0.0f), length);
      // Links measure from their own from-node: 1 unit into a link of length 4 travelled backwards
      // is offset 3.
      _Offset = record.m_Forward ? along : length - along;
      return i;
    }
    before += length;
  }
  return last;
}

glm::vec3 NodePath::PositionOn(int _Record, float _Offset) {
  // A path without links still has a place, its first node.
  if (_Record < 0) {
    if (!m_Path.empty() && m_Path.front()) return m_Path.front()->GetTransform().Position();
    return glm::vec3(0);
  }
  const NodeLink& record = m_NodeLinks[static_cast<std::size_t>(_Record)];
  if (!record.m_Link) return glm::vec3(0);
  return record.m_Link->GetPositionByDistance(_Offset);
}

glm::vec3 NodePath::GetPosByDistance(float _Distance) {
  if (!m_HasCache) ComputeCache();
  float offset = 0;
  const int record = Locate(Wrap(_Distance), offset);
  return PositionOn(record, offset);
}

float NodePath::GetNodeDistance(const Node& _Node) {
  if (!m_HasCache) ComputeCache();
  float before = 0;
  for (const NodeLink& record : m_NodeLinks) {
    if (!record.m_Link) continue;
    // Records are matched by the node they start from, and the first match wins. The last node of
    // a TELEPORT path starts no record, so unless it also occurs earlier it gets the whole length.
    const Node* start = record.m_Forward ? record.m_Link->m_FromNode.Get() : record.m_Link->m_ToNode.Get();
    if (start == &_Node) return before;
    before += record.m_Link->GetLength();
  }
  return m_Length;
}

glm::vec3 NodePath::MoveByDistance(float _From, float _To, glm::quat& _Rotation) {
  if (!m_HasCache) ComputeCache();
  float fromOffset = 0, toOffset = 0;
  const int fromRecord = Locate(Wrap(_From), fromOffset);
  const int toRecord = Locate(Wrap(_To), toOffset);

  if (onNodeReached.HasListeners() && !m_Path.empty()) {
    // A start at zero or below counts as being at the first node. The distance sent lies just
    // above the threshold, so it would not pass this test itself.
    if (_From < kSmallest) onNodeReached.Emit(0, m_Path.front().Get(), 2 * kSmallest);
    if (fromRecord != toRecord && fromRecord >= 0) {
      const NodeLink& left = m_NodeLinks[static_cast<std::size_t>(fromRecord)];
      if (left.m_Link) {
        // The node reached is the far end of the link in the direction of travel. If it occurs
        // several times in m_Path, its first index is reported.
        Node* reached = left.m_Forward ? left.m_Link->m_ToNode.Get() : left.m_Link->m_FromNode.Get();
        int index = 0;
        for (std::size_t i = 0; i < m_Path.size(); ++i)
          if (m_Path[i].Get() == reached) {
            index = static_cast<int>(i);
            break;
          }
        // Where the record just left ends along the path.
        float end = 0;
        for (int i = 0; i <= fromRecord; ++i) {
          const NodeLink& r = m_NodeLinks[static_cast<std::size_t>(i)];
          if (r.m_Link) end += r.m_Link->GetLength();
        }
        // The end of the last record wraps to 0, and kSmallest lifts that just enough to fail the
        // start test above; at ordinary distances the addition vanishes in rounding.
        onNodeReached.Emit(index, reached, Wrap(end) + kSmallest);
      }
    }
  }

  const glm::vec3 from = PositionOn(fromRecord, fromOffset);
  const glm::vec3 to = PositionOn(toRecord, toOffset);
  // Facing the way of travel; standing still keeps the facing the caller had.
  if (glm::length(to - from) > 1e-6f) _Rotation = eng::LookRotation(glm::normalize(to - from));
  return to;
}

}  // namespace game
