#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The GLSL ES 3.00 programs of the renderer, compiled on first use, with their uniform locations
// cached by name. Needs a current GL context.
class GlPrograms {
 public:
  struct Program {
    unsigned id = 0;
    std::map<std::string, int, std::less<>> uniforms;
    int Uniform(std::string_view name);
  };

  ~GlPrograms();
  // Deletes every program (the context must be current).
  void Clear();
  // The program for a material shader ("Lit", "Water", ...) or an internal one ("Sprite",
  // "Shadow", "Line"); nullptr (after logging the compiler's message) when it fails to build.
  Program* Get(std::string_view name);
  // The name of every program there is, in a fixed order.
  static std::vector<std::string_view> Names();

 private:
  std::map<std::string, Program, std::less<>> m_Programs;
  std::map<std::string, bool, std::less<>> m_Failed;
};

}  // namespace eng
