// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>

// An integer spin edit that takes whatever whole number is typed and settles it when the
// focus leaves: a number outside the range goes to the nearer end, and a text that is not a
// whole number at all (empty, a lone sign, "1-2") becomes the minimum and shows it. The value
// read after interpretText() is always the settled one.

namespace vdx {

class WholeNumberSpinEdit final : public QSpinBox {
    Q_OBJECT

  public:
    explicit WholeNumberSpinEdit(QWidget* parent = nullptr);

    // Settles the text now, as leaving the field would, and returns the value.
    int SettledValue();

  protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    int valueFromText(const QString& text) const override;
};

}  // namespace vdx
