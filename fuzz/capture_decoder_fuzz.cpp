// The screen-image decoder on any byte stream: its position stays inside
// the image whatever arrives, and it completes an image only at the image's
// last byte. Then, as a second property, the input tiled into a whole image
// goes through the tester's encoder and must come out of the decoder
// exactly as it went in, with exactly one completion.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "terminal/capture_decoder.h"
#include "terminal/capture_encoder.h"

namespace {

using terminal::CaptureReceiver;
using terminal::ScreenImage;

void DecodeAnything(const uint8_t* data, size_t size) {
  ScreenImage image{};
  CaptureReceiver receiver(image);
  for (size_t i = 0; i < size; ++i) {
    const bool complete = receiver.DecodeCaptureByte(data[i]);
    const terminal::CaptureDecoder& d = receiver.decoder();
    FUZZ_CHECK(d.row < terminal::kScreenHeight);
    FUZZ_CHECK(d.phase <= 8);
    FUZZ_CHECK(d.column <= terminal::kRowBytes);
    FUZZ_CHECK(receiver.ffCount() < 6);
    if (complete) FUZZ_CHECK(d.column == terminal::kRowBytes && d.row == 0);
    if (receiver.capturing()) FUZZ_CHECK(d.column < terminal::kRowBytes);
  }
}

void RoundTrip(const uint8_t* data, size_t size) {
  if (size == 0) return;
  ScreenImage sent{};
  for (size_t i = 0; i < sent.size(); ++i) sent[i] = data[i % size];
  const std::vector<uint8_t> stream = terminal::EncodeCaptureImage(sent);
  ScreenImage got{};
  CaptureReceiver receiver(got);
  int completions = 0;
  for (uint8_t b : stream) completions += receiver.DecodeCaptureByte(b) ? 1 : 0;
  FUZZ_CHECK(completions == 1);
  FUZZ_CHECK(got == sent);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeAnything(data, size);
  RoundTrip(data, size);
  return 0;
}
