// Completed screen images, handed from the receive thread (which copies
// each one the moment it is whole) to the command that saves them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "terminal/screen_image.h"

namespace mirandex {

class ImageQueue {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Wait { kImage, kTimedOut, kGaveUp };

  void Push(const terminal::ScreenImage& image);

  // Waits until an image is there (moved into image), the deadline passes,
  // or giveUp, asked every few tens of milliseconds, says so.
  Wait Pop(terminal::ScreenImage& image, Clock::time_point deadline,
           const std::function<bool()>& giveUp);

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<terminal::ScreenImage> images_;
};

}  // namespace mirandex
