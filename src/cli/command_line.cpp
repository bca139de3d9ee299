// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <getopt.h>

#include <mutex>
#include <set>

#include "cli/cli_options.h"

namespace vdx::cli {

namespace {

// getopt_long keeps its state in globals: one parse at a time.
std::mutex ParsingMutex;

// getopt_long returns a short option as its character, so the codes of long options start above
// the range of a char. Row 3 answers to 259, and subtracting this constant gives the row back.
constexpr int FirstLongValue = 256;

bool TakesValue(const ParameterInfo& info) {
    return info.kind != ValueKind::Flag;
}

// Why getopt_long refused the long option `arg` ("--mon=x"), which names no row or several.
std::string UnknownLongOption(const std::string& arg, std::span<const OptionSet::Bound> rows) {
    // Expects the two leading hyphens, as substr throws on a shorter string. For "--mon=x" the
    // equals sign is at 5, so 3 characters are taken, "mon"; without one the huge count is cut at
    // the end of the string.
    const std::string typed = arg.substr(2, arg.find('=') - 2);
    std::vector<std::string> matches;
    for (const OptionSet::Bound& row : rows) {
        if (row.info->name.starts_with(typed)) matches.push_back(OptionName(*row.info));
    }
    // getopt_long accepts a prefix that fits a single row, so fewer than two matches means that
    // the name fits none.
    if (matches.size() < 2) return "unknown option --" + typed;
    std::string list;
    for (const std::string& match : matches) list += (list.empty() ? "" : ", ") + match;
    return "option --" + typed + " is ambiguous (" + list + ")";
}

std::string ShortName(char c) {
    return std::string("-") + c;
}

// The rows given together that the table does not allow together.
void CheckCombinations(std::span<const OptionSet::Bound> rows,
                       const std::set<std::string_view>& given) {
    // Rows in table order, so that the message lists them as the help does.
    auto related = [&](std::string_view name, bool needs) {
        std::vector<std::string> names;
        for (const OptionSet::Bound& row : rows) {
            // Rows are listed whether they were given or not: the message names every option that
            // shares the need or the exclusion.
            if ((needs ? row.info->needs : row.info->excludes) == name) {
                names.push_back(OptionName(*row.info));
            }
        }
        std::string list;
        // Three names read "--a, --b and --c", two read "--a and --b".
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
            list += names[i];
        }
        return list;
    };
    std::vector<const ParameterInfo*> infos;
    for (const OptionSet::Bound& row : rows) infos.push_back(row.info);
    const std::optional<CombinationFault> fault = FindCombinationFault(infos, given);
    if (!fault) return;
    if (fault->needs) {
        std::string wanted = OptionName(*fault->other);
        if (!fault->other->valueName.empty()) wanted += " " + std::string(fault->other->valueName);
        throw UsageError(related(fault->given->needs, true) + " need " + wanted);
    }
    throw UsageError(related(fault->given->excludes, false) + " have no effect with --" +
                     std::string(fault->given->excludes));
}

}  // namespace

// Values are applied while the words are scanned, so a UsageError can leave the bound records
// partly set; a caller should drop them then. The rules between options are checked last, over
// everything given.
std::vector<std::string> ParseCommandLine(std::span<const std::string> args,
                                          const OptionSet& options) {
    const std::span<const OptionSet::Bound> rows = options.rows();
    std::vector<std::string> names;  // the long names, kept alive for getopt_long
    // longOptions points into these strings. Growing the vector would move them, and the
    // characters of a short name move with its string, so the room is reserved before the first
    // pointer is taken.
    names.reserve(rows.size());
    std::vector<option> longOptions;
    // ":" first: a missing value is told apart from an unknown option.
    std::string shortOptions = ":";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ParameterInfo& info = *rows[i].info;
        names.emplace_back(info.name);
        // The null flag pointer makes getopt_long return the code in the last field instead of
        // storing it somewhere.
        longOptions.push_back({names.back().c_str(),
                               TakesValue(info) ? required_argument : no_argument, nullptr,
                               FirstLongValue + static_cast<int>(i)});
        if (info.shortName != 0) {
            shortOptions += info.shortName;
            // A colon after the letter marks a value: an option o with a value followed by a flag
            // q gives ":o:q".
            if (TakesValue(info)) shortOptions += ':';
        }
    }
    // The all-zero entry ends the table, whose length getopt_long is not told.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // getopt_long starts at argv[1], so a program name has to fill the first place.
    std::vector<std::string> words{"veldranox-cli"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // getopt_long may reorder these pointers but leaves the strings in place; `words` must not
    // grow from here on.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    // Turns a code from getopt_long, or the optopt it leaves, into an index in `rows`: 256 and
    // above by subtraction, a letter by searching the short names.
    auto rowOf = [&](int value) -> std::optional<std::size_t> {
        if (value >= FirstLongValue) return static_cast<std::size_t>(value - FirstLongValue);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].info->shortName == value) return i;
        }
        return std::nullopt;
    };

    // Holds long names however the option was typed, so "-o" and "--out" count as the same row and
    // a repeated option is there once.
    std::set<std::string_view> given;
    std::vector<std::string> operands;
    {
        // Held until the operands are copied, since optind is one of the globals, and released by
        // a throw as well. The apply functions run under it, so none of them may parse a command
        // line itself.
        const std::lock_guard lock(ParsingMutex);
        // Keeps getopt_long from printing its own messages; each refusal is reported as a
        // UsageError instead.
        opterr = 0;
        optind = 0;  // a fresh parse
        int value;
        while ((value = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(),
                                    nullptr)) != -1) {
            // After a long option optind has moved past its word, so the word before it is the one
            // to quote in a message.
            const std::string arg = optind - 1 < argc && argv[optind - 1] != nullptr
                                        ? std::string(argv[optind - 1])
                                        : std::string();
            if (value == '?') {
                // A row's code in optopt means that the long option was recognised but came with a
                // value it does not take.
                if (optopt >= FirstLongValue) {
                    throw UsageError(
                        OptionName(*rows[static_cast<std::size_t>(optopt - FirstLongValue)].info) +
                        " takes no value");
                }
                // A letter in optopt is an unknown short option. Zero means that the long name
                // matched no row or several, which UnknownLongOption sorts out.
                if (optopt != 0)
                    throw UsageError("unknown option " + ShortName(static_cast<char>(optopt)));
                throw UsageError(UnknownLongOption(arg, rows));
            }
            if (value == ':') {
                const auto row = rowOf(optopt);
                // The BSD getopt_long of MinGW answers ':' also for a value given to a long
                // option that takes none ("--single=yes"), where glibc answers '?'.
                if (row && optopt >= FirstLongValue && rows[*row].info->valueName.empty())
                    throw UsageError(OptionName(*rows[*row].info) + " takes no value");
                // Names the option in the form used, short or long, with an abbreviation
                // completed: "--out" without its value is reported as "--output".
                const std::string name = !row ? arg
                                         : optopt < FirstLongValue
                                             ? ShortName(static_cast<char>(optopt))
                                             : OptionName(*rows[*row].info);
                throw UsageError(name + " needs a value");
            }
            const auto row = rowOf(value);
            if (!row) throw UsageError("unknown option " + arg);
            const ParameterInfo& info = *rows[*row].info;
            given.insert(info.name);
            // Only a refused value is turned into a UsageError. HelpRequested passes through and
            // ends the parse at once, so a bad option after --help is not reported, while one
            // before it is.
            try {
                rows[*row].apply(OptionName(info),
                                 optarg != nullptr ? std::string(optarg) : std::string());
            } catch (const ParameterError& error) {
                throw UsageError(error.what());
            }
        }
        // The operands have been moved behind the options in their own order, so they run from
        // optind to the end, those after "--" included.
        for (int i = optind; i < argc; ++i)
            operands.emplace_back(argv[static_cast<std::size_t>(i)]);
    }
    // Has to wait for the end of the scan, as a needed option may follow the one that needs it.
    CheckCombinations(rows, given);
    return operands;
}

std::string OptionHelp(std::span<const ParameterInfo* const> rows) {
    constexpr std::size_t Column = 26;
    std::string help;
    for (const ParameterInfo* info : rows) {
        std::string line = "  ";
        if (info->shortName != 0) line += ShortName(info->shortName) + ", ";
        line += OptionName(*info);
        if (!info->valueName.empty()) line += " " + std::string(info->valueName);
        // "  -o, --output DIR" has 18 characters and gets 8 spaces, so its text starts at column
        // 26. A tag longer than 24 gets two spaces, and its text starts further right.
        line += std::string(line.size() + 2 <= Column ? Column - line.size() : 2, ' ');
        std::string_view text = info->help;
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find('\n', start);
            // On the last line `end` is npos and the count runs past the text, which substr cuts
            // off. An empty help still gives its tag line.
            line += text.substr(start, end - start);
            help += line + '\n';
            if (end == std::string_view::npos) break;
            start = end + 1;
            line = std::string(Column, ' ');
        }
    }
    return help;
}

}  // namespace vdx::cli
