// The screen-image decoder over whole encoded images, byte by byte as the
// receive thread feeds it. Throughput is counted in bytes of the stream.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "terminal/capture_decoder.h"
#include "terminal/capture_encoder.h"

namespace {

using terminal::ScreenImage;

// Black, with a white frame and a few rows of text-like blocks: long runs
// broken by short stretches of single bytes, like a real screen.
ScreenImage TypicalScreen() {
  ScreenImage image{};
  for (size_t column = 0; column < terminal::kRowBytes; ++column) {
    image[terminal::ImageIndex(0, column)] = 0xFF;
    image[terminal::ImageIndex(terminal::kScreenHeight - 1, column)] = 0xFF;
  }
  std::mt19937 random(7);
  for (size_t line = 0; line < 12; ++line)
    for (size_t row = 20 + line * 16; row < 28 + line * 16; ++row)
      for (size_t column = 2; column < 30; ++column)
        image[terminal::ImageIndex(row, column)] =
            static_cast<uint8_t>(random());
  return image;
}

// Every byte different from the next: no runs at all, the longest stream.
ScreenImage NoRuns() {
  ScreenImage image{};
  std::mt19937 random(11);
  for (uint8_t& byte : image) byte = static_cast<uint8_t>(random());
  return image;
}

void DecodeStream(benchmark::State& state, const ScreenImage& shown) {
  const std::vector<uint8_t> stream = terminal::EncodeCaptureImage(shown);
  ScreenImage image{};
  terminal::CaptureReceiver receiver(image);
  for (auto _ : state) {
    bool complete = false;
    for (uint8_t byte : stream) complete |= receiver.DecodeCaptureByte(byte);
    if (!complete || image != shown) {
      state.SkipWithError("the image did not come out as sent");
      break;
    }
    benchmark::DoNotOptimize(image.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(stream.size()));
  state.SetItemsProcessed(state.iterations());  // whole images
  state.counters["stream_bytes"] = static_cast<double>(stream.size());
}

void BM_DecodeTypicalScreen(benchmark::State& state) {
  DecodeStream(state, TypicalScreen());
}
void BM_DecodeNoRuns(benchmark::State& state) { DecodeStream(state, NoRuns()); }
void BM_DecodeBlack(benchmark::State& state) {
  DecodeStream(state, ScreenImage{});
}

BENCHMARK(BM_DecodeTypicalScreen);
BENCHMARK(BM_DecodeNoRuns);
BENCHMARK(BM_DecodeBlack);

}  // namespace
