// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChartView>
#include <QPoint>

// The chart of the spectrum plots, with the zoom and pan a plot of thousands of channels
// needs: drag a rectangle to zoom into it, right-click to zoom out, the wheel zooms about the
// pointer, the middle button drags the view; from the keyboard +/- zoom, the arrows pan and
// Home (or 0) shows everything again.

namespace vdx {

class SpectrumChartView final : public QChartView {
    Q_OBJECT

  public:
    explicit SpectrumChartView(QChart* chart, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void ZoomAbout(QPointF centre, double factor);

    bool panning_ = false;
    QPoint lastPan_;
};

}  // namespace vdx
