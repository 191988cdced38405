// Line faults from a seed, so that a run with the same seed and the same
// traffic has the same faults. For every answer the tester sends, the
// injector draws the same number of values from its generator whatever
// the rates, so one fault never shifts the ones that follow.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "config-tool/link/frame_codec.h"

namespace sim {

// Probabilities, 0 to 1, for each answer.
struct FaultRates {
  double drop = 0;        // the answer is lost
  double corrupt = 0;     // one hexadecimal digit of it changes
  double duplicate = 0;   // it arrives twice
  double stray = 0;       // line noise arrives before it
  double late = 0;        // it arrives after the host has given up waiting
  double foreignSeq = 0;  // a frame with another sequence number comes first
};

struct RequestAddress {
  uint8_t item;
  uint8_t instance;
};

// "31.0" as item 31, instance 0; false for anything else.
bool ParseItemInstance(const std::string& text, RequestAddress& address);

struct FaultOptions {
  uint32_t seed = 0;
  FaultRates rates;
  // Get and set requests of these item instances are never answered.
  std::vector<RequestAddress> silentOn;
  // The line is cut (the adapter unplugged) once this many frames have
  // been heard and answered; 0 never.
  uint32_t hangupAfter = 0;
};

// Characters to put on the line, delayMs after the answer is due.
struct Emission {
  std::string characters;
  uint32_t delayMs = 0;
};

// Long enough that the host's first-byte wait (200 ms) has run out and it
// has sent the request again.
constexpr uint32_t kLateAnswerMs = 500;

class FaultInjector {
 public:
  explicit FaultInjector(FaultOptions options);

  // What reaches the line for one answer: its characters as they are, or
  // with the drawn faults. note names the faults ("" for none).
  std::vector<Emission> Shape(const krp::ResponseFrame& answer,
                              std::string& note);
  // What reaches the line for one screen picture (stream: the picture as
  // encoded). Only the faults that leave the next whole picture intact
  // apply: the picture lost, line noise before it (never 0xFF, which
  // would join its start), sent twice. A changed byte or a picture cut
  // short would damage the picture itself, which the stream has no check
  // for, so the other rates don't apply here.
  std::string ShapePicture(const std::string& stream, std::string& note);
  bool IsSilentOn(const krp::RequestFrame& request) const;
  uint32_t hangupAfter() const { return options_.hangupAfter; }

 private:
  bool Chance(uint32_t draw, double rate) const;
  std::string Noise();
  struct Draws {
    uint32_t drop, corrupt, duplicate, stray, late, foreign, where, digit;
    std::string noise;
  };
  Draws Draw();
  std::optional<Draws> DrawUnlessDropped(std::string& note);
  static std::string Corrupt(std::string characters, uint32_t where,
                             uint32_t digit);

  FaultOptions options_;
  std::mt19937 random_;
};

}  // namespace sim
