// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A small writer of JSON text, for `veldranox-cli inspect --json`. It writes what it is told
// in order and puts the commas and quotes; nesting is the caller's to keep right.

namespace vdx::cli {

class JsonWriter {
  public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    // An array whose elements each begin a line of their own, so that long lists stay
    // readable and line-oriented tools can take them apart.
    enum class Layout { Inline, OnePerLine };

    void BeginObject();
    void EndObject();
    void BeginArray(Layout layout = Layout::Inline);
    void EndArray();
    // The key of the next member of the object being written.
    void Key(std::string_view key);
    void String(std::string_view text);
    void Integer(std::int64_t value);
    // The shortest text that reads back as the same double; null for a value JSON has not.
    void Number(double value);

    // "key": value, as one call.
    void Member(std::string_view key, std::string_view text) {
        Key(key);
        String(text);
    }
    void Member(std::string_view key, std::int64_t value) {
        Key(key);
        Integer(value);
    }

  private:
    void BeforeValue();
    void AppendQuoted(std::string_view text);

    struct Level {
        bool first = true;
        bool onePerLine = false;
    };
    std::string& out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

}  // namespace vdx::cli
