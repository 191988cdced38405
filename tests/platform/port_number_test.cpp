#include "common/port_number.h"

#include <gtest/gtest.h>

namespace {

TEST(PortNumber, DigitsAfterTheLastNonDigit) {
  const struct {
    const char* name;
    uint32_t number;
  } cases[] = {
      {"COM1", 1},
      {"COM10", 10},
      {"COM3A", 0},
      {"", 0},
      {"USB3", 3},
      {"7", 7},
      {"A1B22", 22},
      {"COM007", 7},
      {"COM4294967295", 4294967295u},
      {"COM4294967296", 0},  // wraps unsigned
  };
  for (const auto& c : cases)
    EXPECT_EQ(common::PortNumber(c.name), c.number) << c.name;
}

TEST(PortNumber, SortIsAscendingAndStable) {
  std::vector<std::string> names = {"COM10", "COM2", "COM1"};
  common::SortByPortNumber(names);
  EXPECT_EQ(names, (std::vector<std::string>{"COM1", "COM2", "COM10"}));

  // Equal numbers keep the order they had; a name without trailing digits
  // counts as 0 and comes first.
  names = {"USB3", "COM3", "COM1", "MODEM", "tty3"};
  common::SortByPortNumber(names);
  EXPECT_EQ(names, (std::vector<std::string>{"MODEM", "COM1", "USB3", "COM3",
                                             "tty3"}));
}

}  // namespace
