// Reading designer fields of every supported type: good values land in the field, bad values leave
// it alone and report one error at the field's JSON pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/data/Fields.h"
#include "engine/data/ReadContext.h"
#include "engine/data/TypeRegistry.h"
#include "tests/engine/data/DataTestTypes.h"

using datatest::Mode;
using datatest::DataProbe;

namespace {

// Reads one JSON value into one registered field and returns the errors. The document and field
// scopes must stay alive during Read, because they supply the front of each message, such as
// "probe.json: /m_Speed". A misspelt field name fails the test and returns an empty list.
eng::DataErrors ReadField(DataProbe& probe, const std::string& field, const std::string& jsonText) {
  eng::DataErrors errors;
  eng::ReadContext ctx(errors, nullptr);
  eng::ReadContext::DocumentScope doc(ctx, "probe.json");
  const eng::TypeInfo* type = eng::TypeRegistry::Get().Find<DataProbe>();
  const eng::FieldInfo* info = type->FindField(field);
  EXPECT_NE(info, nullptr) << field;
  // EXPECT_NE does not stop the function, so this return keeps the null pointer from being used.
  if (!info) return errors;
  eng::ReadContext::Scope scope(ctx, field);
  // parse throws on malformed text, so even the rows of bad values must be valid JSON.
  info->Read(&probe, nlohmann::json::parse(jsonText), ctx);
  return errors;
}

// Compares each channel within 1e-5, since fractions such as 128 / 255 have no exact float.
bool Near(const glm::vec4& a, const glm::vec4& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-5f))); }

// check gets the probe after the read; to prove that a value landed it must be false for a default
// probe, which the null and empty cases cannot offer.
struct GoodCase {
  const char* field;
  const char* json;
  std::function<bool(const DataProbe&)> check;
};

// message is compared as a whole, so a change to the wording of an error has to be made in the
// table too.
struct BadCase {
  const char* field;
  const char* json;
  const char* message;  // the whole error line
};

}  // namespace

TEST(DataFieldReading, GoodValuesLandInTheField) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through double would end
  // in 992. 4.0 counts as a whole number, and 100 shows that the upper bound belongs to the range.
  // In "#ff800040" the hex pairs are 255, 128, 0 and 64, and without the fourth pair alpha is 1.
  // Key [1, 2] gives only time and value. In m_Main and m_Steps, members left out keep their
  // defaults: {"m_Reward": 2} leaves m_HitCount at 1.
  const GoodCase cases[] = {
      {"m_Flag", "true", [](const DataProbe& p) { return p.m_Flag; }},
      {"m_Count", "-12", [](const DataProbe& p) { return p.m_Count == -12; }},
      {"m_Count", "4.0", [](const DataProbe& p) { return p.m_Count == 4; }},
      {"m_Big", "9007199254740993", [](const DataProbe& p) { return p.m_Big == 9007199254740993LL; }},
      {"m_Speed", "2.5", [](const DataProbe& p) { return p.m_Speed == 2.5f; }},
      {"m_Speed", "100", [](const DataProbe& p) { return p.m_Speed == 100.f; }},
      {"m_Precise", "0.1", [](const DataProbe& p) { return p.m_Precise == 0.1; }},
      {"m_Label", "\"Wood\"", [](const DataProbe& p) { return p.m_Label == "Wood"; }},
      {"m_Size", "[3, 4]", [](const DataProbe& p) { return p.m_Size == glm::vec2(3, 4); }},
      {"m_Offset", "[1, -2, 0.5]", [](const DataProbe& p) { return p.m_Offset == glm::vec3(1, -2, 0.5f); }},
      {"m_Color", "[0.1, 0.2, 0.3, 0.4]", [](const DataProbe& p) { return Near(p.m_Color, {0.1f, 0.2f, 0.3f, 0.4f}); }},
      {"m_Color", "\"#FF8000\"", [](const DataProbe& p) { return Near(p.m_Color, {1, 128 / 255.f, 0, 1}); }},
      {"m_Color", "\"#ff800040\"", [](const DataProbe& p) { return Near(p.m_Color, {1, 128 / 255.f, 0, 64 / 255.f}); }},
      {"m_Turn", "[0, 90, 0]",
       [](const DataProbe& p) { return glm::length(eng::EulerFromQuat(p.m_Turn) - glm::vec3(0, 90, 0)) < 1e-3f; }},
      {"m_Ease", "\"easeOut\"", [](const DataProbe& p) { return p.m_Ease == *eng::Curve::Preset("easeOut") && p.m_Ease.PresetName() == "easeOut"; }},
      {"m_Ease", "{\"keys\": [[0, 0, 0, 0], [1, 2]]}",
       [](const DataProbe& p) { return p.m_Ease.Keys().size() == 2 && p.m_Ease.Evaluate(1) == 2.f && p.m_Ease.PresetName().empty(); }},
      {"m_Mode", "\"PING_PONG\"", [](const DataProbe& p) { return p.m_Mode == Mode::PingPong; }},
      {"m_Numbers", "[5, 6, 7]", [](const DataProbe& p) { return p.m_Numbers == std::vector<int>{5, 6, 7}; }},
      {"m_Numbers", "[]", [](const DataProbe& p) { return p.m_Numbers.empty(); }},
      {"m_Switches", "[true, false]", [](const DataProbe& p) { return p.m_Switches == std::vector<bool>{true, false}; }},
      {"m_Main", "{\"m_Reward\": 2}", [](const DataProbe& p) { return p.m_Main.m_Reward == 2.f && p.m_Main.m_HitCount == 1; }},
      {"m_Steps", "[{\"m_HitCount\": 4}, {}]",
       [](const DataProbe& p) { return p.m_Steps.size() == 2 && p.m_Steps[0].m_HitCount == 4 && p.m_Steps[1].m_HitCount == 1; }},
      {"m_Target", "null", [](const DataProbe& p) { return !p.m_Target; }},
      {"m_Item", "\"\"", [](const DataProbe& p) { return p.m_Item == nullptr; }},
  };
  for (const GoodCase& c : cases) {
    DataProbe probe;
    eng::DataErrors errors = ReadField(probe, c.field, c.json);
    EXPECT_TRUE(errors.Empty()) << c.field << " = " << c.json << ": " << errors.ToString();
    EXPECT_TRUE(c.check(probe)) << c.field << " = " << c.json;
  }
}

TEST(DataFieldReading, BadValuesAreReportedAndLeaveTheFieldAlone) {
  // 3000000000 is above 2147483647, the largest 32-bit int, and 1e40 is beyond the largest float,
  // about 3.4e38. 1e40 is outside [0, 100] as well, yet gives one error only, so a value too large
  // for the field is not also range-checked. The pointer goes down to the part that failed:
  // element 1 of m_Offset, or /m_Steps/1/m_HitCount for the second step. A list of the wrong
  // length has no single culprit, so m_Size is named as a whole.
  const BadCase cases[] = {
      {"m_Flag", "1", "probe.json: /m_Flag: expected true or false, found 1"},
      {"m_Count", "\"3\"", "probe.json: /m_Count: expected a whole number, found \"3\""},
      {"m_Count", "2.5", "probe.json: /m_Count: expected a whole number, found 2.5"},
      {"m_Count", "3000000000", "probe.json: /m_Count: value 3000000000 does not fit in a whole-number field of this size"},
      {"m_Speed", "\"fast\"", "probe.json: /m_Speed: expected a number, found \"fast\""},
      {"m_Speed", "101", "probe.json: /m_Speed: value 101 is out of range [0, 100]"},
      {"m_Speed", "-0.5", "probe.json: /m_Speed: value -0.5 is out of range [0, 100]"},
      {"m_Speed", "1e40", "probe.json: /m_Speed: value 1e+40 is too large for this field"},
      {"m_Label", "7", "probe.json: /m_Label: expected a string, found 7"},
      {"m_Size", "[1, 2, 3]", "probe.json: /m_Size: expected a list of 2 numbers [x, y], found a list"},
      {"m_Offset", "[1, \"a\", 3]", "probe.json: /m_Offset/1: expected a number, found \"a\""},
      {"m_Color", "\"#12345\"", "probe.json: /m_Color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"#12345\""},
      {"m_Color", "\"#GG0000\"", "probe.json: /m_Color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"#GG0000\""},
      {"m_Turn", "{}", "probe.json: /m_Turn: expected a list of 3 numbers [x, y, z] (Euler angles in degrees), found an object"},
      {"m_Ease", "\"easeOutt\"",
       "probe.json: /m_Ease: unknown curve preset 'easeOutt' (did you mean 'easeOut'?); presets are linear, easeIn, easeOut, "
       "easeInOut, arc, pulse, constant"},
      {"m_Ease", "{\"keys\": [[0, 0, 0]]}",
       "probe.json: /m_Ease/keys/0: expected a key [time, value] or [time, value, inTangent, outTangent], found a list"},
      {"m_Mode", "\"ONSE\"", "probe.json: /m_Mode: expected one of LOOP, ONCE, PING_PONG, found \"ONSE\" (did you mean 'ONCE'?)"},
      {"m_Mode", "1", "probe.json: /m_Mode: expected one of LOOP, ONCE, PING_PONG, found 1"},
      {"m_Numbers", "{\"a\": 1}", "probe.json: /m_Numbers: expected a list, found an object"},
      {"m_Numbers", "[1, true]", "probe.json: /m_Numbers/1: expected a whole number, found true"},
      {"m_Main", "{\"m_HitCont\": 2}", "probe.json: /m_Main/m_HitCont: unknown field 'm_HitCont' of DataStep (did you mean 'm_HitCount'?)"},
      {"m_Steps", "[{}, {\"m_HitCount\": 11}]", "probe.json: /m_Steps/1/m_HitCount: value 11 is out of range [0, 10]"},
      {"m_Target", "5", "probe.json: /m_Target: expected an object path such as \".\", \"./Child\" or \"Root/Child\", found 5"},
      {"m_Item", "[]", "probe.json: /m_Item: expected the id of a DataItem record, found an empty list"},
      {"m_Spawn", "false", "probe.json: /m_Spawn: expected a template id, found false"},
  };
  for (const BadCase& c : cases) {
    DataProbe probe;
    eng::DataErrors errors = ReadField(probe, c.field, c.json);
    // Asserts the count before List()[0] is read, and so also catches a second error that follows
    // from the first.
    ASSERT_EQ(errors.Count(), 1u) << c.field << " = " << c.json << ":\n" << errors.ToString();
    EXPECT_EQ(errors.List()[0].ToString(), c.message);
  }
  // A value that cannot be read is not also range-checked (the old value may be anything).
  {
    DataProbe probe;
    // -1 lies outside [0, 100], so a range check after the failed read would add a second error.
    probe.m_Speed = -1;
    eng::DataErrors errors = ReadField(probe, "m_Speed", "\"fast\"");
    EXPECT_EQ(errors.Count(), 1u) << errors.ToString();
  }
  // A value that fails leaves the default in place.
  DataProbe probe;
  ReadField(probe, "m_Speed", "\"fast\"");
  // The first element, 1, is good, but the vector must stay (0, 0, 0) and not become (1, 0, 0): a
  // list is taken whole or not at all.
  ReadField(probe, "m_Offset", "[1, \"a\", 3]");
  ReadField(probe, "m_Mode", "\"ONSE\"");
  EXPECT_EQ(probe.m_Speed, 1.5f);
  EXPECT_EQ(probe.m_Offset, glm::vec3(0));
  EXPECT_EQ(probe.m_Mode, Mode::Loop);
}

// A range on a vector holds for each component; a required reference must not be null. Both on
// fields of their own, so the probe's registered fields stay as they are.
TEST(DataFieldReading, VectorRangesAndRequiredReferences) {
  eng::MemberField<DataProbe, glm::vec3> offset("m_Offset", &DataProbe::m_Offset);
  offset.Range(-1000, 1000);
  eng::MemberField<DataProbe, const eng::Template*> spawn("m_Spawn", &DataProbe::m_Spawn);
  spawn.Required();
  struct Case {
    const eng::FieldInfo* field;
    const char* json;
    const char* message;  // empty: no error
  };
  // -3e38 still fits in a float, so it gets the range error and not the one for 1e40. Both bounds
  // are allowed, and the error names the bad component's value but points at the field, not at
  // /m_Offset/1.
  const Case cases[] = {
      {&offset, "[1, -1000, 1000]", ""},
      {&offset, "[1, 2000, 3]", "probe.json: /m_Offset: value 2000 is out of range [-1000, 1000]"},
      {&offset, "[-3e38, 0, 0]", "probe.json: /m_Offset: value -3e+38 is out of range [-1000, 1000]"},
      {&spawn, "null", "probe.json: /m_Spawn: is required: it must name a template id, not null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    DataProbe probe;
    eng::DataErrors errors;
    eng::ReadContext ctx(errors, nullptr);
    eng::ReadContext::DocumentScope doc(ctx, "probe.json");
    eng::ReadContext::Scope scope(ctx, c.field->Name());
    c.field->Read(&probe, nlohmann::json::parse(c.json), ctx);
    if (*c.message == 0) {
      EXPECT_TRUE(errors.Empty()) << errors.ToString();
    } else {
      ASSERT_EQ(errors.Count(), 1u) << errors.ToString();
      EXPECT_EQ(errors.List()[0].ToString(), c.message);
    }
  }
}

TEST(DataFieldReading, DefaultsComeFromADefaultConstructedInstance) {
  const eng::TypeInfo* type = eng::TypeRegistry::Get().Find("DataProbe");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetKind(), eng::TypeInfo::Kind::Component);
  // FindField returns null for an unknown name, so def takes bound field names only.
  auto def = [&](const char* name) { return type->FindField(name)->Default(); };
  // Defaults come back as JSON in the form a file would use: 1.5 is exact in a float, so == holds,
  // and the curve and the enum appear by name, as "linear" and "LOOP".
  EXPECT_EQ(def("m_Count"), 3);
  EXPECT_EQ(def("m_Speed"), 1.5);
  EXPECT_EQ(def("m_Label"), "probe");
  EXPECT_EQ(def("m_Size"), nlohmann::json::parse("[1, 2]"));
  EXPECT_EQ(def("m_Ease"), "linear");
  EXPECT_EQ(def("m_Mode"), "LOOP");
  // A struct's default lists each of its fields, with an unset reference as null; the whole number
  // 0 compares equal to a float 0.0.
  EXPECT_EQ(def("m_Main"), nlohmann::json::parse(R"({"m_HitCount": 1, "m_Reward": 0, "m_Model": null})"));
  EXPECT_TRUE(def("m_Target").is_null());
  EXPECT_EQ(type->FindField("m_Speed")->TypeName(), "float");
  EXPECT_EQ(type->FindField("m_Steps")->TypeName(), "list of DataStep");
  EXPECT_EQ(type->FindField("m_Tag")->TypeName(), "path of an object with a DataTag");
  // The nested struct registered itself when DataProbe bound its fields.
  const eng::TypeInfo* step = eng::TypeRegistry::Get().Find("DataStep");
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->GetKind(), eng::TypeInfo::Kind::Struct);
}

TEST(DataFieldReading, SuggestionsOnlyForPlausibleTypos) {
  const eng::TypeInfo* type = eng::TypeRegistry::Get().Find("DataProbe");
  // The three typos are a missing letter, a wrong case and the m_ prefix left out. The last name
  // is too far from the bound fields, and an empty string means that there is no suggestion.
  EXPECT_EQ(type->SuggestField("m_Sped"), "m_Speed");
  EXPECT_EQ(type->SuggestField("m_speed"), "m_Speed");
  EXPECT_EQ(type->SuggestField("Speed"), "m_Speed");
  EXPECT_EQ(type->SuggestField("m_Wholly_Different"), "");
}

namespace {
// Has one field, so that a second registration that bound it again would show as two.
struct Twice : eng::Component {
  int m_A = 0;
  static void BindFields(eng::Fields<Twice>& f) { f("m_A", &Twice::m_A); }
};
// Binds no fields; it only has to be another type that claims the name.
struct Other : eng::Component {
  static void BindFields(eng::Fields<Other>&) {}
};
}  // namespace

TEST(DataFieldReading, TwoTypesUnderOneNameAreAProblemNotACrash) {
  eng::TypeRegistry registry;  // not the game's: the problem must not leak into other tests
  const eng::TypeInfo& first = registry.RegisterComponent<Twice>("Twice");
  const eng::TypeInfo& again = registry.RegisterComponent<Twice>("Twice");
  // The address matters: a repeated registration hands back the existing entry, so pointers to it
  // taken earlier still hold.
  EXPECT_EQ(&first, &again);  // the same type twice is harmless
  EXPECT_EQ(first.FieldList().size(), 1u);
  EXPECT_TRUE(registry.Problems().empty());
  eng::LogCapture log;
  registry.RegisterComponent<Other>("Twice");
  ASSERT_EQ(registry.Problems().size(), 1u);
  // The names follow the compiler's spelling of the types, including the anonymous namespace, so
  // another toolchain may need other text here.
  EXPECT_EQ(registry.Problems()[0], "two types are registered under the name 'Twice': (anonymous namespace)::Twice and "
                                    "(anonymous namespace)::Other");
  EXPECT_TRUE(log.Contains("registered under the name 'Twice'", eng::LogLevel::Error));
  // The first registration wins: the name still leads to Twice.
  EXPECT_EQ(registry.Find("Twice"), &first);
  EXPECT_TRUE(eng::TypeRegistry::Get().Problems().empty());
}
