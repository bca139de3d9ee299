// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/count_scale.h"
#include "vork/pole_coverage.h"

// The pole figure of a sample's spectra in the equal-area projection: chi from the centre
// (0 degrees) to the rim (90 degrees), phi counter-clockwise from the right, with circles of
// constant chi and lines of constant phi. Each spectrum is a point coloured by its total
// counts and shaped by its state; a legend and the colour scale stand below. Hovering shows a
// point's figures (all points under the pointer, where they coincide); a click or Enter
// activates it, and the arrow keys step from point to point.

namespace vdx {

class PoleFigureWidget final : public QWidget {
    Q_OBJECT

  public:
    explicit PoleFigureWidget(const PoleFigureCoverage& coverage, QWidget* parent = nullptr);

    void SetLogarithmic(bool logarithmic);

    // Where point `index` is drawn in the widget, and the points drawn under `at`, nearest
    // first.
    QPointF PointPosition(std::size_t index) const;
    std::vector<std::size_t> PointsAt(QPoint at) const;

    std::size_t CurrentPoint() const { return current_; }
    void SetCurrentPoint(std::size_t index);

    // The whole figure with legend and colour scale, drawn on a canvas of `size`.
    void Paint(QPainter& painter, QSize size) const;

    QSize sizeHint() const override { return {620, 700}; }
    QSize minimumSizeHint() const override { return {320, 400}; }

  signals:
    void PointActivated(std::size_t index, bool add);
    void CurrentPointChanged(std::size_t index);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct Geometry {
        QPointF centre;
        double radius = 0;
        double pointRadius = 0;
        double legendTop = 0;
    };
    Geometry LayoutFor(QSize size) const;
    QPointF PositionIn(const Geometry& geometry, std::size_t index) const;
    void PaintLegend(QPainter& painter, const Geometry& geometry, QSize size) const;

    const PoleFigureCoverage& coverage_;
    CountScale scale_;
    bool sum_ = false;  // some point is made of several samples' files
    std::size_t current_ = 0;
};

}  // namespace vdx
