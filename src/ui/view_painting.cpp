// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/view_painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

namespace vdx {

namespace {

// Stops of a perceptually even scale from dark blue to yellow (as the viridis map).
constexpr std::array<std::array<int, 3>, 9> Stops = {{
    {68, 1, 84},
    {71, 44, 122},
    {59, 81, 139},
    {44, 113, 142},
    {33, 144, 141},
    {39, 173, 129},
    {92, 200, 99},
    {170, 220, 50},
    {253, 231, 37},
}};

// All three channels are equal, which holds for no colour on the scale, so a file that could not
// be opened cannot pass for a low or high count.
const QColor MissingColour(205, 205, 205);

}  // namespace

// Positions outside 0 to 1 take the end colours. The rest are spread over the eight steps between
// the nine stops and mixed channel by channel: 0.3 becomes 2.4, so it lies 0.4 of the way from
// stop 2 to stop 3 and gives (53, 94, 140).
QColor ScaleColour(double position) {
    const double at = std::clamp(position, 0.0, 1.0) * (Stops.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(at));
    // At position 1 `low` is already the last stop, index 8; without the limit `high` would index
    // past the array.
    const std::size_t high = std::min(low + 1, Stops.size() - 1);
    const double t = at - static_cast<double>(low);
    auto mix = [&](int channel) {
        return static_cast<int>(
            std::lround(Stops[low][channel] * (1 - t) + Stops[high][channel] * t));
    };
    return QColor(mix(0), mix(1), mix(2));
}

// Only `opened` decides on grey. A file that opened but has another fault is still coloured by its
// total, and PaintStateMark tells the fault.
QColor CellColour(const SpectrumFileFigures& file, const CountScale& scale) {
    if (!file.opened) return MissingColour;
    return ScaleColour(PositionOnScale(scale, static_cast<double>(file.totalCounts)));
}

// The painter's pen, brush and antialiasing are saved and restored, so cells drawn afterwards are
// not affected. The cross and the dot are sized by the cell's shorter side and centred; the frame
// and the corner follow the cell's real shape.
void PaintStateMark(QPainter& painter, const QRectF& cell, SpectrumFileState state) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double side = std::min(cell.width(), cell.height());
    const QRectF square(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
    switch (state) {
        case SpectrumFileState::Present:
            break;
        case SpectrumFileState::Missing: {
            // The line grows with the cell but stays at least 1 wide: a side of 16 gives 2, a side
            // of 6 gives 1.
            painter.setPen(QPen(QColor(90, 90, 90), std::max(1.0, side / 8)));
            const QRectF inner = square.adjusted(side / 5, side / 5, -side / 5, -side / 5);
            painter.drawLine(inner.topLeft(), inner.bottomRight());
            painter.drawLine(inner.topRight(), inner.bottomLeft());
            break;
        }
        case SpectrumFileState::WrongSize: {
            const double width = std::max(1.5, side / 6);
            painter.setPen(QPen(Qt::black, width));
            painter.setBrush(Qt::NoBrush);
            // A pen paints half its width on each side of the outline, so the rectangle is drawn
            // in by that half to keep the frame off neighbouring cells. A side of 12 gives a width
            // of 2 and an inset of 1.
            painter.drawRect(cell.adjusted(width / 2, width / 2, -width / 2, -width / 2));
            break;
        }
        case SpectrumFileState::HighCounts: {
            QPainterPath corner;
            corner.moveTo(cell.topLeft());
            corner.lineTo(cell.left() + cell.width() * 0.75, cell.top());
            corner.lineTo(cell.left(), cell.top() + cell.height() * 0.75);
            corner.closeSubpath();
            painter.fillPath(corner, QColor(220, 30, 30));
            break;
        }
        case SpectrumFileState::Unreadable: {
            const double radius = side * 0.22;
            painter.setPen(QPen(Qt::black, std::max(1.0, side / 10)));
            painter.setBrush(Qt::white);
            painter.drawEllipse(cell.center(), radius, radius);
            break;
        }
    }
    painter.restore();
}

// Separators go in from the right, so the places still to come on the left do not shift: 9176810
// is split at 4, then at 1. The sign is added last; counted as a digit, it would give -123456 a
// separator right after the minus.
QString CountText(double value) {
    const auto whole = static_cast<long long>(std::llround(value));
    QString digits = QString::number(std::llabs(whole));
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QChar(0x2009));
    return whole < 0 ? QStringLiteral("-") + digits : digits;
}

void PaintColourBar(QPainter& painter, const QRectF& bar, const CountScale& scale,
                    const QString& caption, int decimals) {
    auto label = [&](double value) {
        return decimals < 0 ? CountText(value) : QString::number(value, 'f', decimals);
    };
    painter.save();
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    // Nine stops at eighths fall exactly on the stops of ScaleColour, so the gradient's own linear
    // blending between them matches the cells' colours.
    for (int i = 0; i <= 8; ++i) gradient.setColorAt(i / 8.0, ScaleColour(i / 8.0));
    painter.fillRect(bar, gradient);
    painter.setPen(QPen(painter.pen().color(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar);
    const QFontMetricsF metrics(painter.font());
    // Up to five ticks, each with its total in the one notation of the views (grouped whole
    // numbers), as many as have room for their labels.
    const double y = bar.bottom() + 4 + metrics.ascent();
    const double widest = metrics.horizontalAdvance(label(scale.highest)) + metrics.height();
    // Counts the intervals, so there is one label more than this. It is halved until the labels
    // fit: with `widest` 60 and a bar of 200, 4 needs 240 and drops to 2, which needs 120. It
    // never goes below 1, so both ends keep their labels.
    int ticks = ColourBarTicks;
    while (ticks > 1 && widest * ticks > bar.width()) ticks /= 2;
    for (int k = 0; k <= ticks; ++k) {
        const double t = static_cast<double>(k) / ticks;
        const double x = bar.left() + bar.width() * t;
        painter.drawLine(QPointF(x, bar.bottom()), QPointF(x, bar.bottom() + 3));
        // The ticks are evenly spaced along the bar and their values are worked back from the
        // place, so on a logarithmic scale the values are uneven, not the spacing.
        const QString text = label(ValueOnScale(scale, t));
        const double w = metrics.horizontalAdvance(text);
        // Each label is centred under its tick, but the end labels are pushed inwards so that they
        // reach at most 2 beyond the bar.
        painter.drawText(QPointF(std::clamp(x - w / 2, bar.left() - 2, bar.right() - w + 2), y),
                         text);
    }
    const QString what = (caption.isEmpty() ? QStringLiteral("total counts") : caption) +
                         (scale.logarithmic ? QStringLiteral(" (logarithmic)") : QString());
    painter.drawText(QPointF(bar.left(), y + metrics.height()), what);
    painter.restore();
}

}  // namespace vdx
