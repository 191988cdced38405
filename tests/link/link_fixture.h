// A TesterLink over a scripted port and a fake clock, with a small tester
// that answers each request by a rule the test sets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config-tool/link/tester_link.h"
#include "tests/lib/scripted_port.h"

namespace test {

class LinkTest : public ::testing::Test {
 protected:
  LinkTest() {
    auto port = std::make_unique<ScriptedPort>(clock);
    this->port = port.get();
    link = std::make_unique<krp::TesterLink>(std::move(port), clock);
  }

  // Opens the port only (no session), as the frame and transaction tests
  // need it.
  void OpenPortOnly() {
    platform::LineSettings dcb;
    ASSERT_EQ(link->OpenPort("COM1", dcb), 0u);
    port->calls.clear();
  }

  // A tester that acknowledges every request with its sequence number.
  void AcknowledgeEverything() {
    port->onRequest = [this](const krp::RequestFrame& request) {
      port->Answer(request.sequence, krp::kFinalAck);
    };
  }

  FakeClock clock;
  ScriptedPort* port = nullptr;
  std::unique_ptr<krp::TesterLink> link;
};

}  // namespace test
