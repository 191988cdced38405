#include "config-tool/model/local_time.h"

#include <ctime>

namespace model {
namespace {

class SystemLocalTimeSource final : public LocalTimeSource {
 public:
  // Everything runs on one thread, so localtime's shared result is safe.
  DateTimeFields Now() override {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (local == nullptr) return {1970, 1, 1, 0, 0, 0};
    return {static_cast<uint16_t>(local->tm_year + 1900),
            static_cast<uint8_t>(local->tm_mon + 1),
            static_cast<uint8_t>(local->tm_mday),
            static_cast<uint8_t>(local->tm_hour),
            static_cast<uint8_t>(local->tm_min),
            // A leap second reads as 60; the tester's clock has none.
            static_cast<uint8_t>(local->tm_sec > 59 ? 59 : local->tm_sec)};
  }
};

}  // namespace

LocalTimeSource& SystemLocalTime() {
  static SystemLocalTimeSource source;
  return source;
}

}  // namespace model
