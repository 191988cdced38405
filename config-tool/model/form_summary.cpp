/*
 * Picks the main form's text and button visibility. The checks run in order, so a running load's
 * state wins over a running send's.
 */
#include "config-tool/model/form_summary.h"

#include "config-tool/model/config_doc.h"
#include "config-tool/model/config_summary.h"

namespace model {

FormSummary ChooseFormSummary(const CConfigDoc& doc) {
  if (doc.loading()) return {kLoadingText, false};
  if (doc.sending()) return {kSendingText, true};
  if (auto summary = FormatConfigurationSummary(doc.records(), "\r\n"))
    return {*summary, true};
  return {kNoConfigurationText, false};
}

}  // namespace model
