// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_options.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/files.h"
#include "core/system_paths.h"

namespace vdx::cli {

namespace {

const OptionRule* FindOption(std::span<const OptionRule> rules, std::string_view name) {
    for (const OptionRule& rule : rules) {
        if (rule.name == name || (!rule.alias.empty() && rule.alias == name)) return &rule;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> ParseOptions(std::span<const std::string> args,
                                      std::span<const OptionRule> rules) {
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        if (std::size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != arg.npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        const OptionRule* rule = FindOption(rules, name);
        if (rule == nullptr) throw UsageError("unknown option " + name);
        if (!rule->takesValue) {
            if (value) throw UsageError(name + " takes no value");
            rule->apply({});
            continue;
        }
        if (!value) {
            if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
            value = args[++i];
        }
        rule->apply(*value);
    }
    return operands;
}

std::int32_t IntegerInRange(std::string_view option, const std::string& value, IntegerRange range) {
    std::int64_t number = 0;
    const char* begin = value.data();
    const char* end = value.data() + value.size();
    // One sign at most: from_chars takes a "-" of its own, so "+-5" must not reach it.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') begin = end;
    }
    auto [ptr, error] = std::from_chars(begin, end, number);
    if (value.empty() || error != std::errc{} || ptr != end || number < range.lowest ||
        number > range.highest) {
        throw UsageError(std::string(option) + " must be a whole number from " +
                         std::to_string(range.lowest) + " to " + std::to_string(range.highest) +
                         ", not '" + value + "'");
    }
    return static_cast<std::int32_t>(number);
}

std::pair<std::string, std::string> SplitPair(std::string_view option, const std::string& value,
                                              char separator) {
    std::size_t at = value.find(separator);
    if (at == std::string::npos || at == 0 || at + 1 == value.size()) {
        throw UsageError(std::string(option) + " expects LEFT" + separator + "RIGHT, not '" +
                         value + "'");
    }
    return {value.substr(0, at), value.substr(at + 1)};
}

std::string ExistingPath(std::string_view what, const std::string& path, PathKind kind) {
    using Problem = PathError::Problem;
    auto refuse = [&](std::string_view reason, Problem problem) {
        throw PathError(std::string(what) + " '" + path + "' " + std::string(reason), problem);
    };
    std::error_code error;
    std::filesystem::path absolute = AbsolutePath(path, error);
    if (error) refuse("cannot be used", Problem::Unusable);
    auto status = std::filesystem::status(absolute, error);
    ThrowIfOutOfMemory(error);
    if ((error || !std::filesystem::exists(status)) && kind == PathKind::VorkSpectrumFile) {
        InputFinder finder;
        if (auto match = finder.CaseInsensitiveMatch(PathText(absolute.parent_path()),
                                                     PathText(absolute.filename()))) {
            absolute = FileSystemPath(*match);
            status = std::filesystem::status(absolute, error);
            ThrowIfOutOfMemory(error);
        }
    }
    if (error || !std::filesystem::exists(status)) refuse("does not exist", Problem::Missing);
    bool isFolder = std::filesystem::is_directory(status);
    if (kind == PathKind::Folder && !isFolder) refuse("is not a folder", Problem::NotFolder);
    if (kind != PathKind::Folder && isFolder) refuse("is a folder, not a file", Problem::Folder);
    return PathText(absolute);
}

OptionRule OutputOption(std::optional<std::string>& folder) {
    return {"--output", "-o", true, [&folder](const std::string& value) { folder = value; }};
}

OptionRule NoProtocolFileOption(bool& makeProtocolFile) {
    return {"--no-protocol-file", "", false,
            [&makeProtocolFile](const std::string&) { makeProtocolFile = false; }};
}

OptionRule HelpOption() {
    return {"--help", "-h", false, [](const std::string&) { throw HelpRequested(); }};
}

bool PrintsProtocol(ProtocolPrinting printing, bool outputOnTerminal) {
    return printing == ProtocolPrinting::Always ||
           (printing == ProtocolPrinting::UnlessTerminal && !outputOnTerminal);
}

OptionRule QuietOption(ProtocolPrinting& printing) {
    return {"--quiet", "-q", false,
            [&printing](const std::string&) { printing = ProtocolPrinting::Never; }};
}

OptionRule PrintProtocolOption(ProtocolPrinting& printing) {
    return {"--print-protocol", "-v", false,
            [&printing](const std::string&) { printing = ProtocolPrinting::Always; }};
}

OptionRule MultiplierOption(std::function<void(std::int32_t multiplier)> apply) {
    return {"--multiplier", "", true, [apply = std::move(apply)](const std::string& value) {
                apply(IntegerInRange("--multiplier", value, MultiplierRange));
            }};
}

void ResolveOutputFolder(std::optional<std::string>& folder) {
    if (!folder) return;
    std::error_code error;
    std::filesystem::path absolute = AbsolutePath(*folder, error);
    if (error) {
        throw PathError("output folder '" + *folder + "' cannot be used",
                        PathError::Problem::Unusable);
    }
    const auto status = std::filesystem::status(absolute, error);
    ThrowIfOutOfMemory(error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        throw PathError("output folder '" + *folder + "' is not a folder",
                        PathError::Problem::NotFolder);
    }
    folder = PathText(absolute);
}

bool MakeOutputFolder(const std::optional<std::string>& folder, std::ostream& err) {
    if (!folder) return true;
    std::error_code error;
    std::filesystem::path path = FileSystemPath(*folder);
    if (std::filesystem::is_directory(path, error)) return true;
    ThrowIfOutOfMemory(error);
    // "converted/" names the folder "converted".
    if (path.filename().empty()) path = path.parent_path();
    std::filesystem::create_directories(path, error);
    ThrowIfOutOfMemory(error);
    if (error || !std::filesystem::is_directory(path)) {
        err << "veldranox-cli: the output folder " << *folder << " cannot be created"
            << (error ? ": " + error.message() : std::string()) << '\n';
        return false;
    }
    err << "veldranox-cli: created the output folder " << *folder << '\n';
    return true;
}

}  // namespace vdx::cli
