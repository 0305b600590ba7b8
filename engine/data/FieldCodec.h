#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/data/Json.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Record.h"
#include "engine/data/TypeRegistration.h"
#include "engine/data/WriteContext.h"

namespace eng {

class Template;
template <class C>
class Fields;

// How a value type of designer fields is read from JSON and written back. Read reports problems on
// the context (which knows the file and JSON pointer) and leaves the value as it was. The JSON work
// itself lives in FieldCodec.cpp, so headers stay free of the JSON library.
template <class V>
struct FieldCodec;

#define ENG_DECLARE_FIELD_CODEC(V)                                   \
  template <>                                                        \
  struct FieldCodec<V> {                                             \
    static void Read(const Json& value, V& out, ReadContext& ctx);   \
    static void Write(const V& value, Json& out, WriteContext& ctx); \
    static std::string TypeName();                                   \
  }

ENG_DECLARE_FIELD_CODEC(bool);
ENG_DECLARE_FIELD_CODEC(int);
ENG_DECLARE_FIELD_CODEC(std::int64_t);
ENG_DECLARE_FIELD_CODEC(float);
ENG_DECLARE_FIELD_CODEC(double);
ENG_DECLARE_FIELD_CODEC(std::string);
ENG_DECLARE_FIELD_CODEC(glm::vec2);
ENG_DECLARE_FIELD_CODEC(glm::vec3);
ENG_DECLARE_FIELD_CODEC(glm::vec4);  // also "#RRGGBB" and "#RRGGBBAA" colours
ENG_DECLARE_FIELD_CODEC(glm::quat);  // Euler degrees [x, y, z]
ENG_DECLARE_FIELD_CODEC(Curve);      // a preset name or {"keys": [[t, v, in, out], ...]}
#undef ENG_DECLARE_FIELD_CODEC

// Templates, by id.
template <>
struct FieldCodec<const Template*> {
  static void Read(const Json& value, const Template*& out, ReadContext& ctx);
  static void Write(const Template* const& value, Json& out, WriteContext& ctx);
  static std::string TypeName();
};

namespace detail {
// Non-template helpers behind the template codecs.
std::string TypeLabel(std::type_index type);
bool BeginList(const Json& value, std::size_t& size, ReadContext& ctx);
const Json& ListElement(const Json& list, std::size_t index);
void MakeList(Json& out, std::size_t size);
Json& ListElement(Json& list, std::size_t index);
void ReadStruct(const TypeInfo& type, void* instance, const Json& value, ReadContext& ctx);
void WriteStruct(const TypeInfo& type, const void* instance, Json& out, WriteContext& ctx);
bool ReadEnum(const Json& value, const std::vector<std::string>& names, int& out, ReadContext& ctx);
void WriteEnum(int value, const std::vector<std::string>& names, Json& out, WriteContext& ctx);
std::string EnumTypeName(const std::vector<std::string>& names);
void ReadReference(const Json& value, ReadContext& ctx, const std::string& label,
                   std::function<bool(Object*)> assign, const std::function<void()>& clear);
void WriteReference(const Object* target, Json& out);
void ReadRecordReference(const Json& value, ReadContext& ctx, const std::string& label,
                         std::function<bool(const Record*)> assign, const std::function<void()>& clear);
void WriteRecordReference(const Record* record, Json& out);

template <class T>
const Object* ObjectOf(const T* target) {
  if constexpr (std::is_same_v<T, Object>) {
    return target;
  } else {
    auto* component = dynamic_cast<const Component*>(target);
    return component ? &component->GetObject() : nullptr;
  }
}
}  // namespace detail

// Lists of any supported type. A list in data replaces the whole list (no merge by index).
template <class V>
struct FieldCodec<std::vector<V>> {
  static void Read(const Json& value, std::vector<V>& out, ReadContext& ctx) {
    std::size_t size = 0;
    if (!detail::BeginList(value, size, ctx)) return;
    std::vector<V> list(size);
    for (std::size_t i = 0; i < size; ++i) {
      ReadContext::Scope scope(ctx, i);
      if constexpr (std::is_same_v<V, bool>) {
        bool b = false;
        FieldCodec<bool>::Read(detail::ListElement(value, i), b, ctx);
        list[i] = b;
      } else {
        FieldCodec<V>::Read(detail::ListElement(value, i), list[i], ctx);
      }
    }
    out = std::move(list);  // moving keeps the elements where deferred references point
  }
  static void Write(const std::vector<V>& value, Json& out, WriteContext& ctx) {
    detail::MakeList(out, value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      if constexpr (std::is_same_v<V, bool>) {
        bool b = value[i];
        FieldCodec<bool>::Write(b, detail::ListElement(out, i), ctx);
      } else {
        FieldCodec<V>::Write(value[i], detail::ListElement(out, i), ctx);
      }
    }
  }
  static std::string TypeName() { return "list of " + FieldCodec<V>::TypeName(); }
};

// Plain nested records: types with a static BindFields that are neither components nor records.
// Written as JSON objects; in a patch they merge field by field.
template <class S>
concept BindableStruct = std::is_class_v<S> && !std::is_base_of_v<Component, S> && !std::is_base_of_v<Record, S> &&
                         requires(Fields<S>& f) { S::BindFields(f); };

template <BindableStruct S>
struct FieldCodec<S> {
  static void Read(const Json& value, S& out, ReadContext& ctx) {
    detail::ReadStruct(TypeRegistry::Get().StructType<S>(), &out, value, ctx);
  }
  static void Write(const S& value, Json& out, WriteContext& ctx) {
    detail::WriteStruct(TypeRegistry::Get().StructType<S>(), &value, out, ctx);
  }
  // Registers the struct type as a side effect, so every nested type is known once the types that
  // use it have registered.
  static std::string TypeName() { return TypeRegistry::Get().StructType<S>().Name(); }
};

// Enums with a name table (ENG_ENUM_NAMES), written as names.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) {
  { EngEnumNames(e) } -> std::convertible_to<const std::vector<std::string>&>;
};

template <NamedEnum E>
struct FieldCodec<E> {
  static const std::vector<std::string>& Names() { return EngEnumNames(static_cast<E*>(nullptr)); }
  static void Read(const Json& value, E& out, ReadContext& ctx) {
    int index = 0;
    if (detail::ReadEnum(value, Names(), index, ctx)) out = static_cast<E>(index);
  }
  static void Write(const E& value, Json& out, WriteContext& ctx) {
    detail::WriteEnum(static_cast<int>(value), Names(), out, ctx);
  }
  static std::string TypeName() { return detail::EnumTypeName(Names()); }
};

// References to objects, components and interfaces components implement, written as object paths
// and resolved once the whole scene or template exists.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& value, Ref<T>& out, ReadContext& ctx) {
    detail::ReadReference(
        value, ctx, Label(),
        [&out](Object* target) {
          if constexpr (std::is_same_v<T, Object>) {
            out.Reset(target);
            return true;
          } else {
            T* c = target->GetComponent<T>();
            out.Reset(c);
            return c != nullptr;
          }
        },
        [&out] { out.Reset(); });
  }
  static void Write(const Ref<T>& value, Json& out, WriteContext&) { detail::WriteReference(detail::ObjectOf(value.Get()), out); }
  static std::string TypeName() { return Label().empty() ? "object path" : "path of an object with a " + Label(); }
  // The component type or interface the target must carry; empty for plain objects.
  static std::string Label() {
    if constexpr (std::is_same_v<T, Object>) return {};
    else return detail::TypeLabel(typeid(T));
  }
};

// Records, by id.
template <class R>
  requires std::is_base_of_v<Record, R>
struct FieldCodec<const R*> {
  static void Read(const Json& value, const R*& out, ReadContext& ctx) {
    detail::ReadRecordReference(
        value, ctx, detail::TypeLabel(typeid(R)),
        [&out](const Record* r) {
          auto* typed = dynamic_cast<const R*>(r);
          if (typed) out = typed;
          return typed != nullptr;
        },
        [&out] { out = nullptr; });
  }
  static void Write(const R* const& value, Json& out, WriteContext&) { detail::WriteRecordReference(value, out); }
  static std::string TypeName() { return "id of a " + detail::TypeLabel(typeid(R)); }
};

}  // namespace eng

// Names the values of an enum, in order from 0, for designer data. Put it next to the enum, in the
// enum's namespace (a header when other files bind fields of that type):
//   enum class Mode { Loop, Once };
//   ENG_ENUM_NAMES(Mode, "LOOP", "ONCE");
#define ENG_ENUM_NAMES(EnumType, ...)                                               \
  [[maybe_unused]] inline const std::vector<std::string>& EngEnumNames(EnumType*) { \
    static const std::vector<std::string> names{__VA_ARGS__};                      \
    return names;                                                                   \
  }
