// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QString>

// A one-letter edit for a detector letter: it takes at most one character, and only a letter.
// A letter is required, so an edit left empty returns to its last letter when it loses the
// focus, and Letter() never answers with nothing.

namespace vdx {

class LetterEdit final : public QLineEdit {
    Q_OBJECT

  public:
    explicit LetterEdit(QWidget* parent = nullptr);

    // Shows `letter` and remembers it as the last letter.
    void SetLetter(const QString& letter);
    // The letter shown, or the last letter when the edit is empty.
    QString Letter() const;

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QString lastLetter_;
};

}  // namespace vdx
