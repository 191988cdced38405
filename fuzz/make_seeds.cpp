// Writes the seed corpora of the fuzz targets, each made by the programs'
// own writers and encoders, so that the seeds are inputs the readers meet
// in real use: a .cfg file of the default tester, response frames as a
// tester answers, a screen picture as the tester streams it, and the
// requests of a whole load and send as the link sends them.
//
//   fuzz_seeds <corpus folder>     (fuzz/corpus in the source tree)
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "config-tool/link/frame_codec.h"
#include "config-tool/link/tester_link.h"
#include "sim/default_tester.h"
#include "sim/item_store.h"
#include "sim/test_pattern.h"
#include "sim/tester_items.h"
#include "terminal/capture_encoder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void Put(const fs::path& dir, const std::string& name, const std::string& text) {
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << text;
}

void Put(const fs::path& dir, const std::string& name, const Bytes& bytes) {
  Put(dir, name, std::string(bytes.begin(), bytes.end()));
}

bool CfgSeeds(const fs::path& dir) {
  fs::create_directories(dir);
  std::string error;
  sim::ItemStore empty;
  sim::ItemStore small;
  small.Put(20, 0, {5});
  small.Put(21, 0, {'A', 'N', 'N', 0});
  small.Put(21, 1, {'B', 'O', 'B', 0});
  sim::ItemStore full;
  sim::LoadDefaultTester(full);
  return sim::WriteTesterState((dir / "empty.cfg").string(), empty, error) &&
         sim::WriteTesterState((dir / "small.cfg").string(), small, error) &&
         sim::WriteTesterState((dir / "default-tester.cfg").string(), full,
                               error);
}

// The three leading bytes of an input: capacity, characters per read,
// what the host does; then for each request the host sends, the length of
// the tester's answer and the answer.
std::string Answers(uint8_t capacity, uint8_t chunk, uint8_t mode,
                    std::initializer_list<std::string> answers) {
  std::string input{static_cast<char>(capacity), static_cast<char>(chunk),
                    static_cast<char>(mode)};
  for (const std::string& answer : answers)
    input += static_cast<char>(answer.size()) + answer;
  return input;
}

std::string Frame(uint8_t sequence, uint8_t code, Bytes data) {
  return krp::EncodeResponseFrame({sequence, code, std::move(data)});
}

// The link's first request has sequence number 1.
void ResponseSeeds(const fs::path& dir) {
  const Bytes name = {'T', 'E', 'S', 'T', 'E', 'R', 0};
  const std::string ack = Frame(1, krp::kFinalAck, name);
  Put(dir, "ack", Answers(250, 255, 0, {ack}));
  Put(dir, "ack-by-chars", Answers(250, 1, 0, {ack}));
  Put(dir, "ack-full", Answers(7, 16, 0, {ack}));
  Put(dir, "nak-unknown-item", Answers(250, 64, 0, {Frame(1, krp::kNak, {4})}));
  Put(dir, "nak-empty", Answers(250, 64, 0, {Frame(1, krp::kNak, {})}));
  Put(dir, "nak-long", Answers(250, 64, 0, {Frame(1, krp::kNak, {5, 1, 2})}));
  Put(dir, "late-then-ack",
      Answers(250, 32, 0, {Frame(0, krp::kFinalAck, {}) + ack}));
  Put(dir, "noise-then-ack",
      Answers(250, 8, 0, {"\x11\x13zz\r\n0102" + ack}));
  Put(dir, "silence-then-ack", Answers(250, 255, 0, {"", ack}));
  Put(dir, "wait-mode",
      Answers(250, 255, 1,
              {Frame(1, krp::kInterimAck, {}) + Frame(1, krp::kFinalAck, {})}));
  // A whole session: start (1), confirmation (2), the get (3), termination
  // (4); then one whose start is refused for its password twice.
  Put(dir, "session",
      Answers(250, 64, 2,
              {Frame(1, krp::kFinalAck, {}), Frame(2, krp::kFinalAck, {}),
               Frame(3, krp::kFinalAck, name), Frame(4, krp::kFinalAck, {})}));
  Put(dir, "session-password",
      Answers(250, 64, 2,
              {Frame(1, krp::kNak, {2}), Frame(2, krp::kNak, {2}),
               Frame(3, krp::kFinalAck, {}), Frame(4, krp::kFinalAck, {}),
               Frame(5, krp::kFinalAck, name), Frame(6, krp::kFinalAck, {})}));
}

void CaptureSeeds(const fs::path& dir) {
  const terminal::ScreenImage pattern = sim::TestPattern();
  Put(dir, "test-pattern", terminal::EncodeCaptureImage(pattern));
  terminal::ScreenImage white{};
  white.fill(0xFF);
  Put(dir, "all-white", terminal::EncodeCaptureImage(white));
  Put(dir, "endless-ff", Bytes(4096, 0xFF));
}

std::string Request(uint8_t sequence, uint8_t command, uint8_t item,
                    uint8_t instance, Bytes data = {}) {
  return krp::EncodeRequestFrame(
      {sequence, command, item, instance, std::move(data)});
}

void SimRequestSeeds(const fs::path& dir) {
  // Session start: 0, baud index 2, scramble start, the password field.
  Bytes start = {0, 2, 7};
  Bytes password(11, 0);
  krp::ScramblePasswordField(password.data(), 7);
  start.insert(start.end(), password.begin(), password.end());
  const std::string open = std::string(8, '\0') +
                           Request(1, krp::kSessionStart, 0, 0, start) +
                           Request(2, krp::kSessionConfirm, 0, 0);
  const std::string close = Request(9, krp::kSessionTermination, 0, 0);
  Put(dir, "load",
      open + Request(3, krp::kGetStruct, 11, 0) +
          Request(4, krp::kGetText, 1, 0) + Request(5, krp::kGetText, 21, 0) +
          Request(6, krp::kGetText, 21, 200) +
          Request(7, krp::kGetInteger, 69, 0) + close);
  Put(dir, "send",
      open + Request(3, krp::kSetText, 21, 0, {'A', 'N', 'N', 0}) +
          Request(3, krp::kSetText, 21, 0, {'A', 'N', 'N', 0}) +
          Request(4, krp::kSetInteger, 20, 0, {1}) +
          Request(5, krp::kSaveConfiguration, 0, 0, {}) + close);
  Put(dir, "clock",
      open + Request(3, krp::kSetStruct, 11, 0, {0x07, 0xE9, 3, 7, 14, 5, 9}) +
          close);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
    return 2;
  }
  const fs::path root(argv[1]);
  if (!CfgSeeds(root / "cfg_reader_fuzz")) {
    std::fprintf(stderr, "fuzz_seeds: the .cfg seeds could not be written\n");
    return 1;
  }
  ResponseSeeds(root / "response_frames_fuzz");
  CaptureSeeds(root / "capture_decoder_fuzz");
  SimRequestSeeds(root / "sim_requests_fuzz");
  return 0;
}
