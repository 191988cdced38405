// One line per record for `show`: the item's short name (or "unknown
// item"), item.instance, the number of bytes, and the value: as quoted text
// for the catalogue's text items, in hexadecimal for the others.
#pragma once

#include <string>

namespace model {
class ItemRecord;
}

namespace cli {

// e.g. `user name                          21.0    21  "J SMITH"` or
// `OEM code                           12.1     1  07`. A text item whose
// bytes after its terminating NUL are not all zero is shown in hex, so
// that nothing it holds is hidden.
std::string FormatRecordLine(const model::ItemRecord& record);

}  // namespace cli
