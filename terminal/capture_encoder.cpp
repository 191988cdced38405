#include "terminal/capture_encoder.h"

#include <algorithm>
#include <cstddef>

namespace terminal {

namespace {

constexpr uint8_t kStartByte = 0xFF;
constexpr int kStartLength = 6;
constexpr int kStuffAfter = 5;
constexpr uint8_t kFillByte = 0x00;  // stuffing and the closing byte
constexpr size_t kItemsPerGroup = 8;
constexpr size_t kMaxCopies = 256;

struct Item {
  uint8_t value;
  uint16_t copies;  // 1 to 256
};

// Appends bytes after the start, stuffing after every five 0xFF.
class StuffedOutput {
 public:
  explicit StuffedOutput(std::vector<uint8_t>& out) : out_(out) {}

  void Put(uint8_t b) {
    out_.push_back(b);
    ffRun_ = (b == kStartByte) ? ffRun_ + 1 : 0;
    if (ffRun_ == kStuffAfter) {
      out_.push_back(kFillByte);
      ffRun_ = 0;
    }
  }

  // Ends the image so that its trailing 0xFF can't join the next start.
  void Close() {
    if (ffRun_ > 0) out_.push_back(kFillByte);
  }

 private:
  std::vector<uint8_t>& out_;
  int ffRun_ = 0;
};

// The pixel bytes in the order they are sent: down each byte column.
uint8_t StreamPixel(const ScreenImage& image, size_t i) {
  return image[ImageIndex(i % kScreenHeight, i / kScreenHeight)];
}

std::vector<Item> Items(const ScreenImage& image) {
  std::vector<Item> items;
  for (size_t i = 0; i < kImageBytes;) {
    const uint8_t value = StreamPixel(image, i);
    size_t copies = 1;
    while (copies < kMaxCopies && i + copies < kImageBytes &&
           StreamPixel(image, i + copies) == value)
      ++copies;
    items.push_back({value, static_cast<uint16_t>(copies)});
    i += copies;
  }
  return items;
}

void PutGroup(StuffedOutput& out, const Item* items, size_t count) {
  uint8_t flags = 0;
  for (size_t k = 0; k < count; ++k)
    if (items[k].copies > 1) flags |= static_cast<uint8_t>(1u << k);
  out.Put(flags);
  for (size_t k = 0; k < count; ++k) {
    if (items[k].copies > 1) out.Put(static_cast<uint8_t>(items[k].copies - 1));
    out.Put(items[k].value);
  }
}

}  // namespace

std::vector<uint8_t> EncodeCaptureImage(const ScreenImage& image) {
  std::vector<uint8_t> bytes(kStartLength, kStartByte);
  StuffedOutput out(bytes);
  const std::vector<Item> items = Items(image);
  for (size_t first = 0; first < items.size(); first += kItemsPerGroup) {
    const size_t count = std::min(kItemsPerGroup, items.size() - first);
    PutGroup(out, &items[first], count);
  }
  out.Close();
  return bytes;
}

}  // namespace terminal
