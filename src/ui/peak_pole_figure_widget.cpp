// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/peak_pole_figure_widget.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/numbers.h"
#include "ui/pole_grid_painting.h"
#include "ui/qt_text.h"
#include "ui/view_painting.h"
#include "vork/peak_pole_figure_text.h"
#include "vork/pole_coverage.h"

namespace vdx {

namespace {

// Draws the intensities of one peak window as coloured discs on a pole figure and lets the mouse
// and keyboard step among them. LayoutFor works out the geometry afresh from a canvas size, and
// painting, hit testing and the position queries all start from it, so they agree as long as the
// size and the widget's font are the same. The densities and their colour scale are worked out
// once, in the constructor, from a figure held by reference: the figure must outlive the widget
// and keep its points. The current point links the keys, the mouse, the focus ring and the signal
// to the window.
constexpr double Margin = 8;
constexpr double Degree = std::numbers::pi / 180.0;
// The spectra of a VORK sample lie 5 degrees apart in chi (detectors) and in phi (positions).
constexpr double PointSpacing = 5.0;

QString Fixed(double value, int decimals) {
    std::string text;
    AppendFixed(text, value, decimals);
    return ToQString(text);
}

}  // namespace

// The index is looked up with at() rather than brackets, so it must name one of the figure's
// windows.
QString PeakFigureTitle(const PeakPoleFigure& figure, std::size_t window) {
    return QStringLiteral("Sample ") + ToQString(figure.sample) + QStringLiteral(", ") +
           ToQString(WindowCaption(figure.windows.at(window)));
}

// The initialisers run in the order the members are declared: scale_ is made from densities_, so
// densities_ must stay declared before it.
PeakPoleFigureWidget::PeakPoleFigureWidget(const PeakPoleFigure& figure, std::size_t window,
                                           QWidget* parent)
    : QWidget(parent),
      figure_(figure),
      window_(window),
      densities_(InMultiplesOfMean(figure, window)),
      scale_(DensityScaleOf(densities_)) {
    // Focus by Tab as well as by click; without it the arrow keys would never arrive and the focus
    // ring would not show.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Intensity pole figure"));
}

// Only the mapping onto the disc changes, not the densities or the scale. Hit testing reads
// projection_ directly and so follows at once, while the picture follows with the repaint.
void PeakPoleFigureWidget::SetProjection(PoleProjection projection) {
    projection_ = projection;
    update();
}

// At phi 0 a point lies on the x axis, so its x alone is the distance from the centre, as a
// fraction of the rim's radius.
double PeakPoleFigureWidget::ProjectedRadius(double chi) const {
    const DiscPoint at = projection_ == PoleProjection::EqualArea ? EqualAreaProjection(chi, 0)
                                                                  : StereographicProjection(chi, 0);
    return at.x;
}

// Sets aside four text lines above for the title and corrections, seven below for the legend, and
// room for the widest phi label on both sides; the disc takes what is left. With a line height of
// 16 and a label room of 36, a canvas of 640 by 760 leaves 552 by 512, so the radius is 256, the
// centre lies at y 356 and the legend starts at y 644.
PeakPoleFigureWidget::Geometry PeakPoleFigureWidget::LayoutFor(QSize size) const {
    const QFontMetricsF metrics(font());
    const double titleHeight = 4 * metrics.height() + Margin;
    const double legendHeight = 7 * metrics.height() + 2 * Margin;
    const double labelRoom = metrics.horizontalAdvance(QStringLiteral("330\u00b0")) + 6;
    const double width = size.width() - 2 * (Margin + labelRoom);
    const double height =
        size.height() - titleHeight - legendHeight - 2 * (Margin + metrics.height());
    Geometry g;
    g.titleBottom = Margin + titleHeight;
    // On a tiny canvas the space left can be negative; the floor of 20 keeps the disc drawable,
    // even if it then runs past its share.
    g.radius = std::max(20.0, std::min(width, height) / 2);
    g.centre = QPointF(size.width() / 2.0, g.titleBottom + metrics.height() + 4 + g.radius);
    g.legendTop = g.centre.y() + g.radius + metrics.height() + 2 * Margin;
    return g;
}

QPointF PeakPoleFigureWidget::PositionIn(const Geometry& g, std::size_t index) const {
    const PeakPolePoint& point = figure_.points[index];
    const DiscPoint at = projection_ == PoleProjection::EqualArea
                             ? EqualAreaProjection(point.chi, point.phi)
                             : StereographicProjection(point.chi, point.phi);
    return g.centre + QPointF(at.x * g.radius, -at.y * g.radius);  // y upwards
}

// Half the distance to the nearest neighbours, along the ring (5 degrees of phi) and across
// the rings (5 degrees of chi), so that points touch at most and small rings stay apart.
double PeakPoleFigureWidget::RadiusIn(const Geometry& g, std::size_t index) const {
    const double chi = figure_.points[index].chi;
    // The arc between neighbours on a ring: the ring's radius times the step in radians. It
    // shrinks to nothing at the centre, where the lower limit below takes over.
    const double along = ProjectedRadius(chi) * PointSpacing * Degree;
    // The distance between rings, measured half a step to either side. The limits keep chi within
    // the hemisphere, so at the centre and on the rim only one side of 2.5 degrees counts.
    const double across = std::fabs(ProjectedRadius(std::min(chi + PointSpacing / 2, 90.0)) -
                                    ProjectedRadius(std::max(chi - PointSpacing / 2, 0.0)));
    // The factor is a little under a half, to leave a gap between neighbours. In equal-area
    // projection at chi 45 with a disc radius of 256, along is 0.047 and across 0.057, which gives
    // 0.48 * 256 * 0.047, about 5.8 pixels. The limits of 1.2 and 7 keep points visible on small
    // discs and modest on large ones.
    return std::clamp(0.48 * g.radius * std::min(along, across), 1.2, 7.0);
}

QPointF PeakPoleFigureWidget::PointPosition(std::size_t index) const {
    return PositionIn(LayoutFor(size()), index);
}

double PeakPoleFigureWidget::PointRadius(std::size_t index) const {
    return RadiusIn(LayoutFor(size()), index);
}

std::vector<std::size_t> PeakPoleFigureWidget::PointsAt(QPoint at) const {
    const Geometry g = LayoutFor(size());
    // The reach is a little larger than the disc drawn, so that small points can still be hit: a
    // radius of 1.2 reaches 3.5 pixels, one of 5.8 reaches 6.8.
    return PointsNear(
        QPointF(at), figure_.points.size(), [&](std::size_t i) { return PositionIn(g, i); },
        [&](std::size_t i) { return std::max(RadiusIn(g, i), 2.5) + 1; });
}

QStringList PeakPoleFigureWidget::Describe(std::size_t index) const {
    const PeakPolePoint& point = figure_.points.at(index);
    QStringList lines{
        ToQString(point.file),
        QStringLiteral("chi %1, phi %2").arg(Fixed(point.chi, 2), Fixed(point.phi, 2))};
    // A point without a value ends here with the reason for it, before its list of values is
    // indexed.
    if (!point.HasValue()) {
        lines << QStringLiteral("no value: ") + ToQString(point.problem);
        return lines;
    }
    const PeakValue& value = point.values[window_];
    lines << QStringLiteral("intensity %1 \u00b1 %2")
                 .arg(ToQString(IntensityText(value.intensity)),
                      ToQString(IntensityText(value.uncertainty)))
          << QStringLiteral("%1 \u00d7 mean").arg(Fixed(densities_[index], 3));
    return lines;
}

void PeakPoleFigureWidget::SetCurrentPoint(std::size_t index) {
    // An index past the end is ignored, which also covers a figure without points. Choosing the
    // current point again sends no signal, so listeners hear of changes alone.
    if (index >= figure_.points.size() || index == current_) return;
    current_ = index;
    update();
    emit CurrentPointChanged(index);
}

void PeakPoleFigureWidget::PaintGrid(QPainter& painter, const Geometry& g) const {
    const QFontMetricsF metrics(painter.font());
    const QColor text = palette().color(QPalette::WindowText);
    PaintPoleGrid(
        painter, g.centre, g.radius, [this](double chi) { return ProjectedRadius(chi); }, text);
    // The sense in which phi grows: an arrow along the rim from phi 5 to 25 degrees.
    const double r = g.radius + 2.5 * metrics.height();
    QPainterPath arc;
    // Screen y grows downwards, hence the negative sine. The path starts exactly where the arc
    // does, as arcTo would otherwise draw a line to the arc's start.
    arc.moveTo(g.centre + QPointF(std::cos(5 * Degree), -std::sin(5 * Degree)) * r);
    // Qt counts these angles in degrees, counter-clockwise from the right, just as phi is drawn:
    // from 5, a sweep of 20 ends at 25, where the arrow's tip is.
    arc.arcTo(QRectF(g.centre - QPointF(r, r), QSizeF(2 * r, 2 * r)), 5, 20);
    painter.setPen(QPen(text, 1.5));
    painter.drawPath(arc);
    const QPointF tip = g.centre + QPointF(std::cos(25 * Degree), -std::sin(25 * Degree)) * r;
    const QPointF back(std::sin(25 * Degree), std::cos(25 * Degree));  // along the arc, back
    const QPointF side(std::cos(25 * Degree), -std::sin(25 * Degree));
    // Each barb runs 7 pixels back along the arc and 3.5 to one side of it, outwards here and
    // inwards in the next line.
    painter.drawLine(tip, tip + 7 * back + 3.5 * side);
    painter.drawLine(tip, tip + 7 * back - 3.5 * side);
}

// Serves both the screen and saved pictures, so it takes its size from the caller and not from the
// widget. The painter must come with the widget's font: LayoutFor measures with that one, while
// the text here is measured with the painter's.
void PeakPoleFigureWidget::Paint(QPainter& painter, QSize size) const {
    const Geometry g = LayoutFor(size);
    const QFontMetricsF metrics(painter.font());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor text = palette().color(QPalette::WindowText);
    painter.setPen(text);
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRectF(Margin, Margin, size.width() - 2 * Margin, metrics.height()),
                     Qt::AlignLeft | Qt::TextSingleLine, PeakFigureTitle(figure_, window_));
    // Back to the plain font before the grid and the legend, which take their metrics from the
    // painter.
    painter.setFont(font());
    painter.drawText(
        QRectF(Margin, Margin + metrics.height(), size.width() - 2 * Margin, 3 * metrics.height()),
        Qt::AlignLeft | Qt::TextWordWrap, ToQString(JoinedCorrections()));
    PaintGrid(painter, g);
    // Points without a value first, so that the measured ones stay visible where they meet.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < figure_.points.size(); ++i) {
            const bool valued = figure_.points[i].HasValue();
            // The first pass takes the points without a value, the second those with one.
            if (valued != (pass == 1)) continue;
            const QPointF at = PositionIn(g, i);
            const double r = RadiusIn(g, i);
            if (!valued) {
                painter.setPen(QPen(QColor(120, 120, 120), 1.2));
                painter.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
                painter.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
                continue;
            }
            // Tiny discs go without an outline, which would cover much of their colour.
            painter.setPen(r > 2.5 ? QPen(QColor(40, 40, 40, 160), 0.6) : Qt::NoPen);
            // A density of 1.5 on a scale up to 3 takes the colour at 0.5. Densities below zero or
            // above the top take the colour at that end.
            painter.setBrush(ScaleColour(std::clamp(densities_[i] / scale_.top, 0.0, 1.0)));
            painter.drawEllipse(at, r, r);
        }
    }
    PaintLegend(painter, g, size);
    painter.restore();
}

std::string PeakPoleFigureWidget::JoinedCorrections() const {
    std::string joined;
    for (const std::string& line : figure_.corrections) {
        joined += joined.empty() ? "" : "; ";
        joined += line;
    }
    return joined;
}

void PeakPoleFigureWidget::PaintLegend(QPainter& painter, const Geometry& g, QSize size) const {
    const QFontMetricsF metrics(painter.font());
    const QColor text = palette().color(QPalette::WindowText);
    painter.setPen(text);
    const QString projection = projection_ == PoleProjection::EqualArea
                                   ? QStringLiteral("Equal-area projection")
                                   : QStringLiteral("Stereographic projection");
    // legendTop is the baseline of the first line, so the rectangle starts one ascent above it.
    const QRectF legend(Margin, g.legendTop - metrics.ascent(), size.width() - 2 * Margin,
                        3 * metrics.height());
    painter.drawText(legend, Qt::AlignLeft | Qt::TextWordWrap,
                     projection +
                         QStringLiteral(" of the upper hemisphere: chi 0\u00b0 at the "
                                        "centre, 90\u00b0 on the rim; phi counter-"
                                        "clockwise from the right. Time of flight: ") +
                         ToQString(figure_.timeOfFlight) + QStringLiteral("."));
    // The colour bar, ticked in multiples of the mean intensity.
    const double barTop = g.legendTop + 2.6 * metrics.height();
    const double barWidth = std::min(size.width() - 2 * Margin, 48 * metrics.averageCharWidth());
    const QRectF bar(Margin, barTop, barWidth, metrics.height() * 0.9);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    // Nine stops, an eighth apart, follow the colour scale; Qt blends between them.
    for (int i = 0; i <= 8; ++i) gradient.setColorAt(i / 8.0, ScaleColour(i / 8.0));
    painter.fillRect(bar, gradient);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar);
    // Needs a top and a step above zero, or the ticks could not be placed and the loop would not
    // end. The small allowance keeps the last tick when repeated adding overshoots the top by a
    // rounding error.
    for (double tick = 0; tick <= scale_.top + 1e-9; tick += scale_.step) {
        const double x = bar.left() + bar.width() * tick / scale_.top;
        painter.drawLine(QPointF(x, bar.bottom()), QPointF(x, bar.bottom() + 4));
        // Steps below 1 need a decimal to tell the ticks apart: a step of 0.5 gives 0.0, 0.5, 1.0.
        const QString label = Fixed(tick, scale_.step < 1 ? 1 : 0);
        const double w = metrics.horizontalAdvance(label);
        // The label is centred under its tick but kept on the canvas: at x 8 a label 20 wide would
        // start at -2 and is moved to 1.
        painter.drawText(QPointF(std::max(x - w / 2, 1.0), bar.bottom() + 4 + metrics.ascent()),
                         label);
    }
    const QString what = QStringLiteral("intensity in multiples of the mean (%1); 1 = random")
                             .arg(ToQString(IntensityText(MeanIntensity(figure_, window_))));
    painter.drawText(QPointF(Margin, bar.bottom() + 5 + metrics.height() + metrics.ascent()), what);
    // The cross is explained beside the bar only when the figure has such points.
    const std::size_t without = PointsWithoutValue(figure_);
    if (without > 0) {
        const double x = bar.right() + 2 * Margin;
        const double y = bar.center().y();
        painter.setPen(QPen(QColor(120, 120, 120), 1.2));
        painter.drawLine(QPointF(x - 4, y - 4), QPointF(x + 4, y + 4));
        painter.drawLine(QPointF(x - 4, y + 4), QPointF(x + 4, y - 4));
        painter.setPen(text);
        painter.drawText(QPointF(x + 10, y + metrics.ascent() / 2),
                         QStringLiteral("%1 without a value").arg(without));
    }
}

void PeakPoleFigureWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter, size());
    // The focus ring is drawn here and not in Paint, so that it stays out of saved pictures. An
    // empty figure has no current point to ring, although current_ is 0.
    if (hasFocus() && !figure_.points.empty()) {
        const Geometry g = LayoutFor(size());
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        const double r = RadiusIn(g, current_) + 3;
        painter.drawEllipse(PositionIn(g, current_), r, r);
    }
}

bool PeakPoleFigureWidget::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const std::vector<std::size_t> points = PointsAt(help->pos());
    // Away from the points an old tooltip is taken down, and ignoring the event lets Qt offer it
    // to the parent widget.
    if (points.empty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The nearest point comes first and is the one described; where others overlap it, only their
    // number is added.
    QStringList lines = Describe(points.front());
    if (points.size() > 1) lines << QStringLiteral("(%1 spectra here)").arg(points.size());
    QToolTip::showText(help->globalPos(), lines.join(QLatin1Char('\n')), this);
    return true;
}

void PeakPoleFigureWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const std::vector<std::size_t> points = PointsAt(event->position().toPoint());
    // A click beside the points leaves the current one as it is.
    if (!points.empty()) SetCurrentPoint(points.front());
}

void PeakPoleFigureWidget::keyPressEvent(QKeyEvent* event) {
    const std::size_t count = figure_.points.size();
    // Without points the steps below would divide by zero, so the key goes to the base class.
    if (count == 0) return QWidget::keyPressEvent(event);
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            // Adding count first keeps the unsigned index from going below zero: from point 0 of
            // 10 it gives 9 % 10, the last point. Steps follow the order of the figure's points
            // and wrap at both ends.
            SetCurrentPoint((current_ + count - 1) % count);
            return;
        case Qt::Key_Right:
        case Qt::Key_Down:
            SetCurrentPoint((current_ + 1) % count);
            return;
        default:
            // Keys not used here go to the base class, so that the parent can still act on them.
            QWidget::keyPressEvent(event);
    }
}

}  // namespace vdx
