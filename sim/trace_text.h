// Frames as the trace shows them, decoded field by field:
//   > seq=05 cmd=0x20 get text item=21 inst=3 len=0
//   < seq=05 Final ACK len=21 data=4A20534D495448000000... "J SMITH"
//   < seq=06 NAK len=1 reason 4: The item identifier is unknown
#pragma once

#include <string>

#include "config-tool/link/frame_codec.h"

namespace sim {

std::string DescribeRequest(const krp::RequestFrame& request);
std::string DescribeResponse(const krp::ResponseFrame& response);

}  // namespace sim
