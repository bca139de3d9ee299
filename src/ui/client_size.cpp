#include "ui/client_size.h"

#include <QFont>
#include <QLayout>
#include <QWidget>

namespace vdx {

namespace {

constexpr double SmallestPointSize = 6.0;

QSize MinimumOf(const QWidget& contents) {
    QLayout* layout = contents.layout();
    if (layout == nullptr) return contents.minimumSizeHint();
    layout->invalidate();
    layout->activate();
    return layout->totalMinimumSize();
}

}  // namespace

bool LayoutFits(const QWidget& contents) {
    QSize needed = MinimumOf(contents);
    return needed.width() <= contents.width() && needed.height() <= contents.height();
}

double FixClientSize(QWidget& contents, QSize size) {
    QFont font = contents.font();
    double points = font.pointSizeF();
    auto fits = [&] {
        QSize needed = MinimumOf(contents);
        return needed.width() <= size.width() && needed.height() <= size.height();
    };
    while (points > SmallestPointSize && !fits()) {
        points -= 0.5;
        font.setPointSizeF(points);
        contents.setFont(font);
    }
    contents.setFixedSize(size);
    return points;
}

}  // namespace vdx
