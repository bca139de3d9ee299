// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChartView>
#include <QPoint>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// The chart of the spectrum plots, with the zoom and pan a plot of thousands of channels
// needs: drag across the plot to zoom into that part, right-click to zoom out, the wheel zooms
// about the pointer, the middle button drags the view; from the keyboard +/- zoom, the arrows pan
// and Home (or 0) shows everything again. Dragging with Shift held chooses a window of the
// horizontal axis (a peak), which is drawn as a band over the curves. Markers (d values of
// reflections) are drawn as labelled vertical lines.

namespace vdx {

class SpectrumChartView final : public QChartView {
    Q_OBJECT

  public:
    explicit SpectrumChartView(QChart* chart, QWidget* parent = nullptr);

    // The band drawn over the curves, from and to in values of the horizontal axis; none
    // without a value.
    void SetBand(std::optional<std::pair<double, double>> band);
    const std::optional<std::pair<double, double>>& Band() const { return band_; }

    struct Marker {
        double at = 0;  // on the horizontal axis
        QString label;
    };
    void SetMarkers(std::vector<Marker> markers);
    const std::vector<Marker>& Markers() const { return markers_; }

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
    void PaintBand(QPainter& painter) const;
    void PaintMarkers(QPainter& painter) const;

    bool panning_ = false;
    QPoint lastPan_;
    bool choosing_ = false;
    double chosenFrom_ = 0;
    std::optional<std::pair<double, double>> band_;
    std::vector<Marker> markers_;
};

}  // namespace vdx
