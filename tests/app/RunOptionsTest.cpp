// The game's command line: numbers are finite and within the stated ranges, a bad flag is one
// line of usage error with status 2, and run bounds turn into the right frame counts.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/outpost/RunOptions.h"

namespace {

// Keeps the parser's return value together with what it wrote to stderr during that same call, so
// a test can check the status and the message as one.
struct Parsed {
  outpost::ParseResult result;
  std::string err;
};

// Puts the program name in as argv[0], so the first flag sits at index 1 as in a real start. The
// name has to go in before the pointers are taken: argv points into the strings of args, and a
// later insert could move them. Stdout is not captured here, which lets the help tests wrap their
// own stdout capture around this call.
Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "outpost");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  testing::internal::CaptureStderr();
  Parsed p{outpost::ParseRunOptions(static_cast<int>(argv.size()), argv.data()), {}};
  p.err = testing::internal::GetCapturedStderr();
  return p;
}

struct BadCase {
  std::vector<std::string> args;
  const char* fragment;  // the message names what is wrong
};
class BadFlags : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadFlags, AreAOneLineUsageErrorWithStatus2) {
  Parsed p = Parse(GetParam().args);
  // Stops here when there is no status, because the next line dereferences it.
  ASSERT_TRUE(p.result.exitStatus);
  EXPECT_EQ(*p.result.exitStatus, 2);
  EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
  EXPECT_NE(p.err.find("usage error"), std::string::npos) << p.err;
  EXPECT_NE(p.err.find("--help"), std::string::npos) << p.err;
  EXPECT_NE(p.err.find(GetParam().fragment), std::string::npos) << p.err;
  EXPECT_LT(p.err.size(), 300u) << p.err;  // no help text, no 300-digit bound
  // Bytes from 0x80 up fail whether char is signed or not: signed they are negative and fall below
  // 0x20, unsigned they are not below 0x7f.
  for (char c : p.err) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "raw byte in " << p.err;
}

// The upper limits are probed one past their end: 4294967296 for a seed whose top is 4294967295,
// 100000000001 for frames. An exponent is refused for frames (1e3) though seconds take one (1e9 in
// the long runs below). In "\x1b[2J" the hex escape ends at the bracket, so the argument is ESC
// followed by [2J.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFlags,
    ::testing::Values(BadCase{{"--seconds", "nan"}, "from 0 to 1000000000"}, BadCase{{"--seconds", "inf"}, "found 'inf'"},
                      BadCase{{"--seconds", "-1"}, "from 0 to 1000000000"}, BadCase{{"--seconds", "1e30"}, "1e30"},
                      BadCase{{"--seconds", "0x10"}, "0x10"}, BadCase{{"--seconds", "5s"}, "5s"},
                      BadCase{{"--frames", "-3"}, "a whole number from 0 to 100000000000"},
                      BadCase{{"--frames", "1.5"}, "whole number"}, BadCase{{"--frames", "1e3"}, "whole number"},
                      BadCase{{"--frames", "100000000001"}, "100000000001"},
                      BadCase{{"--seed", "-1"}, "from 0 to 4294967295"}, BadCase{{"--seed", "4294967296"}, "4294967296"},
                      BadCase{{"--clock-offset", "nan"}, "from -3155760000 to 3155760000"},
                      BadCase{{"--clock-offset", "-4e9"}, "-4e9"},
                      BadCase{{"--offscreen", "--screenshot-every", "0", "dir"}, "K must be"},
                      BadCase{{"--offscreen", "--screenshot-every", "x", "dir"}, "K must be"},
                      BadCase{{"--screenshot-every", "5", "dir"}, "--offscreen"},
                      BadCase{{"--frames", "3", "--seconds", "2"}, "excludes"},
                      BadCase{{"--headless", "--offscreen"}, "excludes"}, BadCase{{"--no-such-flag"}, "--no-such-flag"},
                      BadCase{{"--seconds", "\x1b[2J"}, "\\x1B[2J"},  // an escape sequence is shown, not obeyed
                      BadCase{{"--remote", "NO_EQUALS"}, "KEY=VALUE"}, BadCase{{"--remote", "=1"}, "KEY=VALUE"},
                      BadCase{{"--content", "/no/such/folder"}, "/no/such/folder"},
                      BadCase{{"--ads", "watch,skip"}, "found 'skip'"}, BadCase{{"--ads", "watch,,close"}, "found ''"},
                      BadCase{{"--ads", ""}, "watch, close or fail"}));

struct FramesCase {
  std::vector<std::string> args;
  std::int64_t frames;  // at 1/60 s per frame
};
class RunBounds : public ::testing::TestWithParam<FramesCase> {};

TEST_P(RunBounds, BecomeFrameCountsWithoutOverflow) {
  Parsed p = Parse(GetParam().args);
  ASSERT_FALSE(p.result.exitStatus) << p.err;
  EXPECT_EQ(p.result.options.FixedFrames(outpost::RunOptions::kHeadlessFrameTime), GetParam().frames);
}

// -1 stands for a run without an end, which keeps it apart from 0, a run of no frames. Seconds are
// rounded up to whole frames: 5 s at 60 a second give 300, while 0.01 s is 0.6 of a frame and
// becomes 1.
INSTANTIATE_TEST_SUITE_P(Table, RunBounds,
                         ::testing::Values(FramesCase{{}, -1}, FramesCase{{"--frames", "0"}, 0},
                                           FramesCase{{"--frames", "100000000000"}, 100000000000},
                                           FramesCase{{"--seconds", "5"}, 300}, FramesCase{{"--seconds", "0.5"}, 30},
                                           FramesCase{{"--seconds", "0.01"}, 1}));

TEST(RunOptions, LongRunsLastTheFewestFramesThatReachTheirSeconds) {
  // Past 32 bits of frames: the count must neither wrap nor turn into "no end".
  for (const char* seconds : {"4e7", "123456789.5", "1e9"}) {
    // 4e7 s are 2400000000 frames, past the signed 32-bit top of 2147483647, and 1e9 s are
    // 60000000000.
    Parsed p = Parse({"--seconds", seconds});
    ASSERT_FALSE(p.result.exitStatus) << p.err;
    const double dt = outpost::RunOptions::kHeadlessFrameTime;
    const std::int64_t frames = p.result.options.FixedFrames(outpost::RunOptions::kHeadlessFrameTime);
    // The slack is there because the product is rounded. At 1e9 s it allows 0.001 s, well below a
    // frame of about 0.0167 s, so a count one frame short still fails.
    EXPECT_GE(static_cast<double>(frames) * dt, std::stod(seconds) * (1 - 1e-12)) << seconds;
    EXPECT_LT(static_cast<double>(frames - 1) * dt, std::stod(seconds)) << seconds;
  }
}

TEST(RunOptions, AcceptedValuesAreKept) {
  // The seed is the largest accepted one, the offset starts with a dash yet must be read as a
  // value and not as a flag, and the repeated --remote has to gather its values in the order
  // given.
  Parsed p = Parse({"--offscreen", "--screenshot-every", "10", "shots", "--seed", "4294967295", "--clock-offset",
                    "-86400.5", "--remote", "A=1", "--remote", "B=2", "--ads", "close,watch,fail", "--no-ad-fill"});
  ASSERT_FALSE(p.result.exitStatus) << p.err;
  const outpost::RunOptions& o = p.result.options;
  EXPECT_EQ(o.screenshotEvery, 10);
  EXPECT_EQ(o.screenshotDir, "shots");
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_DOUBLE_EQ(o.clockOffset, -86400.5);
  EXPECT_EQ(o.remoteOverrides, (std::vector<std::string>{"A=1", "B=2"}));
  EXPECT_EQ(o.ads, "close,watch,fail");
  EXPECT_TRUE(o.noAdFill);
  EXPECT_EQ(Parse({"--ads", "screen"}).result.options.ads, "screen");
}

TEST(RunOptions, HelpNamesEveryFlagWithItsDefault) {
  testing::internal::CaptureStdout();
  Parsed p = Parse({"--help"});
  const std::string help = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(p.result.exitStatus);
  EXPECT_EQ(*p.result.exitStatus, 0);
  for (const char* flag : {"--headless", "--offscreen", "--screenshot FILE", "--screenshot-every K DIR", "--frames N",
                           "--seconds S", "--seed X", "--clock-offset SECONDS", "--data-dir DIR", "--content DIR",
                           "--scene NAME", "--dump-scene FILE", "--input FILE", "--remote KEY=VALUE"})
    EXPECT_NE(help.find(flag), std::string::npos) << flag << " is not in\n" << help;
  EXPECT_EQ(help.find(" x 2"), std::string::npos) << help;
  EXPECT_NE(help.find("(default: 1)"), std::string::npos) << help;
  // The bracket is left open on purpose of the match: the help may say more after Boot.
  EXPECT_NE(help.find("(default: Boot"), std::string::npos) << help;
}

// The flags a text names in the given form ("  --flag" lines of the help, "| `--flag" rows of a table).
std::set<std::string> FlagsIn(const std::string& text, const std::regex& row) {
  std::set<std::string> flags;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (std::smatch m; std::regex_search(line, m, row)) flags.insert(m[1]);
  return flags;
}

TEST(RunOptions, TheReadmeTableListsExactlyTheFlagsOfTheHelp) {
  testing::internal::CaptureStdout();
  Parse({"--help"});
  const std::string help = testing::internal::GetCapturedStdout();
  std::ifstream file(std::string(OUTPOST_SOURCE_DIR) + "/README.md");
  // Without this stop a README that cannot be opened would show up as a long list of missing
  // flags.
  ASSERT_TRUE(file);
  std::stringstream readme;
  readme << file.rdbuf();
  // The group ends at the first character other than a small letter or a dash, so "| `--frames N`"
  // yields --frames.
  std::set<std::string> documented = FlagsIn(readme.str(), std::regex(R"(^\| `(--[a-z-]+))"));
  std::set<std::string> offered = FlagsIn(help, std::regex(R"(^  (?:-h,)?(--[a-z-]+))"));
  // The table is expected to leave out --help, so it is taken off before the two sets must match
  // in both directions.
  offered.erase("--help");
  EXPECT_EQ(documented, offered);
}

}  // namespace
