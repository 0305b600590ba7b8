/*
 * Turns a type's runtime name into a short class name for the warning about duplicate managers.
 */
#include "game/framework/SingletonMB.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace game::detail {

std::string SingletonTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter; if it fails,
  // the raw name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Keep the class name only: "game::SaveManager" becomes "SaveManager".
  std::size_t depth = 0, cut = 0;
  // Separators inside template arguments are skipped by depth: "game::Box<eng::Ref>" is cut at 6
  // and gives "Box<eng::Ref>".
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    else if (name[i] == '>' && depth > 0) --depth;
    else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
  }
  return name.substr(cut);
}

void WarnSeveralSingletons(const std::type_info& type) {
  eng::Log::Warning("There is more than one manager of this type in this scene : " + SingletonTypeName(type));
}

}  // namespace game::detail
