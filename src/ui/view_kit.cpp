// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/view_kit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "ui/named_control.h"
#include "ui/qt_text.h"

namespace vdx {

// Configures the caller's window and makes unfilled or ready-captioned widgets for it. The widget
// makers pass no parent to NamedControl, so a caller has to put the result into a layout or under
// a parent that will own it. CloseButton works together with the window set-up: its click closes
// the window, and the delete-on-close attribute then destroys it.
void SetUpViewWindow(QWidget& window, const char* name, const QString& title) {
    window.setWindowFlag(Qt::Window);
    window.setObjectName(QString::fromLatin1(name));
    window.setWindowTitle(title);
    // Code that keeps a pointer to the window must drop it or guard it, as closing destroys the
    // object.
    window.setAttribute(Qt::WA_DeleteOnClose);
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
