// The configuration tool's port list from the names as the registry
// enumerates them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config-tool/model/comm_port_list.h"

namespace {

using Names = std::vector<std::string>;

// Ports sort by their trailing number, names without trailing digits come first, and equal numbers
// keep the reverse of the enumeration order; COM1 and COM2 appear only when nothing was
// enumerated.
TEST(CommPortList, OrderedByNumberWithEqualNumbersInReverseEnumeration) {
  const struct {
    const char* name;
    Names enumerated;
    Names listed;
  } cases[] = {
      {"no ports", {}, {"COM1", "COM2"}},
      {"by number, not by text", {"COM10", "COM2", "COM1"},
       {"COM1", "COM2", "COM10"}},
      {"equal numbers", {"COM3", "USB3"}, {"USB3", "COM3"}},
      {"no trailing digits first", {"COM1", "PORTA", "COM2"},
       {"PORTA", "COM1", "COM2"}},
      {"duplicates stay", {"COM4", "COM4"}, {"COM4", "COM4"}},
      {"one port, no defaults", {"COM7"}, {"COM7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(model::ArrangeCommPorts(c.enumerated), c.listed);
  }
}

}  // namespace
