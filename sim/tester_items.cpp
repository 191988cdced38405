/*
 * Fills an ItemStore from the default tester or a .cfg file, then applies the bare-board and
 * unknown-item options, and writes a store back out as a .cfg file. Reading and writing go only
 * through the model's ItemRecordList and its config-file reader and writer.
 */
#include "sim/tester_items.h"

#include "config-tool/model/cfg_format.h"
#include "config-tool/model/item_catalogue.h"
#include "config-tool/model/item_record_list.h"
#include "sim/default_tester.h"

namespace sim {
namespace {

// Copies length bytes of each record's data into the store under its item and instance.
bool LoadItemsFile(const std::string& path, ItemStore& store,
                   std::string& error) {
  model::ItemRecordList records;
  if (!model::ReadConfigFile(path, records, error)) return false;
  for (const model::ItemRecordPtr& record : records.records())
    store.Put(record->item(), record->instance(),
              {record->data(), record->data() + record->length()});
  return true;
}

}  // namespace

bool LoadTesterItems(const ItemsOptions& options, ItemStore& store,
                     std::string& error) {
  if (options.itemsFile.empty())
    LoadDefaultTester(store);
  else if (!LoadItemsFile(options.itemsFile, store, error))
    return false;
  // Without the bare-board flag the item is removed even if the file held it. With the flag, the
  // default calibration is loaded only when the source lacked it.
  if (!options.bareBoard)
    store.Forget(model::kBareBoardItem);
  else if (!store.Knows(model::kBareBoardItem))
    LoadBareBoardCalibration(store);
  // Applied last, so an unknown item overrides both the file and the bare-board calibration.
  for (uint8_t item : options.unknown) store.Forget(item);
  return true;
}

bool WriteTesterState(const std::string& path, const ItemStore& store,
                      std::string& error) {
  model::ItemRecordList records;
  for (const ItemStore::Entry& entry : store.entries()) {
    model::ItemRecordPtr record(model::ItemRecord::Create(
        entry.item, entry.instance, entry.value.data(),
        static_cast<uint16_t>(entry.value.size())));
    if (!record) {
      error = "out of memory";
      return false;
    }
    // Append refusing means this item already has as many instances as the format keeps.
    if (!records.Append(std::move(record))) {
      error = "item " + std::to_string(entry.item) +
              " has more instances than a .cfg file keeps (255)";
      return false;
    }
  }
  return model::WriteConfigFile(path, records, error);
}

}  // namespace sim
