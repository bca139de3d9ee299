#pragma once

#include <QString>
#include <string>
#include <string_view>

// The logic speaks 8-bit text in the system's encoding (file names as the file system gives
// them); Qt speaks QString. These two functions are the only crossing.

namespace vdx {

QString ToQString(std::string_view text);
std::string ToStdString(const QString& text);

}  // namespace vdx
