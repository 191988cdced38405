// The simulated tester's line: faults drawn from a seed, and the transmit
// queue that paces characters and holds late answers back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config-tool/link/tester_link.h"
#include "sim/fault_injector.h"
#include "sim/transmitter.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

krp::ResponseFrame Answer(uint8_t sequence) {
  return {sequence, krp::kFinalAck, {'V', '4', 0}};
}

// The notes of the faults drawn for answers 1 to count.
std::vector<std::string> Notes(const sim::FaultOptions& options, int count) {
  sim::FaultInjector faults(options);
  std::vector<std::string> notes;
  for (int i = 1; i <= count; ++i) {
    std::string note;
    faults.Shape(Answer(static_cast<uint8_t>(i)), note);
    notes.push_back(note);
  }
  return notes;
}

sim::FaultOptions Rates(uint32_t seed, double each) {
  sim::FaultOptions options;
  options.seed = seed;
  options.rates = {each, each, each, each, each, each};
  return options;
}

TEST(FaultInjector, SameSeedSameFaults) {
  const std::vector<std::string> first = Notes(Rates(7, 0.2), 200);
  EXPECT_EQ(Notes(Rates(7, 0.2), 200), first);
  EXPECT_NE(Notes(Rates(8, 0.2), 200), first);
  const size_t faulty =
      200 - std::count(first.begin(), first.end(), std::string());
  EXPECT_GT(faulty, 40u);  // 1 - 0.8^6 of 200 is about 148
  EXPECT_EQ(Notes(Rates(7, 0), 200), std::vector<std::string>(200));
}

// Every answer draws the same values, so turning one kind of fault on
// leaves the others where they were.
TEST(FaultInjector, OneFaultDoesNotShiftTheOthers) {
  sim::FaultOptions corruptOnly;
  corruptOnly.seed = 3;
  corruptOnly.rates.corrupt = 0.3;
  sim::FaultOptions withLate = corruptOnly;
  withLate.rates.late = 0.3;
  const std::vector<std::string> plain = Notes(corruptOnly, 100);
  const std::vector<std::string> mixed = Notes(withLate, 100);
  for (size_t i = 0; i < plain.size(); ++i)
    EXPECT_EQ(plain[i] == "corrupt",
              mixed[i] == "corrupt" || mixed[i] == "corrupt late")
        << "answer " << i;
}

// Each fault, forced, does to the characters what the host must survive.
TEST(FaultInjector, EachFaultOnItsOwn) {
  const std::string frame = krp::EncodeResponseFrame(Answer(9));
  const auto shape = [](double sim::FaultRates::*rate, std::string& note) {
    sim::FaultOptions options;
    options.seed = 11;
    options.rates.*rate = 1.0;
    return sim::FaultInjector(options).Shape(Answer(9), note);
  };
  std::string note;
  EXPECT_TRUE(shape(&sim::FaultRates::drop, note).empty());
  EXPECT_EQ(note, "drop");

  std::vector<sim::Emission> out = shape(&sim::FaultRates::corrupt, note);
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(out[0].characters.size(), frame.size());
  EXPECT_NE(out[0].characters, frame);
  EXPECT_EQ(out[0].characters.back(), '\r');
  // A changed digit in the length or the CRC is caught either way.
  krp::ResponseFrame decoded;
  const uint32_t result = krp::DecodeResponseFrame(
      out[0].characters.substr(0, frame.size() - 1), decoded);
  EXPECT_TRUE(result == 23 || result == 24) << result;

  out = shape(&sim::FaultRates::duplicate, note);
  EXPECT_EQ(out[0].characters, frame + frame);

  out = shape(&sim::FaultRates::stray, note);
  const std::string& noisy = out[0].characters;
  ASSERT_GT(noisy.size(), frame.size());
  EXPECT_EQ(noisy.substr(noisy.size() - frame.size()), frame);
  EXPECT_EQ(noisy.find_first_of("\x11\x13"), std::string::npos);

  out = shape(&sim::FaultRates::foreignSeq, note);
  EXPECT_EQ(out[0].characters,
            krp::EncodeResponseFrame({8, krp::kFinalAck, {}}) + frame);

  out = shape(&sim::FaultRates::late, note);
  EXPECT_EQ(out[0].characters, frame);
  EXPECT_EQ(out[0].delayMs, sim::kLateAnswerMs);
}

// A screen picture gets only the faults after which the next whole picture
// still decodes as sent: lost, noise before it that never holds 0xFF (it
// would join the picture's start), sent twice. The others leave it alone.
TEST(FaultInjector, PictureFaults) {
  std::string picture(600, '\x55');
  picture.replace(0, 6, std::string(6, '\xFF'));
  const auto shape = [&](double sim::FaultRates::*rate, uint32_t seed,
                         std::string& note) {
    sim::FaultOptions options;
    options.seed = seed;
    options.rates.*rate = 1.0;
    return sim::FaultInjector(options).ShapePicture(picture, note);
  };
  std::string note;
  EXPECT_EQ(shape(&sim::FaultRates::drop, 1, note), "");
  EXPECT_EQ(note, "drop");
  EXPECT_EQ(shape(&sim::FaultRates::duplicate, 1, note), picture + picture);
  EXPECT_EQ(note, "duplicate");
  bool sawNoiseFF = false;
  for (uint32_t seed = 0; seed < 200; ++seed) {
    const std::string out = shape(&sim::FaultRates::stray, seed, note);
    ASSERT_GT(out.size(), picture.size());
    ASSERT_EQ(out.substr(out.size() - picture.size()), picture);
    const std::string noise = out.substr(0, out.size() - picture.size());
    ASSERT_EQ(noise.find('\xFF'), std::string::npos) << "seed " << seed;
    // The same seed's answer noise does hold 0xFF now and then.
    sim::FaultOptions options;
    options.seed = seed;
    options.rates.stray = 1.0;
    const std::vector<sim::Emission> answer =
        sim::FaultInjector(options).Shape(Answer(1), note);
    sawNoiseFF |= answer[0].characters.find('\xFF') != std::string::npos;
  }
  EXPECT_TRUE(sawNoiseFF);
  for (auto rate : {&sim::FaultRates::corrupt, &sim::FaultRates::late,
                    &sim::FaultRates::foreignSeq}) {
    EXPECT_EQ(shape(rate, 3, note), picture);
    EXPECT_EQ(note, "");
  }
}

TEST(FaultInjector, SilentOnlyOnGetsAndSetsOfThatInstance) {
  sim::FaultOptions options;
  ASSERT_TRUE(sim::ParseItemInstance("31.0", options.silentOn.emplace_back()));
  const sim::FaultInjector faults(options);
  EXPECT_TRUE(faults.IsSilentOn({1, krp::kGetText, 31, 0, {}}));
  EXPECT_TRUE(faults.IsSilentOn({2, krp::kSetText, 31, 0, {'A', 0}}));
  EXPECT_FALSE(faults.IsSilentOn({3, krp::kGetText, 31, 1, {}}));
  EXPECT_FALSE(faults.IsSilentOn({4, krp::kGetText, 30, 0, {}}));
  EXPECT_FALSE(faults.IsSilentOn({5, krp::kSessionTermination, 31, 0, {}}));
}

TEST(FaultInjector, ItemInstanceText) {
  sim::RequestAddress address{};
  EXPECT_TRUE(sim::ParseItemInstance("255.17", address));
  EXPECT_EQ(address.item, 255);
  EXPECT_EQ(address.instance, 17);
  for (const char* bad :
       {"31", "256.0", "31.256", "31.0x", ".1", "31.", "-1.0"})
    EXPECT_FALSE(sim::ParseItemInstance(bad, address)) << bad;
}

class TransmitterTest : public ::testing::Test {
 protected:
  const sim::SimClock::time_point t0{};
};

TEST_F(TransmitterTest, FramesLeaveWholeWhenDueInTimeOrder) {
  sim::Transmitter line(false);
  line.Queue("late\r", t0 + milliseconds(500), 9600, "late");
  line.Queue("first\r", t0, 9600, "first");
  EXPECT_EQ(line.NextDue(), t0);
  std::vector<std::string> started;
  EXPECT_EQ(line.TakeDue(t0 + milliseconds(499), &started), "first\r");
  EXPECT_EQ(started, std::vector<std::string>{"first"});
  EXPECT_EQ(line.NextDue(), t0 + milliseconds(500));
  EXPECT_EQ(line.TakeDue(t0 + milliseconds(499)), "");
  EXPECT_EQ(line.TakeDue(t0 + milliseconds(500)), "late\r");
  EXPECT_TRUE(line.empty());
  EXPECT_FALSE(line.NextDue());
}

// At 9600 baud a character takes 10 bits, 1041.7 us.
TEST_F(TransmitterTest, PacedCharactersLeaveAtTheLineRate) {
  sim::Transmitter line(true);
  line.Queue("0123456789", t0, 9600);
  EXPECT_EQ(line.TakeDue(t0 + microseconds(1041)), "");
  EXPECT_EQ(line.TakeDue(t0 + microseconds(1042)), "0");
  EXPECT_EQ(line.TakeDue(t0 + microseconds(4200)), "123");
  // A frame due meanwhile waits until the line is free.
  line.Queue("AB", t0 + microseconds(5000), 9600);
  EXPECT_EQ(line.TakeDue(t0 + microseconds(10417)), "456789");
  const std::chrono::nanoseconds perCharacter(1041666);
  EXPECT_EQ(line.NextDue(), t0 + 11 * perCharacter);
  EXPECT_EQ(line.TakeDue(t0 + microseconds(12600)), "AB");
  // At 28800 baud, three times as fast.
  line.Queue("xyz", t0 + milliseconds(20), 28800);
  EXPECT_EQ(line.TakeDue(t0 + milliseconds(20) + microseconds(1042)), "xyz");
}

}  // namespace
