// The simulated tester's receiver: frames out of a character stream that
// also carries wake-up bytes, flow control and damaged frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/frame_receiver.h"

namespace {

std::string Request(uint8_t sequence, uint8_t command) {
  return krp::EncodeRequestFrame({sequence, command, 0, 0, {}});
}

class ReceiverTest : public ::testing::Test {
 protected:
  void Feed(const std::string& characters) {
    receiver.Feed(reinterpret_cast<const uint8_t*>(characters.data()),
                  characters.size());
  }

  std::vector<uint8_t> sequences;  // of the frames accepted, in order
  std::vector<uint32_t> rejections;
  sim::FrameReceiver receiver{
      [this](const krp::RequestFrame& f) { sequences.push_back(f.sequence); },
      [this](const std::string&, uint32_t result) {
        rejections.push_back(result);
      }};
};

TEST_F(ReceiverTest, FramesSurviveWhatSurroundsThem) {
  const std::string wakeUp = "\x11\x11\x01\x02\x03\x01\x02\x03";
  std::string damaged = Request(2, 0x20);
  damaged[4] = damaged[4] == '0' ? '1' : '0';
  std::string stream = wakeUp + Request(1, 0x10);
  stream += damaged;                    // bad CRC: dropped
  stream += "\r\n" + Request(3, 0x20);  // stray line end
  stream +=
      "05200000"
      "xyz" +
      Request(4, 0x22);                          // noise cuts a frame short
  stream += Request(5, 0x26).insert(6, "\x13");  // XOFF inside a frame
  stream +=
      "0620000000000"
      "\r";  // too short: dropped
  Feed(stream);
  EXPECT_EQ(sequences, (std::vector<uint8_t>{1, 3, 4, 5}));
  EXPECT_EQ(rejections, (std::vector<uint32_t>{23, 11}));
}

TEST_F(ReceiverTest, AFrameMayArriveInPieces) {
  const std::string frame = Request(9, 0x11);
  for (char c : frame) Feed(std::string(1, c));
  EXPECT_EQ(sequences, (std::vector<uint8_t>{9}));
}

TEST_F(ReceiverTest, ResetDropsAPartFrame) {
  const std::string frame = Request(7, 0x11);
  Feed(frame.substr(0, 8));
  receiver.Reset();
  Feed(frame.substr(8));
  Feed(Request(8, 0x11));
  EXPECT_EQ(sequences, (std::vector<uint8_t>{8}));
  EXPECT_EQ(rejections.size(), 1u);  // the tail alone does not decode
}

TEST_F(ReceiverTest, LowerCaseHexIsNotAFrame) {
  std::string frame = Request(0x0A, 0x2F);
  for (char& c : frame) c = static_cast<char>(std::tolower(c));
  Feed(frame);
  EXPECT_TRUE(sequences.empty());
}

}  // namespace
