// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/view_kit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

#include "ui/client_size.h"
#include "ui/named_control.h"
#include "ui/qt_text.h"

namespace vdx {

bool DarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

namespace {

// The object property that ties a figure to the label describing its current cell.
constexpr const char* DescriptionProperty = "vdxCurrentCellDescription";

QLabel* DescriptionOf(const QObject& figure) {
    return qobject_cast<QLabel*>(qvariant_cast<QObject*>(figure.property(DescriptionProperty)));
}

// What a screen reader sees of a figure of cells: its name, and its current cell as its value.
class CurrentCellReader final : public QAccessibleWidget {
  public:
    explicit CurrentCellReader(QWidget* figure) : QAccessibleWidget(figure, QAccessible::Canvas) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            if (const QLabel* description = DescriptionOf(*object())) return description->text();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* CurrentCellReaderFor(const QString&, QObject* object) {
    if (object == nullptr || !object->isWidgetType() || DescriptionOf(*object) == nullptr) {
        return nullptr;
    }
    return new CurrentCellReader(static_cast<QWidget*>(object));
}

}  // namespace

void ReadDescriptionAsValue(QWidget& figure, QLabel& description, const QString& name) {
    static const bool installed = (QAccessible::installFactory(CurrentCellReaderFor), true);
    (void)installed;
    figure.setProperty(DescriptionProperty, QVariant::fromValue<QObject*>(&description));
    figure.setAccessibleName(name);
    // An interface made for the figure before (as a plain widget) gives way to the reader's.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&figure);
        made != nullptr && dynamic_cast<CurrentCellReader*>(made) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

void AnnounceValue(QWidget& figure) {
    const QLabel* description = DescriptionOf(figure);
    if (description == nullptr) return;
    QAccessibleValueChangeEvent event(&figure, description->text());
    QAccessible::updateAccessibility(&event);
}

void SetUpViewWindow(QWidget& window, const char* name, const QString& title) {
    window.setWindowFlag(Qt::Window);
    window.setObjectName(QString::fromLatin1(name));
    window.setWindowTitle(title);
    window.setAttribute(Qt::WA_DeleteOnClose);
    FitToScreenWhenShown(window);
    // Escape and Ctrl+W close a view, as they close a document's window elsewhere.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, &window);
        QObject::connect(shortcut, &QShortcut::activated, &window, &QWidget::close);
    }
}

void PlaceBeside(QWidget& window, const QWidget& anchor) {
    const QWidget& beside = *anchor.window();
    QScreen* screen = beside.screen();
    if (screen == nullptr) return;
    window.setScreen(screen);
    FitIntoRoom(window, RoomOnScreen(window));
    constexpr int Gap = 8;
    const QRect area = screen->availableGeometry();
    const QRect next = beside.frameGeometry();
    // The window's frame is not known before it is shown: the allowance of the screen fit.
    const QSize outer = window.size() + (area.size() - RoomOnScreen(window));
    const int roomRight = area.right() - next.right() - Gap;
    const int roomLeft = next.left() - area.left() - Gap;
    int x = 0;
    if (roomRight >= outer.width()) {
        x = next.right() + 1 + Gap;
    } else if (roomLeft >= outer.width()) {
        x = next.left() - Gap - outer.width();
    } else {
        // No room on either side: against the screen's edge on the roomier side, covering as
        // little of the window as may be.
        x = roomRight >= roomLeft ? area.right() + 1 - outer.width() : area.left();
    }
    const int y = std::clamp(next.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - outer.height()));
    window.move(std::max(x, area.left()), y);
}

QLabel* ViewHeading(const char* name, const QString& text) {
    auto* heading = NamedControl<QLabel>(name, nullptr, text);
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    heading->setWordWrap(true);
    // A widget's font cannot be edited in place, so a copy is changed and set back.
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}

QLabel* WrappedLabel(const char* name, const QString& text) {
    auto* label = NamedControl<QLabel>(name, nullptr, text);
    label->setWordWrap(true);
    return label;
}

QLabel* SelectableLabel(const char* name) {
    auto* label = NamedControl<QLabel>(name, nullptr);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QCheckBox* LogScaleBox(const char* name, const char* hint, const char* caption) {
    return NamedControl<QCheckBox>(name, hint, QString::fromLatin1(caption));
}

QPushButton* SaveImageButton(const char* name, const char* hint) {
    return NamedControl<QPushButton>(name, hint, QStringLiteral("Save &image..."));
}

QPushButton* CloseButton(const char* name, QWidget& window) {
    auto* button = NamedControl<QPushButton>(name, nullptr, QStringLiteral("Close"));
    QObject::connect(button, &QPushButton::clicked, &window, &QWidget::close);
    return button;
}

}  // namespace vdx
