// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/whole_number_spin_edit.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace vdx {

namespace {

// Blanks around it, an optional sign and decimal digits; a number too large for an int is
// held at the int's limits, which lie beyond any range the edit has.
std::optional<int> WholeNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < trimmed.size() &&
        (trimmed[at] == QLatin1Char('-') || trimmed[at] == QLatin1Char('+'))) {
        negative = trimmed[at] == QLatin1Char('-');
        ++at;
    }
    if (at == trimmed.size()) return std::nullopt;
    long long magnitude = 0;
    for (; at < trimmed.size(); ++at) {
        const QChar c = trimmed[at];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        magnitude = std::min<long long>(magnitude * 10 + (c.unicode() - '0'),
                                        std::numeric_limits<int>::max() + 1LL);
    }
    const long long value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

bool MayBecomeNumber(const QString& text) {
    for (QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && c != QLatin1Char('-') && c != QLatin1Char('+') && c != QLatin1Char(' ')) {
            return false;
        }
    }
    return true;
}

}  // namespace

WholeNumberSpinEdit::WholeNumberSpinEdit(QWidget* parent) : QSpinBox(parent) {
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

int WholeNumberSpinEdit::SettledValue() {
    interpretText();
    return value();
}

QValidator::State WholeNumberSpinEdit::validate(QString& input, int&) const {
    // Digits, signs and blanks may be typed in any order; only a whole number within the
    // range is taken at once, the rest is settled by fixup when the focus leaves.
    if (!MayBecomeNumber(input)) return QValidator::Invalid;
    const std::optional<int> number = WholeNumber(input);
    if (number && *number >= minimum() && *number <= maximum()) return QValidator::Acceptable;
    return QValidator::Intermediate;
}

void WholeNumberSpinEdit::fixup(QString& input) const {
    const std::optional<int> number = WholeNumber(input);
    input = textFromValue(number ? std::clamp(*number, minimum(), maximum()) : minimum());
}

int WholeNumberSpinEdit::valueFromText(const QString& text) const {
    const std::optional<int> number = WholeNumber(text);
    return number ? std::clamp(*number, minimum(), maximum()) : minimum();
}

}  // namespace vdx
