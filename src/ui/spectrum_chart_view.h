// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChartView>
#include <QPoint>
#include <optional>
#include <utility>

// The chart of the spectrum plots, with the zoom and pan a plot of thousands of channels
// needs: drag across the plot to zoom into that part, right-click to zoom out, the wheel zooms
// about the pointer, the middle button drags the view; from the keyboard +/- zoom, the arrows pan
// and Home (or 0) shows everything again. Dragging with Shift held chooses a window of the
// horizontal axis (a peak), which is drawn as a band over the curves.

namespace vdx {

class SpectrumChartView final : public QChartView {
    Q_OBJECT

  public:
    explicit SpectrumChartView(QChart* chart, QWidget* parent = nullptr);

    // The band drawn over the curves, from and to in values of the horizontal axis; none
    // without a value.
    void SetBand(std::optional<std::pair<double, double>> band);
    const std::optional<std::pair<double, double>>& Band() const { return band_; }

  signals:
    // A Shift-drag ended: the window it spans, in values of the horizontal axis, ordered.
    void WindowChosen(double from, double to);
    // The pointer moved over the chart, to `at` on the horizontal axis.
    void PointerMoved(double at);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

  private:
    void ZoomAbout(QPointF centre, double factor);
    double AxisValueAt(QPoint at) const;

    bool panning_ = false;
    QPoint lastPan_;
    bool choosing_ = false;
    double chosenFrom_ = 0;
    std::optional<std::pair<double, double>> band_;
};

}  // namespace vdx
