#include "terminal/capture_decoder.h"

namespace terminal {

namespace {
constexpr uint8_t kStartByte = 0xFF;
constexpr uint8_t kStartLength = 6;
constexpr uint8_t kStuffAfter = 5;
constexpr uint8_t kItemsPerGroup = 8;
}  // namespace

bool CaptureReceiver::DecodeCaptureByte(uint8_t b) {
  if (TakenByStartDetection(b) || !m_capturing.load(std::memory_order_relaxed))
    return false;
  CaptureDecoder& d = m_decoder;
  if (d.phase == 0) {
    d.flagBits = b;
    d.countNext = (b & 1) != 0;
    d.repeatCount = 0;
    d.phase = 1;
    return false;
  }
  if (d.countNext) {
    d.repeatCount = b;
    d.countNext = false;
    return false;
  }
  bool complete = false;
  for (int copies = d.repeatCount + 1; copies > 0 && !complete; --copies)
    complete = StorePixel(b);
  NextItem();
  return complete;
}

// Start detection sees every byte, capturing or not. True when the byte is
// used up here: the sixth 0xFF of a start, or the byte stuffed after five.
// The 0xFF bytes before the sixth go on to the decoder: inside an image
// they are data, and only the sixth tells a start from data.
bool CaptureReceiver::TakenByStartDetection(uint8_t b) {
  constexpr auto kRelaxed = std::memory_order_relaxed;
  if (b == kStartByte) {
    const auto run = static_cast<uint8_t>(m_ffCount.load(kRelaxed) + 1);
    m_ffCount.store(run < kStartLength ? run : 0, kRelaxed);
    if (run < kStartLength) return false;
    m_capturing.store(true, kRelaxed);
    m_decoder.row = 0;
    m_decoder.column = 0;
    m_decoder.phase = 0;
    return true;
  }
  const uint8_t run = m_ffCount.load(kRelaxed);
  m_ffCount.store(0, kRelaxed);
  return run == kStuffAfter;
}

// Stores one copy; true when it was the image's last pixel byte.
bool CaptureReceiver::StorePixel(uint8_t b) {
  CaptureDecoder& d = m_decoder;
  m_image[ImageIndex(d.row, d.column)] = b;
  if (++d.row < kScreenHeight) return false;
  d.row = 0;
  if (++d.column < kRowBytes) return false;
  m_capturing.store(false, std::memory_order_relaxed);
  return true;
}

void CaptureReceiver::NextItem() {
  CaptureDecoder& d = m_decoder;
  d.repeatCount = 0;
  d.flagBits = static_cast<uint8_t>(d.flagBits >> 1);
  d.countNext = (d.flagBits & 1) != 0;
  if (++d.phase > kItemsPerGroup) d.phase = 0;
}

}  // namespace terminal
