#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace game {

// The heard-and-felt log of a run: every sound that starts (key, volume as heard, looping or
// not), every loop that stops and every vibration that plays, with the game time, as JSON lines.
// Headless runs have no speaker and no motor; this is how a person or a test hears them. Off
// unless a file is opened (outpost --feedback-log FILE).
class FeedbackJournal {
 public:
  // Starts a fresh log (an existing file is replaced); false when it cannot be written (logged).
  static bool Open(const std::filesystem::path& _File);
  static void Close();
  static bool IsOpen();

  static void Sound(double _Time, std::string_view _Key, float _Volume, bool _Loop);
  static void SoundStopped(double _Time, std::string_view _Key);
  static void Vibration(double _Time, std::string_view _Strength);

 private:
  static void Write(const std::string& _Line);
  static inline std::unique_ptr<std::ofstream> s_Out;
};

}  // namespace game
