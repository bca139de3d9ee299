// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/spectrum_chart_view.h"

#include <QChart>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace vdx {

namespace {

// One key press or one wheel notch scales the view by this factor; three notches in a row give
// about 1.95 times.
constexpr double ZoomStep = 1.25;
constexpr int PanPixels = 40;

}  // namespace

SpectrumChartView::SpectrumChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
    // Across the time axis only: the vertical range follows what is in view.
    setRubberBand(QChartView::HorizontalRubberBand);
    // Without tracking, Qt reports moves only while a button is held, and PointerMoved would stay
    // silent while the pointer just hovers.
    setMouseTracking(true);
    setRenderHint(QPainter::Antialiasing, false);  // thousands of points draw faster without
    setFocusPolicy(Qt::StrongFocus);
}

// The ends may come in either order, as in a drag to the left; PaintBand sorts them. The band is
// no item of the scene, so the repaint has to be asked for.
void SpectrumChartView::SetBand(std::optional<std::pair<double, double>> band) {
    band_ = band;
    viewport()->update();
}

double SpectrumChartView::AxisValueAt(QPoint at) const {
    return chart()->mapToValue(chart()->mapFromScene(mapToScene(at))).x();
}

void SpectrumChartView::SetMarkers(std::vector<Marker> markers) {
    markers_ = std::move(markers);
    viewport()->update();
}

// Band and markers are kept in axis values and mapped to pixels at each repaint, so they follow a
// zoom or pan by themselves.
void SpectrumChartView::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    if (chart()->series().isEmpty()) return;
    if (band_) PaintBand(*painter);
    if (!markers_.empty()) PaintMarkers(*painter);
}

void SpectrumChartView::PaintBand(QPainter& painter) const {
    const QRectF area = chart()->plotArea();
    double left = chart()->mapToPosition(QPointF(band_->first, 0)).x();
    double right = chart()->mapToPosition(QPointF(band_->second, 0)).x();
    if (left > right) std::swap(left, right);
    // Clips to the plot area: in an area from 50 to 650, a band from 30 to 200 is drawn from 50 to
    // 200, while one from 10 to 40 now ends before it starts and is dropped.
    left = std::max(left, area.left());
    right = std::min(right, area.right());
    if (right < left) return;
    // At least one pixel wide, so that a band whose ends coincide, as at the start of a
    // Shift-drag, still shows.
    const QRectF band = chart()->mapRectToScene(
        QRectF(QPointF(left, area.top()), QPointF(std::max(right, left + 1), area.bottom())));
    painter.save();
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlpha(60);
    painter.fillRect(band, fill);
    QColor edge = palette().color(QPalette::Highlight);
    painter.setPen(QPen(edge, 1));
    painter.drawLine(band.topLeft(), band.bottomLeft());
    painter.drawLine(band.topRight(), band.bottomRight());
    painter.restore();
}

void SpectrumChartView::PaintMarkers(QPainter& painter) const {
    const QRectF area = chart()->mapRectToScene(chart()->plotArea());
    painter.save();
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    for (const Marker& marker : markers_) {
        const double x = chart()->mapToScene(chart()->mapToPosition(QPointF(marker.at, 0))).x();
        if (x < area.left() || x > area.right()) continue;
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.drawText(QPointF(x + 3, area.top() + metrics.ascent() + 2), marker.label);
    }
    painter.restore();
}

// Keeps what lies under `centre` where it is. In an area 600 wide, with the pointer at 150 and a
// factor of 1.25, the part zoomed into is 480 wide about 150 + 150 / 1.25 = 270, so from 30 to
// 510: the pointer is a quarter across it, as before. A factor below 1 gives a part larger than
// the area and so zooms out.
void SpectrumChartView::ZoomAbout(QPointF centre, double factor) {
    const QRectF area = chart()->plotArea();
    QRectF zoomed(0, 0, area.width() / factor, area.height() / factor);
    zoomed.moveCenter(centre + (area.center() - centre) / factor);
    chart()->zoomIn(zoomed);
}

void SpectrumChartView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            chart()->zoom(ZoomStep);
            return;
        case Qt::Key_Minus:
            chart()->zoom(1 / ZoomStep);
            return;
        case Qt::Key_Left:
            chart()->scroll(-PanPixels, 0);
            return;
        case Qt::Key_Right:
            chart()->scroll(PanPixels, 0);
            return;
        case Qt::Key_Up:
            chart()->scroll(0, PanPixels);
            return;
        case Qt::Key_Down:
            chart()->scroll(0, -PanPixels);
            return;
        case Qt::Key_Home:
        case Qt::Key_0:
            chart()->zoomReset();
            return;
        default:
            QChartView::keyPressEvent(event);
    }
}

void SpectrumChartView::wheelEvent(QWheelEvent* event) {
    // A usual wheel notch is 120; finer wheels send less, and a delta of 60 zooms by the square
    // root of ZoomStep.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    const QPointF at = chart()->mapFromScene(mapToScene(event->position().toPoint()));
    if (chart()->plotArea().contains(at)) ZoomAbout(at, std::pow(ZoomStep, steps));
    event->accept();
}

void SpectrumChartView::mousePressEvent(QMouseEvent* event) {
    // Taken before the base class sees it, which would start its zoom rubber band on a left press.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier) &&
        !chart()->series().isEmpty()) {
        choosing_ = true;
        chosenFrom_ = AxisValueAt(event->position().toPoint());
        SetBand(std::pair{chosenFrom_, chosenFrom_});
        event->accept();
        return;
    }
    if (event->button() == Qt::MiddleButton) {
        panning_ = true;
        lastPan_ = event->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void SpectrumChartView::mouseMoveEvent(QMouseEvent* event) {
    // Sent before the branches below return, so the pointer is reported during a Shift-drag or a
    // pan too.
    if (!chart()->series().isEmpty()) emit PointerMoved(AxisValueAt(event->position().toPoint()));
    if (choosing_) {
        SetBand(std::pair{chosenFrom_, AxisValueAt(event->position().toPoint())});
        event->accept();
        return;
    }
    if (panning_) {
        const QPoint at = event->position().toPoint();
        const QPoint moved = at - lastPan_;
        lastPan_ = at;
        // The curves follow the hand: moving right shows what lies further left. Screen y grows
        // downwards but scroll's dy upwards, so only x changes its sign.
        chart()->scroll(-moved.x(), moved.y());
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void SpectrumChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (choosing_ && event->button() == Qt::LeftButton) {
        choosing_ = false;
        const double to = AxisValueAt(event->position().toPoint());
        // Sorted here for the listeners; SetBand has also given band_ the value read on the next
        // line. A Shift-click without a move yields a window with equal ends.
        SetBand(std::pair{std::min(chosenFrom_, to), std::max(chosenFrom_, to)});
        emit WindowChosen(band_->first, band_->second);
        event->accept();
        return;
    }
    if (panning_ && event->button() == Qt::MiddleButton) {
        panning_ = false;
        unsetCursor();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

}  // namespace vdx
