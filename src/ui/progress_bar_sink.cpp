#include "ui/progress_bar_sink.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProgressBar>
#include <algorithm>
#include <limits>

namespace vdx {

namespace {

// Swallows user input while it is installed on the application.
class InputDropper final : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

void ProgressBarSink::Start(std::int64_t maximum) {
    maximum_ = std::clamp<std::int64_t>(maximum, 0, std::numeric_limits<int>::max());
    position_ = 0;
    bar_.setMaximum(static_cast<int>(maximum_));
    Show();
}

void ProgressBarSink::Step() {
    ++position_;
    if (position_ >= maximum_ || sinceShown_.elapsed() >= RepaintIntervalMs) Show();
}

void ProgressBarSink::Show() {
    // A bar never goes past its maximum (QProgressBar would ignore the value).
    bar_.setValue(static_cast<int>(std::min(position_, maximum_)));
    bar_.repaint();
    InputDropper dropper;
    QCoreApplication::instance()->installEventFilter(&dropper);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&dropper);
    sinceShown_.start();
}

}  // namespace vdx
