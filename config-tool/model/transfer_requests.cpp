/*
 * Formats the progress names of read and write requests from one pattern; only the leading verb,
 * "get" or "set", differs.
 */
#include "config-tool/model/transfer_requests.h"

#include <cstdio>

#include "config-tool/model/item_catalogue.h"

namespace model {
namespace {

std::string RequestName(const char* verb, const CatalogueEntry& row,
                        uint8_t instance) {
  char name[128];
  // For example, short name "user names", item 5 and instance 2 give "get user names (instance
  // 5.2)". snprintf cuts a longer text to the buffer rather than overrunning it.
  std::snprintf(name, sizeof name, "%s %s (instance %u.%u)", verb,
                row.shortName, static_cast<unsigned>(row.item),
                static_cast<unsigned>(instance));
  return name;
}

}  // namespace

std::string ReadRequestName(const CatalogueEntry& row, uint8_t instance) {
  return RequestName("get", row, instance);
}

std::string WriteRequestName(const CatalogueEntry& row, uint8_t instance) {
  return RequestName("set", row, instance);
}

}  // namespace model
