#include "sim/fault_injector.h"

#include <charconv>

#include "config-tool/link/tester_link.h"

namespace sim {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr size_t kMaxNoise = 8;

// Line noise never holds XON or XOFF: an XOFF would stop the host's output
// until an XON, which is another fault than noise.
uint8_t NoiseByte(uint32_t draw) {
  uint8_t byte = static_cast<uint8_t>(draw);
  if (byte == 0x11 || byte == 0x13) byte ^= 0x40;
  return byte;
}

bool ParseByte(const char* first, const char* last, uint8_t& value) {
  unsigned number = 0;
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
  const size_t point = text.find('.');
  if (point == std::string::npos) return false;
  const char* begin = text.data();
  return ParseByte(begin, begin + point, address.item) &&
         ParseByte(begin + point + 1, begin + text.size(), address.instance);
}

FaultInjector::FaultInjector(FaultOptions options)
    : options_(std::move(options)), random_(options_.seed) {}

bool FaultInjector::Chance(uint32_t draw, double rate) const {
  return static_cast<double>(draw) < rate * 4294967296.0;
}

std::string FaultInjector::Noise() {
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
  const size_t position = where % (characters.size() - 1);
  char replacement = kHexDigits[digit % 16];
  if (replacement == characters[position])
    replacement = kHexDigits[(digit + 1) % 16];
  characters[position] = replacement;
  return characters;
}

std::vector<Emission> FaultInjector::Shape(const krp::ResponseFrame& answer,
                                           std::string& note) {
  const FaultRates& rates = options_.rates;
  // Always the same draws, in the same order.
  const uint32_t drop = random_(), corrupt = random_(), duplicate = random_(),
                 stray = random_(), late = random_(), foreign = random_();
  const uint32_t where = random_(), digit = random_();
  const std::string noise = Noise();

  note.clear();
  if (Chance(drop, rates.drop)) {
    note = "drop";
    return {};
  }
  const std::string frame = krp::EncodeResponseFrame(answer);
  std::string characters = frame;
  if (Chance(corrupt, rates.corrupt)) {
    characters = Corrupt(characters, where, digit);
    note += " corrupt";
  }
  if (Chance(stray, rates.stray)) {
    characters = noise + characters;
    note += " stray";
  }
  if (Chance(foreign, rates.foreignSeq)) {
    // An answer to the request before, as a slow line delivers it.
    const krp::ResponseFrame stale{
        static_cast<uint8_t>(answer.sequence - 1), krp::kFinalAck, {}};
    characters = krp::EncodeResponseFrame(stale) + characters;
    note += " foreign-seq";
  }
  if (Chance(duplicate, rates.duplicate)) {
    characters += frame;
    note += " duplicate";
  }
  uint32_t delayMs = 0;
  if (Chance(late, rates.late)) {
    delayMs = kLateAnswerMs;
    note += " late";
  }
  if (!note.empty()) note.erase(0, 1);
  return {{characters, delayMs}};
}

bool FaultInjector::IsSilentOn(const krp::RequestFrame& request) const {
  if (!IsGetOrSet(request.command)) return false;
  for (const RequestAddress& address : options_.silentOn)
    if (address.item == request.item && address.instance == request.instance)
      return true;
  return false;
}

}  // namespace sim
