// A file on disk as the source of a download, read with the C library so
// that the command-line tool and the tests share it on every platform.
#pragma once

#include <memory>
#include <string>

#include "terminal/download_pump.h"

namespace terminal {

// Opens path for reading; nullptr when it can't be opened.
std::unique_ptr<DownloadSource> OpenDownloadFile(const std::string& path);

}  // namespace terminal
