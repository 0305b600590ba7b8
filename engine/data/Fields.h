#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

// A field of type V that lives in instances of C. Reads and writes through the codec of V.
template <class C, class V>
class MemberField final : public FieldInfo {
 public:
  MemberField(std::string name, V C::*member) : FieldInfo(std::move(name), FieldCodec<V>::TypeName()), m_Member(member) {}
  void Read(void* instance, const Json& value, ReadContext& ctx) const override {
    CheckPresent(value, ctx);
    FieldCodec<V>::Read(value, static_cast<C*>(instance)->*m_Member, ctx);
    if (HasRange()) CheckRange(static_cast<C*>(instance)->*m_Member, ctx);
    if constexpr (std::is_same_v<V, const Template*>) CheckRootNeed(static_cast<C*>(instance)->*m_Member, ctx);
  }
  void Write(const void* instance, Json& out, WriteContext& ctx) const override {
    FieldCodec<V>::Write(static_cast<const C*>(instance)->*m_Member, out, ctx);
  }

 private:
  template <class X>
  void CheckRange(const X& v, ReadContext& ctx) const {
    if constexpr (std::is_arithmetic_v<X>) {
      CheckNumberRange(static_cast<double>(v), ctx);
    } else if constexpr (requires { X::length(); v[0]; }) {
      // A vector's range holds for each of its components.
      for (int i = 0; i < X::length(); ++i) CheckNumberRange(static_cast<double>(v[i]), ctx);
    }
  }
  V C::*m_Member;
};

// What a type's BindFields receives: it lists the designer fields once, by the names used in the
// code. Defaults are the member initialisers; an optional range is checked when data is read.
//
//   void Player::BindFields(eng::Fields<Player>& f) {
//     f("m_Speed", &Player::m_Speed).Range(0, 50);
//     f("m_RightHandTr", &Player::m_RightHandTr);
//   }
//
// A base class that has designer fields binds them in a template, so that every derived type lists
// them too:  template <class C> static void BindFields(eng::Fields<C>& f) { f("m_X", &Base::m_X); }
template <class C>
class Fields {
 public:
  explicit Fields(TypeInfo& type) : m_Type(type) {}

  template <class V, class M>
    requires std::is_base_of_v<M, C>
  FieldInfo& operator()(std::string name, V M::*member) {
    V C::*derived = member;
    return m_Type.AddField(std::make_unique<MemberField<C, V>>(std::move(name), derived));
  }

  TypeInfo& Type() { return m_Type; }

 private:
  TypeInfo& m_Type;
};

template <class T>
TypeInfo& TypeRegistry::BindType(TypeInfo& info) {
  Fields<T> fields(info);
  T::BindFields(fields);
  info.CaptureDefaults([] { return static_cast<void*>(new T()); }, [](void* p) { delete static_cast<T*>(p); });
  return info;
}

}  // namespace eng

// Registers a component type under its own name; put it in the type's source file, inside its
// namespace. The type needs a default constructor and a static BindFields(eng::Fields<T>&).
#define ENG_COMPONENT(Type) \
  [[maybe_unused]] static const ::eng::TypeInfo& kRegisteredType_##Type = ::eng::TypeRegistry::Get().RegisterComponent<Type>(#Type)
// Registers a designer record type (loaded from data/records by id).
#define ENG_RECORD(Type) \
  [[maybe_unused]] static const ::eng::TypeInfo& kRegisteredType_##Type = ::eng::TypeRegistry::Get().RegisterRecord<Type>(#Type)
// Registers a plain nested record (a list element such as a need or a grind step).
#define ENG_STRUCT(Type) \
  [[maybe_unused]] static const ::eng::TypeInfo& kRegisteredType_##Type = ::eng::TypeRegistry::Get().RegisterStruct<Type>(#Type)
