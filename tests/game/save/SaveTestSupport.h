#pragma once
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/storage/SaveSerializer.h"
#include "game/save/SaveManager.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game::testing_support {

// A scene with a save store, and ways to look at storage behind its back.
class SaveTest : public GameTest {
 protected:
  using SaveValue = eng::storage::SaveValue;

  SaveManager& Open() {
    m_Holder = &world.CreateObject("SaveManager");
    SaveManager& save = m_Holder->AddComponent<SaveManager>();
    save.m_DefaultSCValue = 50;
    save.m_DefaultHCValue = 7;
    return save;
  }
  // The game scene is loaded again: the store goes, storing on its way out, and a new one loads.
  SaveManager& Reload() {
    world.Destroy(*m_Holder);
    return Open();
  }
  void Close() {
    if (m_Holder) world.Destroy(*m_Holder);
    m_Holder = nullptr;
  }

  std::filesystem::path PlayerPath() const { return dir / SaveManager::c_PlayerFile; }
  std::filesystem::path LevelPath() const { return dir / SaveManager::c_LevelFile; }

  // The value storage holds under the key, read with a serializer of its own.
  // Stores that are still on their way (the save writer's thread) land first.
  std::optional<SaveValue> Stored(const char* file, std::string_view key) const {
    if (m_Holder)
      if (SaveManager* open = m_Holder->GetComponent<SaveManager>()) open->Serializer().Flush();
    eng::storage::SaveSerializer reader(dir);
    eng::storage::SaveSettings settings{file};
    reader.LoadIntoMemory(settings);
    const SaveValue* v = reader.Find(key, settings);
    return v ? std::optional<SaveValue>(*v) : std::nullopt;
  }
  template <class T>
  std::optional<T> StoredAs(const char* file, std::string_view key) const {
    auto v = Stored(file, key);
    if (!v || !std::holds_alternative<T>(*v)) return std::nullopt;
    return std::get<T>(*v);
  }

  static std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }

  eng::Object* m_Holder = nullptr;
};

}  // namespace game::testing_support
