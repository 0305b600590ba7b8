#pragma once
#include <string>

#include "engine/data/FieldCodec.h"

namespace game {

// A designer string that remembers where it was written ("data/scenes/Game.json:
// /objects/12/components/0/m_Sounds/3/m_SoundSource"). Some values can only be checked once the
// game runs (a sound clip against the sound bank, a key against the others of its table); their
// errors name the file and JSON path all the same, and the game plays on without that piece.
struct SitedString {
  std::string value;
  std::string site;  // "FILE: POINTER", empty when the value was not read from data

  // "FILE: POINTER: message", or just the message without a site.
  std::string At(const std::string& _Message) const { return site.empty() ? _Message : site + ": " + _Message; }
  bool empty() const { return value.empty(); }
  bool operator==(const std::string& _Other) const { return value == _Other; }
};

}  // namespace game

namespace eng {
template <>
struct FieldCodec<game::SitedString> {
  static void Read(const Json& value, game::SitedString& out, ReadContext& ctx);
  static void Write(const game::SitedString& value, Json& out, WriteContext& ctx);
  static std::string TypeName() { return "string"; }
};
}  // namespace eng
