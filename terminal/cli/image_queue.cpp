/*
 * Hands screen images between threads in arrival order: Push appends a copy under the mutex and
 * wakes one waiter, and Pop takes the oldest image or waits for one.
 */
#include "terminal/cli/image_queue.h"

#include <algorithm>

namespace mirandex {

namespace {
constexpr auto kLookAgain = std::chrono::milliseconds(50);
}

void ImageQueue::Push(const terminal::ScreenImage& image) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    images_.push_back(image);
  }
  arrived_.notify_one();
}

ImageQueue::Wait ImageQueue::Pop(terminal::ScreenImage& image,
                                 Clock::time_point deadline,
                                 const std::function<bool()>& giveUp) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (!images_.empty()) {
      image = images_.front();
      images_.pop_front();
      return Wait::kImage;
    }
    if (giveUp && giveUp()) return Wait::kGaveUp;
    const auto now = Clock::now();
    if (now >= deadline) return Wait::kTimedOut;
    // Waking at most 50 ms apart lets giveUp be asked even when no image arrives; a spurious wake
    // just loops and looks again.
    arrived_.wait_until(lock, std::min(deadline, now + kLookAgain));
  }
}

}  // namespace mirandex
