// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/client_size.h"

#include <QFont>
#include <QLayout>
#include <QWidget>

namespace vdx {

namespace {

// Shrinks a window's font until its layout fits a given size, then makes that size fixed or the
// minimum. The fitting and LayoutFits share one measure of the room needed, so they judge by the
// same rule.
constexpr double SmallestPointSize = 6.0;

QSize MinimumOf(const QWidget& contents) {
    QLayout* layout = contents.layout();
    if (layout == nullptr) return contents.minimumSizeHint();
    // Sizes cached before a font change would be stale, so the layout is made to measure again.
    layout->invalidate();
    layout->activate();
    return layout->totalMinimumSize();
}

// Shrinks the font of `contents` half a point at a time until its layout fits into `size`.
double FitFontInto(QWidget& contents, QSize size) {
    QFont font = contents.font();
    double points = font.pointSizeF();
    auto fits = [&] {
        QSize needed = MinimumOf(contents);
        return needed.width() <= size.width() && needed.height() <= size.height();
    };
    // The limit is tested before each step: 6.5 can still go to 6.0, and 6.3 to 5.8, but then the
    // loop ends even if the layout does not fit. A font set in pixels reports -1 and is left
    // unchanged.
    while (points > SmallestPointSize && !fits()) {
        points -= 0.5;
        font.setPointSizeF(points);
        contents.setFont(font);
    }
    return points;
}

}  // namespace

bool LayoutFits(const QWidget& contents) {
    QSize needed = MinimumOf(contents);
    return needed.width() <= contents.width() && needed.height() <= contents.height();
}

double FixClientSize(QWidget& contents, QSize size) {
    const double points = FitFontInto(contents, size);
    contents.setFixedSize(size);
    return points;
}

double MinimumClientSize(QWidget& contents, QSize size) {
    const double points = FitFontInto(contents, size);
    contents.setMinimumSize(size);
    contents.resize(size);
    return points;
}

}  // namespace vdx
