// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/count_scale.h"
#include "core/spectrum_inspection.h"

// The sample map: one cell per spectrum file, rows and columns as the inspection has them
// (VORK: detectors A..S by positions 00..71; HELMI: one row per file), each coloured by the
// file's total counts and marked by its state, with a legend and the colour scale below.
// Hovering a cell shows its figures; a click or Enter activates it, Ctrl adds it to what is
// shown already. The arrow keys move the current cell.

namespace vdx {

class SampleMapWidget final : public QWidget {
    Q_OBJECT

  public:
    explicit SampleMapWidget(const SampleInspection& inspection, QWidget* parent = nullptr);

    void SetLogarithmic(bool logarithmic);
    // Colours the cells by `values` (one per cell, NaN for none) in place of their total
    // counts, the colour bar saying `caption`; without values, by total counts again.
    void ColourBy(std::vector<double> values, QString caption);
    const std::vector<double>& CellValues() const { return values_; }

    // Where cell `index` (row after row) is drawn in the widget, and the cell under a point.
    QRect CellRect(std::size_t index) const;
    std::optional<std::size_t> CellAt(QPoint point) const;

    std::size_t CurrentCell() const { return current_; }
    void SetCurrentCell(std::size_t index);

    // The whole map, legend and colour scale included, drawn on a canvas of `size`: what the
    // widget shows and what is saved as a picture.
    void Paint(QPainter& painter, QSize size) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void CellActivated(std::size_t index, bool add);
    void CurrentCellChanged(std::size_t index);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    struct Geometry {
        double left = 0, top = 0;  // of the grid
        double cellWidth = 0, cellHeight = 0;
        double legendTop = 0;
    };
    Geometry LayoutFor(QSize size) const;
    QSize SizeFor(double cellWidth, double cellHeight) const;
    void PaintLegend(QPainter& painter, const Geometry& geometry, QSize size) const;

    const SampleInspection& inspection_;
    CountScale scale_;
    std::size_t rows_ = 0;
    std::size_t columns_ = 0;
    std::size_t current_ = 0;
    std::optional<std::size_t> hovered_;
    bool logarithmic_ = false;
    std::vector<double> values_;  // empty: coloured by total counts
    QString valueCaption_;
};

}  // namespace vdx
