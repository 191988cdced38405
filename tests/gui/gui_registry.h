// Registry values, read and written by the driver in the program's prefix,
// so that a window test sets what a case needs (and gives it back) without
// a start of wine for each value. A key is written "HKLM\..." or "HKCU\...";
// a value's type "REG_SZ", "REG_EXPAND_SZ" or "REG_DWORD" (data written as
// reg.exe shows it, a number as 0x...).
#pragma once

#include <string>

#include "gui_reply.h"

namespace gui {

// The values of key, in the registry's order, one a line: NAME TYPE DATA,
// separated by tabs. Nothing for a key that isn't there.
void PrintValues(const std::string& key, Reply& reply);
// Sets value name of key (created when missing) to data of type.
void SetValue(const std::string& key, const std::string& name,
              const std::string& type, const std::string& data, Reply& reply);
// Deletes value name of key; a value that isn't there is no failure.
void DeleteValue(const std::string& key, const std::string& name, Reply& reply);
// Deletes every value of key.
void DeleteValues(const std::string& key, Reply& reply);

}  // namespace gui
