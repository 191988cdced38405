// The file being downloaded, opened as the terminal always has: for
// reading and without sharing, so that no other program changes it while
// it goes out.
#pragma once

#include <memory>
#include <string>

#include "terminal/download_pump.h"

// nullptr when the file can't be opened.
std::unique_ptr<terminal::DownloadSource> OpenDownloadSource(
    const std::string& path);
