#include "core/run_parts.h"

#include <iterator>
#include <utility>

namespace vdx {

RunParts::OwnRun::OwnRun(const Run& whole) : run(protocol, progress) {
    run.decimalSeparator = whole.decimalSeparator;
    run.inputFolder = whole.inputFolder;
    run.outputFolder = whole.outputFolder;
    run.cancellation = whole.cancellation;
}

RunParts::RunParts(Run& whole, std::size_t parts) : whole_(whole) {
    for (std::size_t index = 1; index < parts; ++index) others_.emplace_back(whole);
}

void RunParts::Join() {
    for (OwnRun& part : others_) {
        whole_.protocol.MoveLinesFrom(part.protocol);
        whole_.errorCount += std::exchange(part.run.errorCount, 0);
        std::move(part.run.writtenFiles.begin(), part.run.writtenFiles.end(),
                  std::back_inserter(whole_.writtenFiles));
        part.run.writtenFiles.clear();
        whole_.byteOrder += std::exchange(part.run.byteOrder, {});
        whole_.cancelled = whole_.cancelled || part.run.cancelled;
    }
}

}  // namespace vdx
