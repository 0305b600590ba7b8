// A recorded session is an input script: each applied pointer event at the time of the frame that
// applied it, pointers as fingers in the order they went down, hovering left out, and the script
// read back gives the same events at the same times.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"

namespace eng {
namespace {

PointerEvent Pointer(PointerEvent::Kind _Kind, float _X, float _Y, long long _Id, bool _Touch = true) {
  PointerEvent e;
  e.kind = _Kind;
  e.position = {_X, _Y};
  e.id = _Id;
  e.touch = _Touch;
  return e;
}

TEST(InputRecorder, WritesWhatIsAppliedAndReadsBackTheSame) {
  World world;
  Input& input = Input::Of(world);
  input.SetMultiTouch(true);
  const auto path = std::filesystem::path(testing::TempDir()) / "recorded_session.txt";
  InputRecorder recorder(world, input);
  std::string error;
  ASSERT_TRUE(recorder.Open(path.string(), error)) << error;

  const float dt = 1.f / 60;
  world.Frame(dt);
  input.Queue(Pointer(PointerEvent::Kind::Move, 10, 10, 0, false));  // a hovering mouse: no finger
  input.Queue(Pointer(PointerEvent::Kind::Down, 270.25f, 190, 0, false));
  world.Frame(dt);
  input.Queue(Pointer(PointerEvent::Kind::Move, 333.123456f, 190.5f, 0, false));
  input.Queue(Pointer(PointerEvent::Kind::Down, 50, 60, 9001));  // a second finger
  world.Frame(dt);
  world.Frame(dt);
  input.Queue(Pointer(PointerEvent::Kind::Up, 333.123456f, 190.5f, 0, false));
  input.Queue(Pointer(PointerEvent::Kind::Up, 50, 60, 9001));
  world.Frame(dt);
  EXPECT_EQ(recorder.Written(), 5);

  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  auto script = InputScript::Parse(text.str(), path.string(), error);
  ASSERT_NE(script, nullptr) << error;
  const auto& events = script->Events();
  ASSERT_EQ(events.size(), 5u);
  const struct {
    int frame;
    PointerEvent::Kind kind;
    glm::vec2 position;
    long long finger;
  } want[] = {{2, PointerEvent::Kind::Down, {270.25f, 190}, 1}, {3, PointerEvent::Kind::Move, {333.123456f, 190.5f}, 1},
              {3, PointerEvent::Kind::Down, {50, 60}, 2},        {5, PointerEvent::Kind::Up, {333.123456f, 190.5f}, 1},
              {5, PointerEvent::Kind::Up, {50, 60}, 2}};
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(events[i].time, want[i].frame * static_cast<double>(dt), 1e-6);
    EXPECT_EQ(events[i].pointer.kind, want[i].kind);
    EXPECT_EQ(events[i].pointer.position, want[i].position) << "positions come back bit for bit";
    EXPECT_EQ(events[i].pointer.id, want[i].finger);
  }
}

TEST(InputRecorder, AFileThatCannotBeCreatedIsAnError) {
  World world;
  InputRecorder recorder(world, Input::Of(world));
  std::string error;
  EXPECT_FALSE(recorder.Open("/nonexistent-folder/session.txt", error));
  EXPECT_NE(error.find("/nonexistent-folder/session.txt"), std::string::npos);
}

}  // namespace
}  // namespace eng
