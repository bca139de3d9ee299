// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_conversion.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/run_parts.h"
#include "core/spectrum.h"
#include "core/spectrum_read.h"
#include "core/system_paths.h"
#include "core/work_parts.h"
#include "formats/gsas_file.h"
#include "helmi/helmi_assignments.h"
#include "helmi/helmi_spectrum.h"
#include "helmi/helmi_vanadium.h"

namespace vdx {

namespace {

// The file name as the protocol and the titles show it.
std::string ShownName(const std::string& path) {
    return BaseNameOf(path) + "." + ExtensionOf(path);
}

std::string LetterText(std::size_t letterIndex) {
    return std::string(HelmiFileLetters[letterIndex]);
}

// What a letter pass holds for the files of its letter.
struct LetterPass {
    std::size_t letter = 0;
    const std::string* vanadiumFile = nullptr;       // the usable file assigned to the letter
    const Result<HelmiVanadium>* reading = nullptr;  // of vanadiumFile
    std::optional<HelmiVanadium> vanadium;           // set when the letter's files are normalised
};

struct HelmiWork {
    std::size_t expectedBytes = 0;  // channelCount x bytesPerChannel
    std::size_t bufferBytes = 0;    // room for the file and for decoding it
    std::size_t channels = 0;
};

// The vanadium spectra of a run by file, each read once: a pipe given for two letters gives
// its bytes only to the first reading.
using VanadiumReadings = std::map<std::string, Result<HelmiVanadium>, std::less<>>;

// Reads the letter's vanadium spectrum, or takes it from an earlier letter of the run.
LetterPass ReadLetterPass(const CommonSettings& common, const HelmiSettings& settings,
                          std::size_t letter, VanadiumReadings& readings) {
    LetterPass pass;
    pass.letter = letter;
    pass.vanadiumFile = UsableVanadiumFile(settings, letter);
    if (pass.vanadiumFile == nullptr) return pass;
    auto reading = readings.find(*pass.vanadiumFile);
    if (reading == readings.end()) {
        reading = readings.emplace(*pass.vanadiumFile, ReadVanadiumFile(common, *pass.vanadiumFile))
                      .first;
    }
    pass.reading = &reading->second;
    if (reading->second) pass.vanadium = *reading->second;
    return pass;
}

// The protocol lines that begin the letter's files: which vanadium spectrum they are
// normalised to, or why the one assigned is not used. Returns false when a file that cannot be
// opened, or is not one spectrum's size, loses its assignment (HelmiRunChanges).
bool AppendLetterPassLines(Run& run, const LetterPass& pass) {
    if (pass.vanadiumFile == nullptr) return true;
    if (!pass.vanadium) {
        ReportError(run, {ErrorMark, pass.reading->failure().message});
        return false;
    }
    run.protocol.Append(
        {"'", LetterText(pass.letter), "' datafiles will be normalized to vanadium spectrum"});
    run.protocol.Append({"   ", pass.vanadium->path});
    run.protocol.Append({"   With MAX intensity of ", IntegerText(pass.vanadium->maxIntensity)});
    return true;
}

// The data file that `path` is converted into.
std::string DataFileNameOf(const std::string& path) {
    return BaseNameOf(path) + "_" + OutputExtensionOf(path) + ".gda";
}

// A chosen file to convert, and the earlier file of the run whose data file it would replace.
struct HelmiFile {
    const std::string* path = nullptr;
    const std::string* takenBy = nullptr;
};

// The bytes of one file and its spectrum, reused for the files of one thread.
struct HelmiFileBuffers {
    std::vector<std::uint8_t> bytes;  // HelmiWork::bufferBytes
    Spectrum spectrum;                // one value per channel
    std::string dataText;             // the GSAS data file being written
};

void ConvertHelmiFile(Run& run, const CommonSettings& common, const HelmiSettings& settings,
                      const HelmiWork& work, const LetterPass& pass, const std::string& path,
                      HelmiFileBuffers& buffers) {
    // A file that cannot be opened is read as one of 0 bytes: the size error, then zeros.
    const PrefixRead read = ReadFilePrefix(
        path, std::span(buffers.bytes.data(), work.expectedBytes), FileOrigin::NamedByUser);
    if (!ReportSpectrumRead(run, ShownName(path), read, work.expectedBytes,
                            MissingFilePolicy::ReadAsEmpty)) {
        return;  // the limit on open files: the run stops here
    }

    Spectrum& spectrum = buffers.spectrum;
    DecodeHelmiSpectrum(buffers.bytes, spectrum);
    ReportHelmiClamping(run, CorrectAsConversion(spectrum, pass.vanadium, settings));

    std::string title = ShownName(path);
    if (pass.vanadium) {
        title += " Normalized to: " + ShownName(pass.vanadium->path) + " * " +
                 IntegerText(settings.multiplier);
    }
    const std::string dataName = DataFileNameOf(path);
    GsasDataFile data = CreateGsasDataFile(run, dataName);

    std::int32_t bank = settings.detectorOf[pass.letter];
    if (DetectorNameOf(bank).empty()) {
        bank = 1;
        ReportError(run,
                    {ErrorMark,
                     "No detector name assignment for '" + LetterText(pass.letter) + "' datafiles",
                     std::string(HelmiDetectorNames[0]) + " will be used (i.e., Bank No. 1)"});
    }
    WriteGsasDataFile(run, data, buffers.dataText, title, bank, spectrum, HelmiBankLineBlanks,
                      common.channelCount, common.channelWidth);
}

// A file whose data file an earlier file of the run has made already is not written over it.
void ReportTakenDataFile(Run& run, const HelmiFile& file) {
    ReportError(run,
                {ErrorMark, "Data file " + DataFileNameOf(*file.path) + " is made from " +
                                *file.takenBy + " already: " + *file.path + " is not converted"});
}

// What the conversion works through, in order: for each letter, the beginning of its pass
// (file == nullptr), then its files.
struct HelmiItem {
    std::size_t letter = 0;
    const HelmiFile* file = nullptr;
};

// Converts the files of every letter in one list, in chunks on several threads when there are
// many, and joins the chunks' protocol lines and error counts in list order: each letter's
// vanadium lines stand before its files. A chunk stops before its next file once the user has
// asked the run to stop; a stopped run then tells no further letter's vanadium either.
void ConvertLetterFiles(Run& run, RunParts& parts, const CommonSettings& common,
                        const HelmiSettings& settings, const HelmiWork& work,
                        const std::vector<LetterPass>& passes,
                        const std::array<std::vector<HelmiFile>, HelmiFileLetterTotal>& ofLetter,
                        HelmiRunChanges& changes) {
    std::vector<HelmiItem> items;
    std::array<std::size_t, HelmiFileLetterTotal> filesFrom{};  // of this letter and later ones
    std::size_t fileCount = 0;
    for (std::size_t letter = HelmiFileLetterTotal; letter-- > 0;) {
        fileCount += ofLetter[letter].size();
        filesFrom[letter] = fileCount;
    }
    items.reserve(HelmiFileLetterTotal + fileCount);
    for (std::size_t letter = 0; letter < HelmiFileLetterTotal; ++letter) {
        items.push_back({letter, nullptr});
        for (const HelmiFile& file : ofLetter[letter]) items.push_back({letter, &file});
    }

    // Room for the names of the files written, so that joining the chunks needs no memory.
    run.writtenFiles.reserve(run.writtenFiles.size() + fileCount);
    std::vector<HelmiFileBuffers> buffers(parts.Threads());
    for (HelmiFileBuffers& own : buffers) {
        own.bytes.assign(work.bufferBytes, 0);
        own.spectrum.assign(work.channels, 0);
    }
    std::array<char, HelmiFileLetterTotal> unassigned{};  // each set by one chunk only
    auto noteChanges = [&] {
        for (std::size_t letter = 0; letter < HelmiFileLetterTotal; ++letter) {
            if (unassigned[letter]) changes.unassignedVanadiumLetters.push_back(letter);
        }
    };
    try {
        parts.Convert(items.size(), [&](const WorkPart& chunk, std::size_t worker, Run& chunkRun,
                                        const std::function<void()>& step) {
            for (std::size_t i = chunk.first; i < chunk.last; ++i) {
                const HelmiItem& item = items[i];
                if (item.file == nullptr) {
                    if (filesFrom[item.letter] > 0 && chunkRun.StopRequested()) return;
                    if (!AppendLetterPassLines(chunkRun, passes[item.letter])) {
                        unassigned[item.letter] = 1;
                    }
                    continue;
                }
                if (chunkRun.StopRequested()) return;
                if (item.file->takenBy != nullptr) {
                    ReportTakenDataFile(chunkRun, *item.file);
                } else {
                    ConvertHelmiFile(chunkRun, common, settings, work, passes[item.letter],
                                     *item.file->path, buffers[worker]);
                }
                step();
            }
        });
    } catch (...) {
        noteChanges();
        throw;
    }
    noteChanges();
}

}  // namespace

void ApplyHelmiRunChanges(HelmiSettings& helmi, const HelmiRunChanges& changes) {
    for (std::size_t letter : changes.unassignedVanadiumLetters) {
        helmi.vanadiumOf[letter] = NotAssigned;
    }
}

void ConvertHelmi(Run& run, const CommonSettings& common, const HelmiSettings& settings,
                  HelmiRunChanges& changes) {
    const std::vector<std::string>& files = run.chosenFiles;
    run.protocol.Append(
        {"Number of files to convert: ", IntegerText(static_cast<std::int64_t>(files.size()))});
    run.protocol.AppendEmpty();
    run.progress.Start(static_cast<std::int64_t>(files.size()));

    HelmiWork work;
    work.expectedBytes = HelmiExpectedBytes(common);
    work.bufferBytes = HelmiBufferBytes(common);
    work.channels = HelmiChannels(common);

    // A file without a data-file letter is converted with the letter "a".
    std::vector<std::size_t> letterOf(files.size(), 0);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (auto letter = FileLetterIndex(files[i])) {
            letterOf[i] = static_cast<std::size_t>(*letter);
            continue;
        }
        ReportError(run,
                    {ErrorMark,
                     "Filename of " + ShownName(files[i]) + " does not end with a proper letter!",
                     "It will be considered as an '" + LetterText(0) + "' file"});
    }

    // The files by letter pass, in the order they are converted. Two files that would make one
    // data file (a/run1a.dat and b/run1a.dat; r1a.b_c and r1a_b.c) would overwrite each other:
    // the later one is not converted. Names are compared ignoring case (Unicode: Übunga and
    // übunga are one), as Windows and the file system of a share that holds the output do.
    std::array<std::vector<HelmiFile>, HelmiFileLetterTotal> ofLetter;
    std::unordered_map<std::string, const std::string*> madeFrom;
    for (std::size_t letter = 0; letter < HelmiFileLetterTotal; ++letter) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (letterOf[i] != letter) continue;
            auto [made, isNew] =
                madeFrom.emplace(CaseFoldedName(DataFileNameOf(files[i])), &files[i]);
            ofLetter[letter].push_back({&files[i], isNew ? nullptr : made->second});
        }
    }
    // Every letter's vanadium spectrum is read before the first data file, so that the files
    // of all letters are converted in one list; the threads start meanwhile.
    RunParts parts(run, WorkPartsFor(files.size()));
    VanadiumReadings readings;
    std::vector<LetterPass> passes;
    passes.reserve(HelmiFileLetterTotal);
    for (std::size_t letter = 0; letter < HelmiFileLetterTotal; ++letter) {
        passes.push_back(ReadLetterPass(common, settings, letter, readings));
    }
    ConvertLetterFiles(run, parts, common, settings, work, passes, ofLetter, changes);
}

}  // namespace vdx
