// Opening a serial line for one user at a time, as Windows opens a COM
// port without sharing, and giving it up again.
#pragma once

#include <string>

namespace platform {

// Opens path non-blocking, without making it the controlling terminal, and
// takes it exclusively: TIOCEXCL keeps out other opens of the device, the
// lock other instances of these programs (root included). The descriptor,
// or -errno (a busy line gives -EBUSY).
int OpenLineExclusively(const std::string& path);

// Gives up exclusive use and closes. A pseudo-terminal keeps TIOCEXCL for
// as long as its master lives, so the next user would otherwise be refused.
void CloseLine(int fd);

}  // namespace platform
