// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstddef>
#include <string>
#include <vector>

#include "vork/peak_pole_figure.h"

// The intensity pole figure of one peak window: every spectrum of the sample a point at its
// chi and phi, coloured by the peak's intensity in multiples of the mean (1 is a random
// texture), with the ticked colour bar, the window and the corrections written above so that
// a saved picture says what it shows. The upper hemisphere in equal-area or stereographic
// projection; points shrink where they crowd (towards the centre) so that rings stay rings.
// Hovering shows a point's figures; the arrow keys step from point to point.

namespace vdx {

enum class PoleProjection { EqualArea, Stereographic };

class PeakPoleFigureWidget final : public QWidget {
    Q_OBJECT

  public:
    PeakPoleFigureWidget(const PeakPoleFigure& figure, std::size_t window,
                         QWidget* parent = nullptr);

    void SetProjection(PoleProjection projection);
    PoleProjection Projection() const { return projection_; }

    const PeakPoleFigure& Figure() const { return figure_; }
    std::size_t Window() const { return window_; }
    const std::vector<double>& Densities() const { return densities_; }
    const DensityScale& Scale() const { return scale_; }

    // Where point `index` is drawn, its radius there, and the points under `at`, nearest first.
    QPointF PointPosition(std::size_t index) const;
    double PointRadius(std::size_t index) const;
    std::vector<std::size_t> PointsAt(QPoint at) const;
    // The figures of a point, one line each.
    QStringList Describe(std::size_t index) const;

    std::size_t CurrentPoint() const { return current_; }
    void SetCurrentPoint(std::size_t index);

    // The whole figure with its title, colour bar and legend on a canvas of `size`.
    void Paint(QPainter& painter, QSize size) const;

    QSize sizeHint() const override { return {640, 760}; }
    QSize minimumSizeHint() const override { return {360, 440}; }

  signals:
    void CurrentPointChanged(std::size_t index);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    struct Geometry {
        QPointF centre;
        double radius = 0;
        double titleBottom = 0;
        double legendTop = 0;
    };
    Geometry LayoutFor(QSize size) const;
    double ProjectedRadius(double chi) const;
    QPointF PositionIn(const Geometry& geometry, std::size_t index) const;
    double RadiusIn(const Geometry& geometry, std::size_t index) const;
    void PaintGrid(QPainter& painter, const Geometry& geometry) const;
    void PaintLegend(QPainter& painter, const Geometry& geometry, QSize size) const;
    std::string JoinedCorrections() const;

    const PeakPoleFigure& figure_;
    std::size_t window_;
    std::vector<double> densities_;
    DensityScale scale_;
    PoleProjection projection_ = PoleProjection::EqualArea;
    std::size_t current_ = 0;
};

// "Sample steel, 90880 to 93696 microseconds (channels 1419 to 1463)".
QString PeakFigureTitle(const PeakPoleFigure& figure, std::size_t window);

}  // namespace vdx
