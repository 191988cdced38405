// The fixed texts that the transfers' command handlers show the user.
#pragma once

namespace model {

constexpr const char* kUnsavedLoadWarning =
    "Warning: previously loaded settings have not yet been saved.\r\n\r\n\r\n"
    "Click 'OK' to proceed without saving these settings, or 'Cancel' to "
    "abort the transfer.";

// Follows the lead text of every transfer's confirmation.
constexpr const char* kRemoteModeReminder =
    "\r\n\r\nPlease ensure that the tester is in 'REMOTE MODE', and is "
    "connected via an RS232 cable to the correct PC comm port.\r\n\r\n\r\n"
    "Click 'OK' to proceed, or 'Cancel' to abort the transfer.";

constexpr const char* kLoadLead = "Reading tester's configuration settings.";
constexpr const char* kSendLead = "Updating tester's configuration settings.";
constexpr const char* kClockLead = "Setting tester's date and time.";

constexpr const char* kLoadSuccess = "Success... tester's configuration loaded.";
constexpr const char* kSendSuccess =
    "Success... the tester's configuration has been updated.";
constexpr const char* kClockSuccess =
    "Tester's date and time successfully updated.";

}  // namespace model
