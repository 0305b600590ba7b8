#pragma once
#include <stdexcept>
#include <string>

namespace eng::storage {

// A failure of the save serializer: a message that names the file, and the stack where it
// happened, for the caller's log line.
class SaveError : public std::runtime_error {
 public:
  explicit SaveError(const std::string& message);
  const std::string& Stack() const { return m_Stack; }

 private:
  std::string m_Stack;
};

// The current call stack as text, one frame a line; empty where the platform cannot tell.
std::string StackText(int skipFrames = 1);

}  // namespace eng::storage
