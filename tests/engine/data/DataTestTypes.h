#pragma once
// Small component and record types that exercise every kind of designer field, shared by the data
// tests and their fixtures.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Record.h"

namespace eng {
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace datatest {

enum class Mode { Loop, Once, PingPong };
ENG_ENUM_NAMES(Mode, "LOOP", "ONCE", "PING_PONG")

// An interface some components implement; references may name it.
class ITagged {
 public:
  virtual ~ITagged() = default;
  virtual int TagValue() const = 0;
};

struct DataStep {
  int m_HitCount = 1;
  float m_Reward = 0;
  eng::Ref<eng::Object> m_Model;
  static void BindFields(eng::Fields<DataStep>& f);
};

class DataItem : public eng::Record {
 public:
  std::string m_Title;
  int m_Price = 0;
  const DataItem* m_Upgrade = nullptr;
  const eng::Template* m_Template = nullptr;
  template <class C>
  static void BindItemFields(eng::Fields<C>& f);
  static void BindFields(eng::Fields<DataItem>& f);
};

class DataTool : public DataItem {
 public:
  float m_Power = 1;
  static void BindFields(eng::Fields<DataTool>& f);
};

class DataOther : public eng::Record {
 public:
  bool m_On = false;
  static void BindFields(eng::Fields<DataOther>& f);
};

class DataTag : public eng::Component, public ITagged {
 public:
  int m_Value = 0;
  int TagValue() const override { return m_Value; }
  static void BindFields(eng::Fields<DataTag>& f);
};

// Every supported value type, with defaults that differ from the zero value.
class DataProbe : public eng::Component {
 public:
  bool m_Flag = false;
  int m_Count = 3;
  std::int64_t m_Big = 0;
  float m_Speed = 1.5f;  // range [0, 100]
  double m_Precise = 0.25;
  std::string m_Label = "probe";
  glm::vec2 m_Size{1, 2};
  glm::vec3 m_Offset{0, 0, 0};
  glm::vec4 m_Color{1, 1, 1, 1};
  glm::quat m_Turn{1, 0, 0, 0};
  eng::Curve m_Ease = eng::Curve::Linear();
  Mode m_Mode = Mode::Loop;
  std::vector<int> m_Numbers;
  std::vector<bool> m_Switches;
  std::vector<std::string> m_Words;
  DataStep m_Main;
  std::vector<DataStep> m_Steps;
  eng::Ref<eng::Object> m_Target;
  std::vector<eng::Ref<eng::Object>> m_Targets;
  eng::Ref<DataProbe> m_Peer;
  eng::Ref<DataTag> m_Tag;
  eng::Ref<ITagged> m_Tagged;
  const DataItem* m_Item = nullptr;
  const DataTool* m_Tool = nullptr;
  const eng::Template* m_Spawn = nullptr;
  static void BindFields(eng::Fields<DataProbe>& f);
};

// Records what it saw when its creation hook ran: the referenced sibling and its bound field.
class DataWatcher : public eng::Component {
 public:
  eng::Ref<DataTag> m_Sibling;
  eng::Ref<eng::Object> m_Later;
  struct Seen {
    bool siblingResolved = false;
    int siblingValue = -1;
    bool laterResolved = false;
    std::size_t laterChildren = 0;
  };
  static std::vector<Seen>& Log();
  static void BindFields(eng::Fields<DataWatcher>& f);

 protected:
  void OnCreate() override;
};

// A component no one registered: the scene writer must skip it.
class Unregistered : public eng::Component {};

}  // namespace datatest
