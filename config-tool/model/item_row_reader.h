// Reading a catalogue row from the tester: its instances 0, 1, 2, ... up
// to the row's highest, until the tester answers that the item or the
// instance does not exist. The load of a whole configuration reads every
// row this way; the command line's probe reads the identity rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace krp {
class TesterLink;
}

namespace model {

struct CatalogueEntry;
class ItemRecordList;
class TransferUi;

constexpr const char* kNoMemoryText = "failed to allocate required memory";

// Sends the read requests of row in an open session and appends each value
// to records. Only a NAK of one byte with reason 4 (unknown item) or 5 (no
// such instance) ends the row early. Returns nothing when the row is
// complete, else the text for the user: the link's messageText for any
// other failure, kNoMemoryText, or the limit text of AppendItemValue.
// Records appended before a failure stay. ui may be nullptr.
std::optional<std::string> ReadCatalogueRow(krp::TesterLink& link,
                                            const CatalogueEntry& row,
                                            ItemRecordList& records,
                                            TransferUi* ui);

// Appends a record holding a copy of data (length at most 250). Returns
// nothing, kNoMemoryText, or, when the record would be the 256th of its
// item (the list counts 255 at most), a text that names itemName and the
// instance.
std::optional<std::string> AppendItemValue(ItemRecordList& records,
                                           uint8_t item, uint8_t instance,
                                           const uint8_t* data, uint16_t length,
                                           const char* itemName);

}  // namespace model
