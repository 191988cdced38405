// Setting the tester's clock from the PC's local time.
#include "config-tool/model/config_doc.h"
#include "config-tool/model/item_catalogue.h"
#include "config-tool/model/transfer_requests.h"

namespace model {

void CConfigDoc::MakeDateTimeBlock(uint8_t block[kDateTimeBlockBytes]) {
  EncodeDateTimeBlock(localTime_.Now(), block);
}

std::optional<std::string> CConfigDoc::WriteDateTime() {
  if (link_.OpenSession(commPort_.c_str(), kTransferBaudIndex, true) != 0)
    return link_.messageText();
  RepaintNow();
  // Taken after the session opened: the time the tester is set to.
  uint8_t block[kDateTimeBlockBytes];
  MakeDateTimeBlock(block);
  uint8_t code = 0;
  uint8_t answer[kWriteCapacity];
  uint32_t length = 0;
  if (link_.Transact(krp::kSetStruct, kDateTimeItem, kDateTimeInstance, block,
                     sizeof block, code, answer, sizeof answer, length,
                     kClockRequestName, true) != 0)
    return link_.messageText();
  return std::nullopt;
}

}  // namespace model
