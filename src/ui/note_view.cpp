// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/note_view.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <memory>

namespace vdx {

namespace {

// Works out the size a note asks of its layout from its text and print. The constructor and each
// font change set the document's default font; the width is measured with that font, and the
// height comes from laying the text out at a given width. Both size hints are the same, so the
// layout is asked not to go below the full text.
constexpr double FinePrintStep = 1.0;      // points below the window's font
constexpr double SmallestFinePrint = 6.0;  // points
constexpr int LayoutSlack = 2;             // pixels kept free for rounding in the text layout

}  // namespace

NoteView::NoteView(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    viewport()->setAutoFillBackground(false);  // the window's background shows through
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    UseFinePrint();
}

void NoteView::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);  // gives the text the widget's font again
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        UseFinePrint();
        // The hints depend on the print, so the layout must ask for them again.
        updateGeometry();
    }
}

void NoteView::UseFinePrint() {
    QFont fine = font();
    // A 10 point window font gives 9 points; one of 6.5 gives 6, not 5.5.
    fine.setPointSizeF(std::max(SmallestFinePrint, fine.pointSizeF() - FinePrintStep));
    document()->setDefaultFont(fine);
}

int NoteView::WidestLine() const {
    const QFontMetricsF metrics(document()->defaultFont());
    double widest = 0.0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // Blanks at a line's end never make it wrap.
        widest = std::max(widest, metrics.horizontalAdvance(block.text().trimmed()));
    }
    const double margins = 2.0 * document()->documentMargin() + 2.0 * frameWidth();
    return static_cast<int>(std::ceil(widest + margins)) + LayoutSlack;
}

int NoteView::heightForWidth(int width) const {
    // Laid out on a copy, because setting the width on the document itself would disturb the text
    // on screen.
    std::unique_ptr<QTextDocument> laidOut(document()->clone());
    // At least 1, since a negative text width would turn wrapping off.
    laidOut->setTextWidth(std::max(1, width - 2 * frameWidth()));
    return static_cast<int>(std::ceil(laidOut->size().height())) + 2 * frameWidth();
}

QSize NoteView::minimumSizeHint() const {
    const int width = WidestLine();
    return {width, heightForWidth(width)};
}

QSize NoteView::sizeHint() const {
    return minimumSizeHint();
}

}  // namespace vdx
