// ImageHandOver: the last complete screen image, handed from the receive
// thread to the window. The receive thread copies the image the moment it
// is complete, before it decodes another byte; the window takes that copy
// when the notice reaches it. So the window never reads the image that the
// decoder is filling, however late the notice arrives.
#pragma once

#include <mutex>

#include "terminal/screen_image.h"

namespace terminal {

class ImageHandOver {
 public:
  void Put(const ScreenImage& image) {
    std::lock_guard<std::mutex> hold(lock_);
    image_ = image;
  }
  ScreenImage Take() const {
    std::lock_guard<std::mutex> hold(lock_);
    return image_;
  }

 private:
  mutable std::mutex lock_;
  ScreenImage image_{};
};

}  // namespace terminal
