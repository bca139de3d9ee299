// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pole_figure_widget.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/pole_grid_painting.h"
#include "ui/qt_text.h"
#include "ui/view_painting.h"

namespace vdx {

namespace {

// Draws how far a sample's directions are covered: each point's shape tells the state of its file,
// its colour the total counts. LayoutFor derives the geometry from a canvas size, and painting and
// hit testing both use it, so they agree for the same size and font. The coverage is held by
// reference and must outlive the widget with its points unchanged. A click or a key first settles
// the current point, which the focus ring follows; PointActivated then reports it to the owner.
constexpr double Margin = 8;
constexpr int ListedAtOnePlace = 8;  // points listed in a tooltip where several coincide

// Strictly between none and all: 2 files of 3 make a partial point, while 0 of 3 or 3 of 3 do not.
bool Partial(const PoleFigurePoint& point) {
    return point.filesFound > 0 && point.filesFound < point.filesExpected;
}

// The shape of a point's state, filled with `fill`, at `at` with radius `r`.
void PaintPoint(QPainter& painter, QPointF at, double r, SpectrumFileState state,
                const QColor& fill, bool partial) {
    painter.setBrush(fill);
    // The default outline, kept by the round and the diamond shapes; the other states set their
    // own pen before they draw.
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    switch (state) {
        case SpectrumFileState::Present:
            painter.drawEllipse(at, r, r);
            break;
        case SpectrumFileState::Missing:
            // The cross consists of lines alone, so the fill colour does not show in it.
            painter.setPen(QPen(QColor(110, 110, 110), 1.5));
            painter.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
            painter.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
            break;
        case SpectrumFileState::WrongSize:
            painter.setPen(QPen(Qt::black, 2));
            painter.drawRect(QRectF(at - QPointF(r, r), QSizeF(2 * r, 2 * r)));
            break;
        case SpectrumFileState::HighCounts: {
            QPainterPath triangle;
            // Screen y grows downwards, so the negative offset is the tip at the top. With a
            // radius of 3 the tip lies 3.9 above the centre and the base runs 3.6 to either side.
            triangle.moveTo(at + QPointF(0, -1.3 * r));
            triangle.lineTo(at + QPointF(1.2 * r, r));
            triangle.lineTo(at + QPointF(-1.2 * r, r));
            triangle.closeSubpath();
            painter.setPen(QPen(QColor(220, 30, 30), 2));
            painter.drawPath(triangle);
            break;
        }
        case SpectrumFileState::Unreadable: {
            QPainterPath diamond;
            diamond.moveTo(at + QPointF(0, -1.3 * r));
            diamond.lineTo(at + QPointF(1.3 * r, 0));
            diamond.lineTo(at + QPointF(0, 1.3 * r));
            diamond.lineTo(at + QPointF(-1.3 * r, 0));
            diamond.closeSubpath();
            painter.drawPath(diamond);
            break;
        }
    }
    if (partial) {
        // Drawn over the shape, so the brush must be off or the ring would fill and hide it.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(220, 30, 30), 1.5, Qt::DotLine));
        painter.drawEllipse(at, r + 2.5, r + 2.5);
    }
}

}  // namespace

PoleFigureWidget::PoleFigureWidget(const PoleFigureCoverage& coverage, QWidget* parent)
    : QWidget(parent), coverage_(coverage), scale_(ScaleOf(ScaledTotals(coverage), false)) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Pole figure"));
    // Set when at least one point expects more than one file; only then does the legend explain
    // the dotted ring.
    sum_ = std::any_of(coverage.points.begin(), coverage.points.end(),
                       [](const PoleFigurePoint& point) { return point.filesExpected > 1; });
}

void PoleFigureWidget::SetLogarithmic(bool logarithmic) {
    // The totals are the same as before and only their spread over the colours changes, so points
    // stay where they are.
    scale_ = ScaleOf(ScaledTotals(coverage_), logarithmic);
    update();
}

// The legend below gets five and a half lines, the sides get room for the widest phi label, and
// the disc takes the rest. With a line height of 16 and a label room of 36, a canvas of 600 by 600
// leaves 512 by 448, so the radius is 224, the centre lies at y 252 and the legend starts at y
// 508.
PoleFigureWidget::Geometry PoleFigureWidget::LayoutFor(QSize size) const {
    const QFontMetricsF metrics(font());
    const double legendHeight = 5.5 * metrics.height() + 2 * Margin;
    const double labelRoom = metrics.horizontalAdvance(QStringLiteral("330\u00b0")) + 6;
    const double width = size.width() - 2 * (Margin + labelRoom);
    const double height = size.height() - legendHeight - 2 * (Margin + metrics.height());
    Geometry g;
    g.radius = std::max(20.0, std::min(width, height) / 2);
    g.centre = QPointF(size.width() / 2.0, Margin + metrics.height() + 4 + g.radius);
    // Points share one size, which follows the disc between its limits: a disc radius of 224 gives
    // about 3.1 pixels, below about 179 it stays at 2.5 and above about 357 at 5.
    g.pointRadius = std::clamp(g.radius * 0.014, 2.5, 5.0);
    g.legendTop = g.centre.y() + g.radius + metrics.height() + 2 * Margin;
    return g;
}

QPointF PoleFigureWidget::PositionIn(const Geometry& g, std::size_t index) const {
    // The place on the unit disc comes ready with the coverage. Paint draws its grid in equal-area
    // projection, so these places must be in that projection too.
    const DiscPoint& at = coverage_.points[index].at;
    return g.centre + QPointF(at.x * g.radius, -at.y * g.radius);  // y upwards
}

QPointF PoleFigureWidget::PointPosition(std::size_t index) const {
    return PositionIn(LayoutFor(size()), index);
}

std::vector<std::size_t> PoleFigureWidget::PointsAt(QPoint at) const {
    const Geometry g = LayoutFor(size());
    return PointsNear(
        QPointF(at), coverage_.points.size(), [&](std::size_t i) { return PositionIn(g, i); },
        [&](std::size_t) { return g.pointRadius + 2; });
}

void PoleFigureWidget::SetCurrentPoint(std::size_t index) {
    // An index past the end, or the current one again, changes nothing and sends no signal.
    if (index >= coverage_.points.size() || index == current_) return;
    current_ = index;
    update();
    emit CurrentPointChanged(index);
}

void PoleFigureWidget::Paint(QPainter& painter, QSize size) const {
    const Geometry g = LayoutFor(size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    PaintPoleGrid(
        painter, g.centre, g.radius, [](double chi) { return EqualAreaProjection(chi, 0).x; },
        palette().color(QPalette::WindowText));
    // Missing points first, so that the measured ones stay visible where they meet.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < coverage_.points.size(); ++i) {
            const PoleFigurePoint& point = coverage_.points[i];
            // The first pass takes the missing points alone, the second all others.
            if ((point.state == SpectrumFileState::Missing) != (pass == 0)) continue;
            PaintPoint(painter, PositionIn(g, i), g.pointRadius, point.state,
                       ScaleColour(PositionOnScale(scale_, point.totalCounts)), Partial(point));
        }
    }
    PaintLegend(painter, g, size);
    painter.restore();
}

void PoleFigureWidget::PaintLegend(QPainter& painter, const Geometry& g, QSize size) const {
    const QFontMetricsF metrics(painter.font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(
        QPointF(Margin, g.legendTop),
        QStringLiteral("Equal-area projection: chi 0\u00b0 at the centre, 90\u00b0 on the rim; "
                       "phi counter-clockwise from the right."));
    double x = Margin;
    const double y = g.legendTop + metrics.height();
    const double r = g.pointRadius;
    // Draws one entry and moves x past it, so the entries stand in a row without wrapping. With r
    // 3, a line height of 16 and a caption 50 wide, x grows by 6 + 8 + 50 + 32 = 96.
    auto item = [&](SpectrumFileState state, bool partial, const QString& caption) {
        PaintPoint(painter, QPointF(x + r + 2, y + metrics.height() / 2), r, state,
                   ScaleColour(0.5), partial);
        // PaintPoint leaves its own pen behind, so the text colour is set again for each caption.
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QPointF(x + 2 * r + 8, y + metrics.ascent()), caption);
        x += 2 * r + 8 + metrics.horizontalAdvance(caption) + 2 * metrics.height();
    };
    for (SpectrumFileState state : {SpectrumFileState::Missing, SpectrumFileState::WrongSize,
                                    SpectrumFileState::HighCounts, SpectrumFileState::Unreadable}) {
        item(state, false, QString::fromLatin1(StateCaption(state)));
    }
    if (sum_) item(SpectrumFileState::Present, true, QStringLiteral("not every sample"));
    const double barTop = y + metrics.height() + Margin;
    const double barWidth = std::min(size.width() - 2 * Margin, 60 * metrics.averageCharWidth());
    PaintColourBar(painter, QRectF(Margin, barTop, barWidth, metrics.height() * 0.9), scale_);
}

void PoleFigureWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter, size());
    // Kept out of Paint, so that the focus ring belongs to the screen alone. The check for points
    // matters because current_ is used as an index.
    if (hasFocus() && !coverage_.points.empty()) {
        const Geometry g = LayoutFor(size());
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        const double r = g.pointRadius + 4;
        painter.drawEllipse(PositionIn(g, current_), r, r);
    }
}

bool PoleFigureWidget::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const std::vector<std::size_t> points = PointsAt(help->pos());
    // Off the points the old tooltip goes, and the ignored event can pass to the parent widget.
    if (points.empty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The nearest point is described in full; the list below names the points that share the
    // place, the nearest among them.
    QStringList lines;
    for (const std::string& line : DescribePoint(coverage_.points[points.front()])) {
        lines << ToQString(line);
    }
    if (points.size() > 1) {
        // The empty string makes a blank line between the description and the list.
        lines << QString() << QStringLiteral("%1 spectra here:").arg(points.size());
        for (std::size_t i = 0; i < points.size() && i < ListedAtOnePlace; ++i) {
            lines << QStringLiteral("  ") + ToQString(coverage_.points[points[i]].label);
        }
        if (points.size() > ListedAtOnePlace) {
            // The subtraction is unsigned and needs the check above: 11 points list 8 and add "and
            // 3 more".
            lines << QStringLiteral("  and %1 more").arg(points.size() - ListedAtOnePlace);
        }
    }
    QToolTip::showText(help->globalPos(), lines.join(QLatin1Char('\n')), this);
    return true;
}

void PoleFigureWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const std::vector<std::size_t> points = PointsAt(event->position().toPoint());
    if (points.empty()) return;
    // The point becomes current before it is activated, so listeners to both signals hear of the
    // change first. Clicking the current point sends the activation alone.
    SetCurrentPoint(points.front());
    emit PointActivated(points.front(), event->modifiers() & Qt::ControlModifier);
}

void PoleFigureWidget::keyPressEvent(QKeyEvent* event) {
    const std::size_t count = coverage_.points.size();
    // The steps below take a remainder by count, which must not be zero.
    if (count == 0) return QWidget::keyPressEvent(event);
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            // Adding count before taking one off keeps the unsigned index from wrapping below
            // zero: from 0 of 12 it gives 11.
            SetCurrentPoint((current_ + count - 1) % count);
            return;
        case Qt::Key_Right:
        case Qt::Key_Down:
            SetCurrentPoint((current_ + 1) % count);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Does for the keyboard what a click does, with Ctrl passed on in the same way; the
            // point is already the current one.
            emit PointActivated(current_, event->modifiers() & Qt::ControlModifier);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace vdx
