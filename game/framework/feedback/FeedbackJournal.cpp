/*
 * Appends one JSON object per line to a shared stream that exists between Open and Close. The
 * three event methods build their object and hand it to Write, which flushes line by line. While
 * no stream is open, each of them returns before building any JSON.
 */
#include "game/framework/feedback/FeedbackJournal.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game {

namespace {
// Milliseconds are enough to compare intervals and keep the lines short.
double Rounded(double _Value) { return std::round(_Value * 1000.0) / 1000.0; }
}  // namespace

bool FeedbackJournal::Open(const std::filesystem::path& _File) {
  std::error_code ec;
  if (_File.has_parent_path()) std::filesystem::create_directories(_File.parent_path(), ec);
  // The new stream stays local until it is known to be open, so a failed Open leaves a log that
  // was already running in place.
  auto out = std::make_unique<std::ofstream>(_File, std::ios::trunc);
  if (!out->is_open()) {
    eng::Log::Error("[Feedback] cannot write the heard-and-felt log " + _File.string());
    return false;
  }
  s_Out = std::move(out);
  return true;
}

void FeedbackJournal::Close() { s_Out.reset(); }

bool FeedbackJournal::IsOpen() { return s_Out != nullptr; }

void FeedbackJournal::Write(const std::string& _Line) {
  if (!s_Out) return;
  *s_Out << _Line << '\n';
  s_Out->flush();
}

void FeedbackJournal::Sound(double _Time, std::string_view _Key, float _Volume, bool _Loop) {
  if (!s_Out) return;
  // Rounding also tidies the widened float: 0.7f becomes about 0.69999999 as a double and is
  // written as 0.7.
  Write(nlohmann::json{{"time", Rounded(_Time)}, {"sound", _Key}, {"volume", Rounded(_Volume)}, {"loop", _Loop}}.dump());
}

void FeedbackJournal::SoundStopped(double _Time, std::string_view _Key) {
  if (!s_Out) return;
  Write(nlohmann::json{{"time", Rounded(_Time)}, {"stop", _Key}}.dump());
}

void FeedbackJournal::Vibration(double _Time, std::string_view _Strength) {
  if (!s_Out) return;
  Write(nlohmann::json{{"time", Rounded(_Time)}, {"vibration", _Strength}}.dump());
}

}  // namespace game
