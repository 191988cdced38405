// The receiving end of the tester's screen-image stream. The receive thread
// feeds every byte it gets in Screen Capture Mode to DecodeCaptureByte,
// which finds the start of an image, expands its runs into the image and
// says when the last pixel byte is in.
//
// The stream: six 0xFF start an image; then groups of one flag byte and
// eight items, item k described by bit k of the flag byte (bit 0 first): a
// 0 bit is one pixel byte, a 1 bit is a count c and a pixel byte v, meaning
// v stored c + 1 times. Pixel bytes fill byte column 0 from row 0 down to
// row 239, then column 1, and so on; runs go on across the end of a column.
// After five 0xFF in a row the sender puts one byte that is not 0xFF, which
// is dropped here, so that six 0xFF in a row always mean a start. The image
// ends with its 9600th pixel byte, wherever that falls; the rest of that run
// and every byte up to the next start are ignored.
#pragma once

#include <atomic>
#include <cstdint>

#include "terminal/screen_image.h"

namespace terminal {

// Where the decoder stands inside an image; it lives on between reads, so
// an image may span any number of them.
struct CaptureDecoder {
  uint16_t row = 0;         // row of the next pixel byte, 0 to 239
  uint16_t column = 0;      // byte column of the next one; 40 when complete
  uint8_t phase = 0;        // 0: a flag byte is next; 1 to 8: item number
  uint8_t flagBits = 0;     // the flag byte, shifted right after each item
  bool countNext = false;   // the next byte is a repeat count
  uint8_t repeatCount = 0;  // extra copies of the next pixel byte
};

// The decoder with the start detection in front of it, writing into an
// image that its owner keeps (and shows, flips and saves). Pure: no
// allocation, no system calls; the caller posts the completion notice.
class CaptureReceiver {
 public:
  explicit CaptureReceiver(ScreenImage& image) : m_image(image) {}

  // Takes one received byte. True exactly when this byte completed an
  // image, which then lies whole in the image.
  [[nodiscard]] bool DecodeCaptureByte(uint8_t b);

  // A change of mode: forget a start in progress and the image being built.
  // The other decoder fields stay until the next start resets them.
  void ForgetImage() {
    m_capturing.store(false, std::memory_order_relaxed);
    m_ffCount.store(0, std::memory_order_relaxed);
  }

  bool capturing() const {
    return m_capturing.load(std::memory_order_relaxed);
  }
  uint8_t ffCount() const { return m_ffCount.load(std::memory_order_relaxed); }
  const CaptureDecoder& decoder() const { return m_decoder; }

 private:
  bool TakenByStartDetection(uint8_t b);
  bool StorePixel(uint8_t b);
  void NextItem();

  ScreenImage& m_image;
  // A mode change resets these two on the user-interface thread while the
  // receive thread decodes, so they are atomic words (no lock: a reset that
  // lands amid a byte costs at most that byte's start detection).
  std::atomic<uint8_t> m_ffCount{0};  // consecutive 0xFF just received
  std::atomic<bool> m_capturing{false};
  CaptureDecoder m_decoder;
};

}  // namespace terminal
