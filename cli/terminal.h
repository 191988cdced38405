// Whether standard error is a terminal a user watches: progress is shown
// there only then, so that logs and pipes get none of it.
#pragma once

namespace cli {

bool ErrorIsTerminal();

}  // namespace cli
