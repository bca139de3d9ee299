// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextEdit>

// A read-only note on the window's own background, without a frame, whose whole text is
// always visible. Its lines keep their breaks and wrap at the note's width; the note asks its
// layout for at least the width of its widest line and for the height its lines then take,
// so no line is cut off and no scroll bar is ever needed. It is set in print a point smaller
// than the window's, as befits an explanation beside the controls.

namespace vdx {

class NoteView final : public QTextEdit {
    Q_OBJECT

  public:
    explicit NoteView(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void UseFinePrint();
    int WidestLine() const;
};

}  // namespace vdx
