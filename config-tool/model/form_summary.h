// What the main form shows for the document: the summary text box and
// whether the Save and Send buttons are visible. The first case that
// applies: a load running (its progress text, buttons hidden), a send
// running (its progress text, buttons shown), a configuration date held
// (the summary, buttons shown), else "None" with the buttons hidden.
#pragma once

#include <string>

namespace model {

class CConfigDoc;

constexpr const char* kLoadingText =
    "...loading configuration from tester...\r\n\r\n"
    "...this may take up to 30 seconds to complete...";
constexpr const char* kSendingText =
    "...sending configuration to tester...\r\n\r\n"
    "...this may take up to 30 seconds to complete...";

struct FormSummary {
  std::string text;
  bool showSaveAndSend;
};

FormSummary ChooseFormSummary(const CConfigDoc& doc);

}  // namespace model
