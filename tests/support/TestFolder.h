#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace testing_support {

// A folder of its own for one test: made anew under the test temporary folder with a unique name,
// so two test runs at once never share it, and removed when the test passed (kept to look at when
// it failed). The name starts with the given prefix and the test's name, to find a kept one.
class TestFolder {
 public:
  explicit TestFolder(std::string_view prefix = "test") : m_Path(Make(prefix)) {}
  ~TestFolder() {
    if (m_Path.empty() || ::testing::Test::HasFailure()) return;
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return m_Path; }
  operator const std::filesystem::path&() const { return m_Path; }
  std::filesystem::path operator/(const std::filesystem::path& child) const { return m_Path / child; }

 private:
  static std::filesystem::path Make(std::string_view prefix) {
    std::string name(prefix);
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
      name += std::string("_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
      if (c == '/' || c == ' ') c = '_';
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / (name + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a test folder like " << pattern;
    return pattern;
  }

  std::filesystem::path m_Path;
};

}  // namespace testing_support
