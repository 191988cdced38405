/*
 * Turns a seeded std::mt19937 into faults on the tester's answers and screen pictures. Shape and
 * ShapePicture both start with DrawUnlessDropped, which takes seventeen values (eight in Draw,
 * nine in Noise) before any decision, so the generator's position depends only on how many answers
 * and pictures were shaped. Each fault is then chosen by comparing its own draw with its rate, and
 * the chosen faults' names are gathered into note. IsSilentOn and hangupAfter hand the other
 * options to the caller.
 */
#include "sim/fault_injector.h"

#include <charconv>

#include "config-tool/link/tester_link.h"

namespace sim {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// Noise before an answer is 1 to kMaxNoise bytes long.
constexpr size_t kMaxNoise = 8;

// Line noise never holds XON or XOFF: an XOFF would stop the host's output
// until an XON, which is another fault than noise.
uint8_t NoiseByte(uint32_t draw) {
  uint8_t byte = static_cast<uint8_t>(draw);
  // XOR with 0x40 turns 0x11 into 0x51 and 0x13 into 0x53, so the byte stays noise but never flow
  // control.
  if (byte == 0x11 || byte == 0x13) byte ^= 0x40;
  return byte;
}

bool ParseByte(const char* first, const char* last, uint8_t& value) {
  unsigned number = 0;
  // The whole span must be decimal digits: "31" passes, while "", " 31", "31x" and "256" fail.
  const auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc() || end != last || number > 255) return false;
  value = static_cast<uint8_t>(number);
  return true;
}

bool IsGetOrSet(uint8_t command) {
  return command >= krp::kGetText && command <= krp::kSetStruct;
}

}  // namespace

bool ParseItemInstance(const std::string& text, RequestAddress& address) {
  // Only the first point splits, so "31.0.1" leaves "0.1" as the instance, which fails.
  const size_t point = text.find('.');
  if (point == std::string::npos) return false;
  const char* begin = text.data();
  return ParseByte(begin, begin + point, address.item) &&
         ParseByte(begin + point + 1, begin + text.size(), address.instance);
}

FaultInjector::FaultInjector(FaultOptions options)
    : options_(std::move(options)), random_(options_.seed) {}

bool FaultInjector::Chance(uint32_t draw, double rate) const {
  // The rate is scaled to 2^32: 0.25 gives 1073741824, so a quarter of uniform draws pass; 0 never
  // passes and 1 always does.
  return static_cast<double>(draw) < rate * 4294967296.0;
}

std::string FaultInjector::Noise() {
  // This draw plus the eight below make Noise take nine values for any count.
  const size_t count = 1 + random_() % kMaxNoise;
  std::string noise;
  for (size_t i = 0; i < kMaxNoise; ++i) {
    const uint32_t draw = random_();  // drawn even when not used
    if (i < count) noise.push_back(static_cast<char>(NoiseByte(draw)));
  }
  return noise;
}

// Changes one hexadecimal digit (never the terminator) into another.
std::string FaultInjector::Corrupt(std::string characters, uint32_t where,
                                   uint32_t digit) {
  // The modulus leaves out the last character and needs a non-empty string; for 11 characters,
  // where 27 picks position 7.
  const size_t position = where % (characters.size() - 1);
  char replacement = kHexDigits[digit % 16];
  // Taking the next digit on a match makes sure the character really changes.
  if (replacement == characters[position])
    replacement = kHexDigits[(digit + 1) % 16];
  characters[position] = replacement;
  return characters;
}

// Always the same draws, in the same order, whatever is shaped.
FaultInjector::Draws FaultInjector::Draw() {
  Draws d;
  d.drop = random_();
  d.corrupt = random_();
  d.duplicate = random_();
  d.stray = random_();
  d.late = random_();
  d.foreign = random_();
  d.where = random_();
  d.digit = random_();
  d.noise = Noise();
  return d;
}

// The draws for one answer or picture; none when it is lost on the line
// (note then says so).
std::optional<FaultInjector::Draws> FaultInjector::DrawUnlessDropped(
    std::string& note) {
  const Draws d = Draw();
  note.clear();
  // Drop is decided only after all draws, so a lost answer still moves the generator as far as a
  // shaped one.
  if (!Chance(d.drop, options_.rates.drop)) return d;
  note = "drop";
  return std::nullopt;
}

std::vector<Emission> FaultInjector::Shape(const krp::ResponseFrame& answer,
                                           std::string& note) {
  const FaultRates& rates = options_.rates;
  const std::optional<Draws> drawn = DrawUnlessDropped(note);
  if (!drawn) return {};
  const Draws& d = *drawn;
  // frame stays unchanged, so a duplicate is always the clean copy even when the first was
  // corrupted.
  const std::string frame = krp::EncodeResponseFrame(answer);
  std::string characters = frame;
  if (Chance(d.corrupt, rates.corrupt)) {
    characters = Corrupt(characters, d.where, d.digit);
    note += " corrupt";
  }
  if (Chance(d.stray, rates.stray)) {
    // Later steps prepend in turn, so the line reads: stale frame, noise, answer, then its
    // duplicate.
    characters = d.noise + characters;
    note += " stray";
  }
  if (Chance(d.foreign, rates.foreignSeq)) {
    // An answer to the request before, as a slow line delivers it.
    const krp::ResponseFrame stale{
        static_cast<uint8_t>(answer.sequence - 1), krp::kFinalAck, {}};
    characters = krp::EncodeResponseFrame(stale) + characters;
    note += " foreign-seq";
  }
  if (Chance(d.duplicate, rates.duplicate)) {
    characters += frame;
    note += " duplicate";
  }
  uint32_t delayMs = 0;
  if (Chance(d.late, rates.late)) {
    delayMs = kLateAnswerMs;
    note += " late";
  }
  // Each name was added with a leading space; removing the first gives "corrupt duplicate" rather
  // than " corrupt duplicate".
  if (!note.empty()) note.erase(0, 1);
  return {{characters, delayMs}};
}

std::string FaultInjector::ShapePicture(const std::string& stream,
                                        std::string& note) {
  const FaultRates& rates = options_.rates;
  const std::optional<Draws> drawn = DrawUnlessDropped(note);
  if (!drawn) return {};
  const Draws& d = *drawn;
  std::string characters = stream;
  if (Chance(d.stray, rates.stray)) {
    std::string noise = d.noise;
    for (char& c : noise)
      if (static_cast<uint8_t>(c) == 0xFF) c = 0x7F;
    characters = noise + characters;
    note += " stray";
  }
  if (Chance(d.duplicate, rates.duplicate)) {
    characters += stream;
    note += " duplicate";
  }
  if (!note.empty()) note.erase(0, 1);
  return characters;
}

bool FaultInjector::IsSilentOn(const krp::RequestFrame& request) const {
  // Only get and set commands can be silenced; any other command is answered whatever silentOn
  // holds.
  if (!IsGetOrSet(request.command)) return false;
  for (const RequestAddress& address : options_.silentOn)
    if (address.item == request.item && address.instance == request.instance)
      return true;
  return false;
}

}  // namespace sim
