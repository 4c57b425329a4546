// SPDX-License-Identifier: MIT
#pragma once

#include <fstream>
#include <string>

// The peak resident memory of this process so far, in KiB (-1 where the system does not say).
inline long peakKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}
