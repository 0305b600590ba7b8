/*
 * Captures the call stack as text when a SaveError is constructed, skipping two frames: StackText
 * and the constructor.
 */
#include "engine/storage/SaveError.h"

#include <cstdlib>
#include <memory>

#include <execinfo.h>

namespace eng::storage {

SaveError::SaveError(const std::string& message) : std::runtime_error(message), m_Stack(StackText(2)) {}

std::string StackText(int skipFrames) {
  void* frames[48];
  int count = ::backtrace(frames, 48);
  // All the strings lie in one malloc block, so a single free releases them.
  std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, count), &std::free);
  if (!symbols) return {};
  std::string out;
  for (int i = skipFrames; i < count; ++i) {
    if (!out.empty()) out += '\n';
    out += symbols.get()[i];
  }
  return out;
}

}  // namespace eng::storage
