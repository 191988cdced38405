// A CConfigDoc over the scripted port and a fake tester, with fixed
// settings, a fixed local time and a user interface that records what the
// transfers told it. Configurations are put into the document the way a
// user does it: as a .cfg file that the document opens.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config-tool/model/config_doc.h"
#include "tests/model/cfg_fixture.h"
#include "tests/model/fake_tester.h"
#include "tests/lib/scripted_port.h"

namespace test {

class FakeSettings : public model::ConfigSettings {
 public:
  std::string ReadCommPort() override { return commPort; }
  void WriteCommPort(const std::string& port) override {
    written.push_back(port);
  }
  int BareBoardTest() const override { return bareBoardTest; }

  std::string commPort = "COM7";
  int bareBoardTest = 0;
  std::vector<std::string> written;
};

class FixedLocalTime : public model::LocalTimeSource {
 public:
  model::DateTimeFields Now() override {
    if (onNow) onNow();
    return now;
  }
  model::DateTimeFields now{2025, 3, 7, 14, 5, 9};
  std::function<void()> onNow;
};

// Each event as a line: "repaint", "read 21.3 (17 held)",
// "write 2/7 21.0".
class RecordingUi : public model::TransferUi {
 public:
  void RepaintNow() override { events.push_back("repaint"); }
  void ReadingItem(const model::CatalogueEntry& row, uint8_t instance,
                   size_t recordsSoFar) override;
  void WritingItem(const model::CatalogueEntry& row,
                   const model::ItemRecord& record, size_t number,
                   size_t total) override;
  std::vector<std::string> events;
};

struct RecordSpec {
  uint8_t item;
  uint8_t instance;
  Bytes data;
};

class DocTest : public CfgFileTest {
 protected:
  DocTest() { doc.SetTransferUi(&ui); }

  // Writes records as a .cfg file and opens it in the document.
  void OpenRecords(const std::vector<RecordSpec>& records);
  // Item and instance of each record held, as "21.3".
  std::vector<std::string> HeldKeys() const;
  // Item and instance of each get request, as "21.3".
  std::vector<std::string> GetKeys() const;

  FakeClock clock;
  FakeSettings settings;
  FixedLocalTime localTime;
  RecordingUi ui;
  std::unique_ptr<ScriptedPort> portOwner =
      std::make_unique<ScriptedPort>(clock);
  ScriptedPort& port = *portOwner;
  FakeTester tester{port, clock};
  // Last: the link ends its session on destruction, while the tester above
  // still answers.
  model::CConfigDoc doc{settings, std::move(portOwner), clock, localTime};
};

std::string KeyOf(uint8_t item, uint8_t instance);

}  // namespace test
