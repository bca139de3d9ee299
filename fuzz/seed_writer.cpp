// SPDX-License-Identifier: GPL-3.0-or-later
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "demo_data.h"
#include "fuzz_seeds.h"

// veldranox-fuzz-seeds DIR: writes the seeds of every fuzz target into DIR/<target>/ and the
// files the command-line seeds name into DIR/files/. Exit status 0 on success, 1 when a file
// could not be written, 2 for bad usage.

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 2) {
        std::cerr << "Usage: veldranox-fuzz-seeds DIR\n";
        return 2;
    }
    try {
        const fs::path root = argv[1];
        fs::create_directories(root / "files");
        std::size_t written = 0;
        for (const vdx::fuzz::TargetSeeds& target : vdx::fuzz::AllSeeds(root / "files")) {
            const fs::path folder = root / target.target;
            fs::create_directories(folder);
            for (const vdx::fuzz::Seed& seed : target.seeds) {
                if (!vdx::demo::WriteDemoFile(folder / seed.name, seed.bytes)) {
                    std::cerr << "veldranox-fuzz-seeds: cannot write " << (folder / seed.name)
                              << "\n";
                    return 1;
                }
                ++written;
            }
        }
        std::cout << "Wrote " << written << " seeds to " << root.string() << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "veldranox-fuzz-seeds: " << error.what() << "\n";
        return 1;
    }
}
