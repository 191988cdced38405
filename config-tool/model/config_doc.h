// CConfigDoc: the one document of the configuration tool. It holds one
// tester configuration as ItemRecords, the name of the serial port, the
// TesterLink through which every transfer runs, and the state that the main
// view and the item-selection dialog read.
//
// The transfers' request loops live here, so that the Windows program and
// the command line run the same ones. Each returns nothing on success or
// the text to show the user; the caller closes the session afterwards
// (link().CloseSession()).
//
// The command handlers of the main form's buttons live here too: they put
// the confirmations, the wait cursor, updateCount and the closing message
// box around the request loops, asking the user through a CommandUi, and
// reach the framework's file handling through the document's template.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "config-tool/link/tester_link.h"
#include "config-tool/model/command_ui.h"
#include "config-tool/model/config_settings.h"
#include "config-tool/model/date_time_block.h"
#include "config-tool/model/item_record_list.h"
#include "config-tool/model/local_time.h"
#include "config-tool/model/transfer_ui.h"
#include "framework/cdocument.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

namespace model {

// What a send did, for a caller that tells a partial send from a failed
// one.
struct SendReport {
  unsigned writes = 0;        // write requests sent
  unsigned failedWrites = 0;  // of those, the ones that failed
  bool stored = false;        // the tester acknowledged the store request
};

// The command identifiers of the main form's buttons.
enum ConfigCommand : unsigned {
  kLoadFromTesterCommand = 1007,
  kOpenConfigFileCommand = 1008,
  kSaveAsCommand = 1009,
  kSendToTesterCommand = 1010,
  kSetTesterClockCommand = 1011,
};

class CConfigDoc : public CDocument {
 public:
  // The link talks through port; clock paces it; localTime dates a load and
  // sets the tester's clock. commPort is read from settings here.
  CConfigDoc(ConfigSettings& settings,
             std::unique_ptr<platform::SerialPort> port,
             platform::Clock& clock = platform::SystemClock(),
             LocalTimeSource& localTime = SystemLocalTime());
  ~CConfigDoc() override = default;

  const CRuntimeClass* GetRuntimeClass() const override;
  // Writes or reads the .cfg layout. Reading raises the archive and memory
  // exceptions of the .cfg reader; the open in CDocument catches them.
  void Serialize(CArchive& archive) override;
  // Refuses a configuration of more than 2000 records: a .cfg file that
  // holds more could not be opened again.
  bool OnSaveDocument(const char* pathName) override;
  // Frees every record and zeroes the counters; commPort, updateCount,
  // selected, the flags and the modified flag stay.
  void DeleteContents() override;

  // --- what the view and the dialogs read ---------------------------------
  const std::string& commPort() const { return commPort_; }
  int32_t updateCount() const { return updateCount_; }
  krp::TesterLink& link() { return link_; }
  const ItemRecordList& records() const { return records_; }
  uint8_t recordCount(uint8_t item) const { return records_.CountOf(item); }
  bool sendable(uint8_t item) const { return sendable_[item]; }
  bool selected(uint8_t item) const { return selected_[item]; }
  bool loading() const { return loading_; }
  bool sending() const { return sending_; }

  // The first record of this item and instance, or nullptr.
  const ItemRecord* FindItem(uint8_t item, uint8_t instance) const {
    return records_.Find(item, instance);
  }
  // Keeps port as commPort and writes it to the settings at once.
  void SetCommPort(const std::string& port);
  // The item-selection dialog's walk over the sendable rows: from catalogue
  // row rowIndex on, the first row whose item is sendable gives its item,
  // the text "%s (%u %s)" (description, records held, "item"/"items") and
  // its group (1 to 8), and leaves rowIndex at the following row. Past the
  // last row: 0, with rowIndex one past the terminating row.
  uint8_t NextSendableEntry(int& rowIndex, int& item, std::string& text) const;

  // --- what a send changes ---------------------------------------------
  // sendable: exactly the items that have records and a catalogue row with
  // a description. Done at the start of every send.
  void ComputeSendable();
  // The user's choice of items to send; it stays for the rest of the run.
  void SetSelected(uint8_t item, bool selected) { selected_[item] = selected; }
  void SetTransferUi(TransferUi* ui) { ui_ = ui; }
  void SetCommandUi(CommandUi* ui) { commandUi_ = ui; }

  // --- command handlers (config_doc_commands.cpp) ------------------------
  // 1007 to 1011 as below; the transfers only while a CommandUi is set.
  bool OnCmdMsg(unsigned id) override;
  // Replaces the records with the tester's configuration.
  void LoadFromTester();
  // The framework's File Open, then a new updateCount whatever came of it.
  void OpenConfigFile();
  // Writes the chosen groups to the tester and has it store them.
  void SendToTester();
  // Sets the tester's clock from the PC's local time.
  void SetTesterClock();

  // --- the transfers' request loops -------------------------------------
  // The PC's local time now as the 7-byte date-and-time block.
  void MakeDateTimeBlock(uint8_t block[kDateTimeBlockBytes]);
  // Opens a session without password and appends the configuration date
  // and then the tester's items, row by row, to the records (which the
  // caller has emptied). Records read before a failure stay.
  std::optional<std::string> ReadAllItems();
  // Opens a session with password, writes every record whose item is
  // sendable and selected, in record order, then asks the tester to store
  // its configuration. A count of failed writes becomes a warning once the
  // store is acknowledged. report, when given, says what happened.
  std::optional<std::string> WriteSelectedItems(SendReport* report = nullptr);
  // Opens a session with password and sets the tester's clock to the PC's
  // local time.
  std::optional<std::string> WriteDateTime();

 private:
  void RepaintNow();
  // The REMOTE MODE prompt after lead; true only for OK.
  bool ConfirmTransfer(const char* lead);
  // A new updateCount, told to the views and shown at once.
  void AnnounceChange();
  std::optional<std::string> AppendConfigurationDate();
  bool WillWrite(const ItemRecord& record) const;
  size_t CountWrites() const;
  std::optional<std::string> StoreConfiguration(SendReport& report);

  // The fields of the document, in this order.
  std::string commPort_;
  int32_t updateCount_ = 0;
  krp::TesterLink link_;
  // The records in the order they were added, with recordCount, the number
  // of records of each item: one list keeps both, so that they always
  // agree.
  ItemRecordList records_;
  std::array<bool, 256> sendable_{};
  std::array<bool, 256> selected_{};
  bool loading_ = false;
  bool sending_ = false;

  ConfigSettings& settings_;
  LocalTimeSource& localTime_;
  TransferUi* ui_ = nullptr;
  CommandUi* commandUi_ = nullptr;
};

}  // namespace model
