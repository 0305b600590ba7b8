/*
 * Checks that callbacks posted to the world's notification queue run on a later frame, in due
 * order, and are dropped once their owner is gone. Each test posts through the queue, steps the
 * world with Frame and compares the recorded name@frame log with what should have arrived.
 */
#include "game/services/NotificationQueue.h"

#include "ServicesTestSupport.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game::services {
namespace {

class NotificationQueueTest : public testing_support::ServicesTest {};

// Sees what has arrived when its object first becomes active, and on its first tick.
class Watcher final : public eng::Component {
 public:
  std::vector<std::string>* heard = nullptr;

 protected:
  void OnBegin() override { heard->push_back("begin"); }
};

TEST_F(NotificationQueueTest, DeliversOnALaterFrameBeforeFirstActivationHooks) {
  auto& queue = NotificationQueue::For(world);
  EXPECT_EQ(&NotificationQueue::For(world), &queue);
  auto owner = std::make_shared<int>(0);
  auto& watcher = world.CreateObject("Watcher").AddComponent<Watcher>();
  // Set before the first Frame, because OnBegin writes through this pointer.
  watcher.heard = &heard;
  queue.Post(owner, Note("first"));
  queue.Post(owner, [&] {
    Note("second")();
    queue.Post(owner, Note("posted while delivering"));
  });
  queue.Post(owner, Note("two frames later"), 2);
  EXPECT_TRUE(heard.empty());  // never inside the call
  Frame();
  Frame();
  Frame();
  // The nested post falls due on frame 2 like the two-frame one, which was posted earlier and so
  // comes first.
  EXPECT_EQ(heard, (std::vector<std::string>{"first@1", "second@1", "begin", "two frames later@2", "posted while delivering@2"}));
  EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST_F(NotificationQueueTest, DropsResultsOfABackEndThatIsGone) {
  auto owner = std::make_shared<int>(0);
  NotificationQueue::For(world).Post(owner, Note("late"));
  owner.reset();
  Frame();
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace game::services
