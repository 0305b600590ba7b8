#pragma once
#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// An application version ("1.10.2") read the same way on every device: whole numbers separated by
// dots, compared part by part as numbers, so 1.10 comes after 1.9 and 1.50 differs from 1.55.
// Missing trailing parts count as 0 ("1.5" equals "1.5.0").
class AppVersion {
 public:
  static std::optional<AppVersion> Parse(std::string_view text);
  // A version saved as a number by older saves (1.5 is "1.5"); nullopt for negative or odd values.
  static std::optional<AppVersion> FromSavedNumber(float saved);

  const std::vector<int>& Parts() const { return m_Parts; }
  std::string ToText() const;
  // The number kept under "Version": major.minor (1.10.2 gives 1.1, which is why the text is kept too).
  float ToSavedNumber() const;

  std::strong_ordering operator<=>(const AppVersion& other) const;
  bool operator==(const AppVersion& other) const { return (*this <=> other) == 0; }

 private:
  std::vector<int> m_Parts;
};

}  // namespace game
