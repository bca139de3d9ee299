// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/json_writer.h"

#include <charconv>
#include <cmath>

#include "core/numbers.h"

namespace vdx::cli {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not
// one (a stray continuation byte, a truncated, overlong or surrogate sequence).
std::size_t Utf8SequenceLength(std::string_view text) {
    // The bytes are compared as unsigned, since char may be signed and 0xC3 would then be
    // negative. The caller must pass at least one byte, as the lead is read before any size check.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // 0xC0 and 0xC1 could only begin overlong forms, so the two-byte leads start at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        // Surrogates would be encoded as ED A0 80 to ED BF BF, so the second byte stops at 0x9F
        // here.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size is tested first, so that byte(1) is not read past the end of a truncated sequence.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

// Each value and key passes through here before it is written. A value after a key takes neither
// comma nor line break, because the key has already taken them for the pair.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (!level.first) out_ += ',';
    level.first = false;
    if (level.onePerLine) out_ += "\n  ";
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    levels_.push_back({});
}

void JsonWriter::EndObject() {
    levels_.pop_back();
    out_ += '}';
}

void JsonWriter::BeginArray(Layout layout) {
    BeforeValue();
    out_ += '[';
    levels_.push_back({true, layout == Layout::OnePerLine});
}

void JsonWriter::EndArray() {
    // Read before the level is popped. An empty array closes as [] even with one element per line.
    const bool broken = levels_.back().onePerLine && !levels_.back().first;
    levels_.pop_back();
    if (broken) out_ += '\n';
    out_ += ']';
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendQuoted(key);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    AppendQuoted(text);
}

void JsonWriter::Integer(std::int64_t value) {
    BeforeValue();
    AppendInteger(out_, value);
}

void JsonWriter::Number(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        out_ += "null";
        return;
    }
    char digits[32];
    // The shortest form of a double needs at most 24 characters, so the conversion fits and its
    // error code is not consulted.
    out_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void JsonWriter::AppendQuoted(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out_ += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += static_cast<char>(c);
        } else if (c < 0x20) {
            out_ += "\\u00";
            out_ += Hex[c >> 4];
            out_ += Hex[c & 0xF];
        } else if (c >= 0x80) {
            // JSON text is UTF-8; a file name in another encoding cannot be written as it is.
            const std::size_t length = Utf8SequenceLength(text.substr(i));
            if (length == 0) {
                out_ += "\\ufffd";
                ++i;
                continue;
            }
            out_.append(text.substr(i, length));
            i += length;
            continue;
        } else {
            out_ += static_cast<char>(c);
        }
        ++i;
    }
    out_ += '"';
}

}  // namespace vdx::cli
