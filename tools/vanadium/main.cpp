// SPDX-License-Identifier: GPL-3.0-or-later
// make_vanadium_tables: builds the two smoothed vanadium tables from their reference values,
// checks every property they must keep, and writes them as a C++ source file.
//
//   make_vanadium_tables OUTPUT.cpp

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "knots.h"
#include "table_builder.h"
#include "table_checks.h"
#include "table_source.h"

int main(int argc, char** argv) {
    using namespace vdx::tablegen;
    if (argc != 2) {
        std::cerr << "usage: make_vanadium_tables OUTPUT.cpp\n";
        return 2;
    }
    const std::string outputPath = argv[1];

    try {
        std::vector<BuiltTable> tables;
        bool sound = true;
        for (const VanadiumReference& reference : VanadiumReferences()) {
            std::vector<double> values = BuildVanadiumTable(reference);
            for (const std::string& problem : TableProblems(reference, values)) {
                std::cerr << "make_vanadium_tables: " << problem << "\n";
                sound = false;
            }
            tables.push_back({&reference, std::move(values)});
        }
        if (!sound) {
            std::cerr << "make_vanadium_tables: the tables were not written\n";
            return 1;
        }

        const std::string source = VanadiumTableSource(tables);
        std::ofstream output(outputPath, std::ios::binary | std::ios::trunc);
        output << source;
        output.close();
        if (!output) {
            std::remove(outputPath.c_str());  // no half-written source for the next build
            std::cerr << "make_vanadium_tables: cannot write " << outputPath << "\n";
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "make_vanadium_tables: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
