// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A static label that reports a click, for labels that act as well as name a control.

namespace vdx {

class ClickableLabel final : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace vdx
