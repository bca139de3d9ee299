// SPDX-License-Identifier: GPL-3.0-or-later
#include <fstream>

#include "demo_data.h"

namespace vdx::demo {

// Replaces the file with the given bytes unchanged; closing before the final check lets errors
// from flushing buffered data count too.
bool WriteDemoFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

}  // namespace vdx::demo
