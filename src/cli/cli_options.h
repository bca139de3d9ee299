#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Option parsing shared by the subcommands of veldranox-cli. Every bad option is a UsageError
// whose message the tool prints before exiting with status 2, before anything is read or
// written.

namespace vdx::cli {

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct OptionRule {
    std::string_view name;   // "--output"
    std::string_view alias;  // "-o", or empty
    bool takesValue = false;
    std::function<void(const std::string& value)> apply;
};

// Applies the options in `args` ("--name value", "--name=value" or "-o value", in any order
// among the operands) and returns the operands in order. "--" ends the options.
std::vector<std::string> ParseOptions(std::span<const std::string> args,
                                      std::span<const OptionRule> rules);

// A whole number within [lowest, highest] given to `option`.
std::int32_t IntegerInRange(std::string_view option, const std::string& value, std::int32_t lowest,
                            std::int32_t highest);

// "LEFT<separator>RIGHT" with both sides non-empty.
std::pair<std::string, std::string> SplitPair(std::string_view option, const std::string& value,
                                              char separator);

// The path made absolute, as a file dialog returns it; refused when it does not exist or,
// with `wantFolder`, is not a folder (and without it, is one).
std::string ExistingPath(std::string_view what, const std::string& path, bool wantFolder);

}  // namespace vdx::cli
