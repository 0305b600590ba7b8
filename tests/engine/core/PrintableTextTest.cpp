// Outside text shown on a terminal: control characters and invalid UTF-8 are escaped, the rest kept.
#include <gtest/gtest.h>

#include "engine/core/PrintableText.h"

namespace {

struct PrintCase {
  std::string in, out;
};
class PrintableTextCases : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintableTextCases, EscapesOnlyWhatATerminalWouldObey) {
  EXPECT_EQ(eng::PrintableText(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrintableTextCases,
    ::testing::Values(PrintCase{"plain text 0.5 #", "plain text 0.5 #"}, PrintCase{"tab\there", "tab\there"},
                      PrintCase{"\x1b[31mred", "\\x1B[31mred"},
                      PrintCase{std::string("a\0b", 3), "a\\x00b"}, PrintCase{"line\r\n", "line\\x0D\\x0A"},
                      PrintCase{"\x7f", "\\x7F"}, PrintCase{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x8d", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x8d"},
                      PrintCase{"\xff\xfe", "\\xFF\\xFE"},
                      PrintCase{"\xc3", "\\xC3"},              // a sequence cut short
                      PrintCase{"\xc0\xaf", "\\xC0\\xAF"},      // an overlong '/'
                      PrintCase{"\xed\xa0\x80", "\\xED\\xA0\\x80"}  // a surrogate
                      ));

}  // namespace
