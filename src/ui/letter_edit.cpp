// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/letter_edit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace vdx {

// textChanged stores each non-empty text in lastLetter_, so clearing the edit keeps it: after B is
// typed and deleted, Letter() still answers B.
LetterEdit::LetterEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(1);
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]")), this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) lastLetter_ = text;
    });
}

void LetterEdit::SetLetter(const QString& letter) {
    lastLetter_ = letter;
    setText(letter);
}

QString LetterEdit::Letter() const {
    return text().isEmpty() ? lastLetter_ : text();
}

void LetterEdit::focusOutEvent(QFocusEvent* event) {
    // Restored before the base class handles the focus loss, where it may emit editingFinished.
    if (text().isEmpty()) setText(lastLetter_);
    QLineEdit::focusOutEvent(event);
}

}  // namespace vdx
