// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/client_size.h"

#include <QEvent>
#include <QFont>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

namespace vdx {

namespace {

// Shrinks a window's font until its layout fits a given size, then makes that size fixed or the
// minimum. The fitting and LayoutFits share one measure of the room needed, so they judge by the
// same rule.
constexpr double SmallestPointSize = 6.0;

// Before a window is first shown its frame is not known: room for a title bar and borders.
constexpr QSize FrameAllowance{16, 40};

// Fits its window into the screen when the window is first shown, before it appears, and
// then goes.
class ScreenFitter final : public QObject {
  public:
    explicit ScreenFitter(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto& window = static_cast<QWidget&>(*watched);
            window.removeEventFilter(this);
            FitIntoRoom(window, RoomOnScreen(window));
            deleteLater();
        }
        return false;
    }
};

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

void FitToScreenWhenShown(QWidget& window) {
    new ScreenFitter(window);
}

QSize RoomOnScreen(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return (screen->availableGeometry().size() - FrameAllowance).expandedTo(QSize(1, 1));
}

void FitIntoRoom(QWidget& window, QSize room) {
    const QSize size = window.size();
    if (size.width() <= room.width() && size.height() <= room.height()) return;
    const QSize target = size.boundedTo(room);
    auto* main = qobject_cast<QMainWindow*>(&window);
    QWidget& client =
        main != nullptr && main->centralWidget() != nullptr ? *main->centralWidget() : window;
    client.setMinimumSize((client.minimumSize() - (size - target)).expandedTo(QSize(0, 0)));
    if (QLayout* layout = window.layout()) layout->activate();
    window.resize(target);
}

}  // namespace vdx
