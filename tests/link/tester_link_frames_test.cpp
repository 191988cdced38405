// Request frames out in pieces, response frames in from the stream.
#include <string>
#include <vector>

#include "tests/link/link_fixture.h"

namespace {

using test::LinkTest;

// Collects the length of each write call the scripted port recorded, in order, so a test can
// compare how the link split a frame into pieces.
std::vector<size_t> WriteSizes(const test::ScriptedPort& port) {
  std::vector<size_t> sizes;
  for (const std::string& w : port.writes) sizes.push_back(w.size());
  return sizes;
}

// The sizes show each data byte adds two characters to a 17-character empty frame. For example,
// 122 bytes give 17 + 244 = 261 characters, which is 256 + 5, and 500 bytes give 1017, which is 3
// × 256 + 249.
TEST_F(LinkTest, RequestsGoOutInPiecesOfAtMost256Characters) {
  OpenPortOnly();
  const struct {
    size_t length;
    std::vector<size_t> writes;
  } cases[] = {
      {0, {17}},
      {1, {19}},
      {122, {256, 5}},
      {123, {256, 7}},
      {500, {256, 256, 256, 249}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> data(c.length);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
    // Both logs are cleared for each case, so the sizes and the single request below belong to
    // this send only.
    port->writes.clear();
    port->requests.clear();
    ASSERT_EQ(link->SendRequestFrame(9, 0x21, 4, 5, data.data(), data.size()),
              0u);
    EXPECT_EQ(WriteSizes(*port), c.writes) << c.length;
    // The pieces put together are exactly the whole frame.
    std::string joined;
    for (const std::string& w : port->writes) joined += w;
    EXPECT_EQ(joined, krp::EncodeRequestFrame({9, 0x21, 4, 5, data}));
    // However many pieces the frame took, the port sees exactly one request.
    ASSERT_EQ(port->requests.size(), 1u);
  }
}

// 32767 data bytes is the largest request accepted. One byte more returns 24 before any character
// is written, so nothing partial reaches the line.
TEST_F(LinkTest, LargestRequestIsSentAndOneMoreByteIsRefused) {
  OpenPortOnly();
  std::vector<uint8_t> data(32768, 0xA5);
  EXPECT_EQ(link->SendRequestFrame(1, 0x21, 0, 0, data.data(), 32767), 0u);
  ASSERT_EQ(port->requests.size(), 1u);
  EXPECT_EQ(port->requests[0].data.size(), 32767u);
  EXPECT_EQ(port->writes.size(), 257u);  // 1 + 255 full pieces + the CRC piece

  port->writes.clear();
  EXPECT_EQ(link->SendRequestFrame(1, 0x21, 0, 0, data.data(), 32768), 24u);
  EXPECT_TRUE(port->writes.empty());
  EXPECT_EQ(link->detailText(),
            "Internal error - attempt to send excessive command data");
}

TEST_F(LinkTest, AFailingPieceStopsTheFrame) {
  OpenPortOnly();
  std::vector<uint8_t> data(500);
  // The first write takes 256 characters, and each later one takes none. The third stall ends the
  // send with a timeout, and the remaining pieces are never written.
  port->writeLimits = {256, 0, 0, 0};
  EXPECT_EQ(link->SendRequestFrame(1, 0x21, 0, 0, data.data(), data.size()),
            platform::kErrorTimeout);
  EXPECT_EQ(port->writes.size(), 4u);  // one piece, then three stalls
}

struct Received {
  uint32_t result;
  uint8_t sequence = 0, code = 0;
  uint32_t length = 0;
  std::vector<uint8_t> data;
};

class ReceiveTest : public LinkTest {
 protected:
  // The buffer has one guard byte past `capacity`, filled with 0xEE. An overrun by the link
  // changes it. Data is copied out only when the receive succeeds.
  Received Receive(size_t capacity, uint32_t firstWait = 200) {
    Received r{};
    std::vector<uint8_t> buffer(capacity + 1, 0xEE);
    r.result = link->ReceiveResponseFrame(r.sequence, r.code, r.length,
                                          buffer.data(), capacity, firstWait);
    EXPECT_EQ(buffer[capacity], 0xEE) << "written past the capacity";
    if (r.result == 0) r.data.assign(buffer.begin(), buffer.begin() + r.length);
    return r;
  }
};

// The 24 for too small a capacity is the same result as an oversized send. A changed data digit or
// sequence digit that keeps the old CRC is refused with 23. A stream that ends early and an empty
// one both return 1460.
TEST_F(ReceiveTest, CapacityEdgeAndDamage) {
  OpenPortOnly();
  const std::string four = krp::EncodeResponseFrame({3, 1, {1, 2, 3, 4}});
  const struct {
    std::string stream;
    size_t capacity;
    uint32_t result;
  } cases[] = {
      {four, 4, 0},
      {four, 3, 24},                                  // refused before the data
      {"0301000401020304f5e8\r", 4, 11},              // lower-case CRC digits
      {"0301000401020305" + four.substr(16), 4, 23},  // a data digit changed
      {"0401000401020304" + four.substr(16), 4, 23},  // the sequence changed
      {four.substr(0, four.size() - 1), 4, 1460},     // terminator never comes
      {"", 4, 1460},
  };
  for (const auto& c : cases) {
    // Closing and reopening alone would not empty the link's read buffer, since buffered
    // characters outlive a close. That is why the drain below is also needed.
    port->reads.clear();
    link->ClosePort();
    platform::LineSettings dcb;
    ASSERT_EQ(link->OpenPort("COM1", dcb), 0u);
    port->Queue(c.stream);
    Received r = Receive(c.capacity);
    EXPECT_EQ(r.result, c.result) << c.stream << " capacity " << c.capacity;
    if (c.result == 0) {
      EXPECT_EQ(r.sequence, 3);
      EXPECT_EQ(r.code, 1);
      EXPECT_EQ(r.data, (std::vector<uint8_t>{1, 2, 3, 4}));
    }
    // Drain what a failed parse left, for the next case.
    uint8_t c8;
    while (link->ReadPortByte(c8, 0) == 0) {
    }
  }
}

// The line feed is not skipped as part of the first frame. The second receive takes it as the
// start of a frame and fails with 11, using up only that character, so the third receive still
// finds sequence 6.
TEST_F(ReceiveTest, LineFeedAfterTheTerminatorFailsTheNextReceive) {
  OpenPortOnly();
  port->Queue(krp::EncodeResponseFrame({5, 1, {}}) + "\n" +
              krp::EncodeResponseFrame({6, 1, {}}));
  EXPECT_EQ(Receive(1).result, 0u);
  EXPECT_EQ(Receive(1).result, 11u);  // the line feed
  Received next = Receive(1);
  EXPECT_EQ(next.result, 0u);
  EXPECT_EQ(next.sequence, 6);
}

// A 300 ms first wait is three 100 ms read steps, so a frame starting in the third step is still
// read. Only the first character gets that long wait: one silent step after the sixth character
// fails the frame, even with 1000 ms allowed.
TEST_F(ReceiveTest, OnlyTheFirstCharacterMayWait) {
  OpenPortOnly();
  const std::string frame = krp::EncodeResponseFrame({5, 1, {}});
  // The first character after two silent steps is fine with a 300 ms wait.
  port->QueueSilence();
  port->QueueSilence();
  port->Queue(frame);
  EXPECT_EQ(Receive(1, 300).result, 0u);
  // A gap of one whole step inside the frame loses it.
  port->Queue(frame.substr(0, 6));
  port->QueueSilence();
  port->Queue(frame.substr(6));
  EXPECT_EQ(Receive(1, 1000).result, 1460u);
}

}  // namespace
