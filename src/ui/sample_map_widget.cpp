// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sample_map_widget.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/qt_text.h"
#include "ui/view_painting.h"

namespace vdx {

namespace {

// Draws spectrum files as a grid of coloured cells with labels, legend and colour bar, and turns
// mouse and key input into cell changes and activations. LayoutFor computes the geometry afresh
// from a canvas size and the widget's font, so painting and hit testing agree as long as both
// start from the same size. ColourBy sets the colour scale that painting then reads. Paint draws
// the map itself, while paintEvent adds the hover and focus frames on top, so a picture made
// through Paint has no frames. The inspection is held by reference and must outlive the widget.
constexpr double Margin = 6;
constexpr SpectrumFileState LegendStates[] = {
    SpectrumFileState::Missing, SpectrumFileState::WrongSize, SpectrumFileState::HighCounts,
    SpectrumFileState::Unreadable};

// A column label is written where it fits: every fifth for the 72 positions.
bool LabelledColumn(std::size_t column, std::size_t columns) {
    // With 72 columns this labels 0, 5, 10 and so on up to 70; with 12 or fewer, every column.
    return columns <= 12 || column % 5 == 0;
}

}  // namespace

// Row and column counts are taken once here, so the inspection must keep its shape afterwards. The
// first scale is linear, matching the initial value of logarithmic_.
SampleMapWidget::SampleMapWidget(const SampleInspection& inspection, QWidget* parent)
    : QWidget(parent),
      inspection_(inspection),
      scale_(ScaleOf(ScaledTotals(inspection), false)),
      rows_(inspection.rowLabels.size()),
      columns_(inspection.Columns()) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and the hover frame
    // would not follow the pointer.
    setMouseTracking(true);
    // Paint fills the cells but no background, so Qt has to erase the widget before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAccessibleName(QStringLiteral("Sample map"));
}

void SampleMapWidget::SetLogarithmic(bool logarithmic) {
    logarithmic_ = logarithmic;
    // The values are moved out and handed straight back; ColourBy takes them by value, so they
    // survive the round trip without a copy. Only the scale is worked out anew.
    ColourBy(std::move(values_), valueCaption_);
}

void SampleMapWidget::ColourBy(std::vector<double> values, QString caption) {
    values_ = std::move(values);
    valueCaption_ = std::move(caption);
    if (values_.empty()) {
        scale_ = ScaleOf(ScaledTotals(inspection_), logarithmic_);
    } else {
        // Starts from a fresh scale so that no limit of the previous colouring remains. If no
        // value qualifies below, the defaults stay.
        scale_ = CountScale{};
        scale_.logarithmic = logarithmic_;
        bool any = false;
        for (double value : values_) {
            // NaN marks a cell without a value, and zero or less has no logarithm. For 0, 0.5, 2
            // and NaN the linear scale runs from 0 to 2, the logarithmic one from 0.5 to 2.
            if (!std::isfinite(value) || (logarithmic_ && value <= 0)) continue;
            scale_.lowest = any ? std::min(scale_.lowest, value) : value;
            scale_.highest = any ? std::max(scale_.highest, value) : value;
            any = true;
        }
    }
    update();
}

// Margins, labels and legend take their room first, and the cells share what is left. The left and
// top edges depend on the font and labels alone, not on the size.
SampleMapWidget::Geometry SampleMapWidget::LayoutFor(QSize size) const {
    const QFontMetricsF metrics(font());
    double labelWidth = 0;
    for (const std::string& label : inspection_.rowLabels) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(ToQString(label)));
    }
    Geometry g;
    // A sample's grid has axis titles: the positions above, the detectors at the left.
    const double titles = columns_ > 1 ? metrics.height() + 4 : 0;
    g.left = Margin + titles + labelWidth + 6;
    g.top = Margin + titles + (columns_ > 1 ? metrics.height() + 2 : 0);
    const double legendHeight = 4.5 * metrics.height() + 2 * Margin;
    const double width = size.width() - g.left - Margin;
    const double height = size.height() - g.top - legendHeight;
    const double widest = columns_ > 1 ? 4 * metrics.height() : 6 * metrics.height();
    // Whole-pixel widths: 800 pixels over 72 columns give 11. The lower bound of 4 also catches a
    // negative width, so on a narrow canvas the grid runs past the edge instead of vanishing. The
    // max avoids dividing by zero columns.
    g.cellWidth = std::clamp(std::floor(width / std::max<std::size_t>(columns_, 1)), 4.0, widest);
    // Cells grow to at most three times their width, or one text line plus 4 if that is more: with
    // a width of 11 and a text height of 16, the limit is 33.
    g.cellHeight = std::clamp(std::floor(height / std::max<std::size_t>(rows_, 1)), 4.0,
                              std::max(3 * g.cellWidth, metrics.height() + 4));
    g.legendTop = g.top + g.cellHeight * static_cast<double>(rows_) + Margin;
    return g;
}

// The reverse of LayoutFor: the canvas needed for cells of a given size. It must add up the same
// margins and legend height, or the hints would no longer yield those cells.
QSize SampleMapWidget::SizeFor(double cellWidth, double cellHeight) const {
    const QFontMetricsF metrics(font());
    // An empty size will do, because only the left and top edges are used from this layout.
    Geometry g = LayoutFor(QSize(0, 0));
    const double width = g.left + cellWidth * static_cast<double>(columns_) + Margin;
    const double height =
        g.top + cellHeight * static_cast<double>(rows_) + 4.5 * metrics.height() + 2 * Margin;
    // Rounded up, since a lost fraction of a pixel would make the floor in LayoutFor drop every
    // cell to the next smaller size.
    return QSize(static_cast<int>(std::ceil(std::max(width, 40 * metrics.averageCharWidth()))),
                 static_cast<int>(std::ceil(height)));
}

QSize SampleMapWidget::sizeHint() const {
    const QFontMetricsF metrics(font());
    return columns_ > 1 ? SizeFor(11, metrics.height() + 6)
                        : SizeFor(4 * metrics.height(), metrics.height() + 4);
}

// Inside a resizable scroll area this is the size below which scroll bars appear: 72 columns need
// at least 504 pixels for the cells.
QSize SampleMapWidget::minimumSizeHint() const {
    const QFontMetricsF metrics(font());
    return columns_ > 1 ? SizeFor(7, 10) : SizeFor(2 * metrics.height(), metrics.height() + 2);
}

// Indexes run row after row: with 72 columns, index 75 is row 1, column 3. The index is not
// checked, and one past the grid gives a rectangle below it.
QRect SampleMapWidget::CellRect(std::size_t index) const {
    const Geometry g = LayoutFor(size());
    const std::size_t row = index / std::max<std::size_t>(columns_, 1);
    const std::size_t column = index % std::max<std::size_t>(columns_, 1);
    return QRectF(g.left + g.cellWidth * static_cast<double>(column),
                  g.top + g.cellHeight * static_cast<double>(row), g.cellWidth, g.cellHeight)
        .toRect();
}

std::optional<std::size_t> SampleMapWidget::CellAt(QPoint point) const {
    const Geometry g = LayoutFor(size());
    const double x = (point.x() - g.left) / g.cellWidth;
    const double y = (point.y() - g.top) / g.cellHeight;
    // Tested before the casts, because a value such as -0.3 would be cut to 0 and count as the
    // first column or row.
    if (x < 0 || y < 0) return std::nullopt;
    const auto column = static_cast<std::size_t>(x);
    const auto row = static_cast<std::size_t>(y);
    if (column >= columns_ || row >= rows_) return std::nullopt;
    return row * columns_ + column;
}

void SampleMapWidget::SetCurrentCell(std::size_t index) {
    // Callers may pass an index past the end, which is ignored. An unchanged cell is ignored too,
    // so the signal means a real change; current_ is stored first so that slots already read the
    // new cell.
    if (index >= inspection_.files.size() || index == current_) return;
    current_ = index;
    update();
    emit CurrentCellChanged(index);
}

// The layout is measured with the widget's font but the text is drawn with the painter's, so a
// caller with its own painter must give it the widget's font first.
void SampleMapWidget::Paint(QPainter& painter, QSize size) const {
    const Geometry g = LayoutFor(size);
    const QFontMetricsF metrics(painter.font());
    const QColor text = palette().color(QPalette::WindowText);
    painter.setPen(text);
    for (std::size_t r = 0; r < rows_; ++r) {
        const QRectF label(Margin, g.top + g.cellHeight * static_cast<double>(r),
                           g.left - Margin - 6, g.cellHeight);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                         ToQString(inspection_.rowLabels[r]));
    }
    if (columns_ > 1) {
        painter.drawText(QPointF(g.left, Margin + metrics.ascent()),
                         QStringLiteral("Sample position 00 to 71: phi = 5\u00b0 \u00d7 position "
                                        "+ the detector's phi offset"));
        painter.save();
        const double middle = g.top + g.cellHeight * static_cast<double>(rows_) / 2;
        // Moves the origin to the middle of the grid's left side and turns it, so the text reads
        // upwards; starting half its length back centres it. The restore undoes both for the
        // drawing that follows.
        painter.translate(Margin + metrics.ascent(), middle);
        painter.rotate(-90);
        const QString detectors =
            QStringLiteral("Detector: chi 89.99\u00b0 (A) to 0\u00b0 (S), 5\u00b0 apart");
        painter.drawText(QPointF(-metrics.horizontalAdvance(detectors) / 2, 0), detectors);
        painter.restore();
        for (std::size_t c = 0; c < columns_; ++c) {
            if (!LabelledColumn(c, columns_)) continue;
            painter.drawText(QPointF(g.left + g.cellWidth * static_cast<double>(c),
                                     g.top - 2 - metrics.descent()),
                             ToQString(inspection_.columnLabels[c]));
        }
    }
    for (std::size_t i = 0; i < inspection_.files.size(); ++i) {
        const SpectrumFileFigures& file = inspection_.files[i];
        const QRectF cell(g.left + g.cellWidth * static_cast<double>(i % columns_),
                          g.top + g.cellHeight * static_cast<double>(i / columns_), g.cellWidth,
                          g.cellHeight);
        const bool valued = i < values_.size();
        // A cell without an entry in values_ is coloured by its counts, a finite value by its
        // place on the scale, and a NaN like a default, empty file record.
        painter.fillRect(cell, !valued ? CellColour(file, scale_)
                               : std::isfinite(values_[i])
                                   ? ScaleColour(PositionOnScale(scale_, values_[i]))
                                   : CellColour(SpectrumFileFigures{}, scale_));
        // The mark comes from the file's state, whichever way the cells are coloured.
        PaintStateMark(painter, cell, StateOf(file));
    }
    // Thin gaps between the detectors' rows keep them apart at a glance.
    painter.setPen(QPen(palette().color(QPalette::Window), 1));
    for (std::size_t r = 1; r < rows_; ++r) {
        const double y = g.top + g.cellHeight * static_cast<double>(r);
        painter.drawLine(QPointF(g.left, y),
                         QPointF(g.left + g.cellWidth * static_cast<double>(columns_), y));
    }
    PaintLegend(painter, g, size);
}

void SampleMapWidget::PaintLegend(QPainter& painter, const Geometry& g, QSize size) const {
    const QFontMetricsF metrics(painter.font());
    const double box = metrics.height();
    double x = Margin;
    const double y = g.legendTop;
    // Paint leaves the pen in the window's background colour after the row gaps, in which the
    // captions could not be seen.
    painter.setPen(palette().color(QPalette::WindowText));
    for (SpectrumFileState state : LegendStates) {
        const QRectF cell(x, y, box, box);
        SpectrumFileFigures sample;
        // The swatch for a missing file takes the colour such a cell has in the grid; the others
        // show their mark on the middle of the scale.
        sample.opened = state != SpectrumFileState::Missing;
        painter.fillRect(cell, state == SpectrumFileState::Missing ? CellColour(sample, scale_)
                                                                   : ScaleColour(0.5));
        PaintStateMark(painter, cell, state);
        const QString caption = QString::fromLatin1(StateCaption(state));
        painter.drawText(QPointF(x + box + 4, y + metrics.ascent()), caption);
        // Entries follow each other on one line without wrapping: with a box of 16 and a caption
        // of 50, the next starts 102 further on.
        x += box + 4 + metrics.horizontalAdvance(caption) + 2 * box;
    }
    const double barTop = y + box + Margin;
    const double barWidth = std::min(size.width() - 2 * Margin, 60 * metrics.averageCharWidth());
    PaintColourBar(painter, QRectF(Margin, barTop, barWidth, box * 0.9), scale_, valueCaption_,
                   values_.empty() ? -1 : 2);
}

void SampleMapWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter, size());
    // Two nested outlines, the inner one white, keep the frame visible against different cell
    // colours.
    auto frame = [&](std::size_t index, const QColor& outer, const QColor& inner) {
        const QRectF cell = CellRect(index);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(outer, 2));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(inner, 1));
        painter.drawRect(cell.adjusted(2, 2, -3, -3));
    };
    if (hovered_) frame(*hovered_, palette().color(QPalette::WindowText), Qt::white);
    // Drawn after the hover frame, so it covers that one when both are on the same cell.
    if (hasFocus() && !inspection_.files.empty()) {
        frame(current_, palette().color(QPalette::Highlight), Qt::white);
    }
}

bool SampleMapWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (std::optional<std::size_t> cell = CellAt(help->pos())) {
            const SpectrumFileFigures& file = inspection_.files[*cell];
            // The cell's rectangle makes Qt hide the tip once the pointer leaves that cell.
            QToolTip::showText(
                help->globalPos(),
                JoinedText(DescribeFile(file, inspection_.fileBytes), QStringLiteral("\n")), this,
                CellRect(*cell));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void SampleMapWidget::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<std::size_t> cell = CellAt(event->position().toPoint());
    // Repaints only when the pointer enters another cell or leaves the grid, not on every move.
    if (cell != hovered_) {
        hovered_ = cell;
        update();
    }
}

void SampleMapWidget::leaveEvent(QEvent*) {
    // No move event comes from outside the widget, so the last hovered cell would keep its frame.
    hovered_.reset();
    update();
}

void SampleMapWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const std::optional<std::size_t> cell = CellAt(event->position().toPoint());
    if (!cell) return;
    // The cell becomes current before it is activated, so its description is up to date when the
    // activation is handled. Clicking the current cell again still activates it.
    SetCurrentCell(*cell);
    emit CellActivated(*cell, event->modifiers() & Qt::ControlModifier);
}

void SampleMapWidget::keyPressEvent(QKeyEvent* event) {
    const std::size_t count = inspection_.files.size();
    // Leaves before the divisions below, since an empty inspection may have no columns.
    if (count == 0) return QWidget::keyPressEvent(event);
    const std::size_t row = current_ / columns_;
    const std::size_t column = current_ % columns_;
    switch (event->key()) {
        case Qt::Key_Left:
            if (column > 0) SetCurrentCell(current_ - 1);
            return;
        case Qt::Key_Right:
            if (column + 1 < columns_) SetCurrentCell(current_ + 1);
            return;
        case Qt::Key_Up:
            // Without the row test the unsigned subtraction would wrap round to a huge index.
            if (row > 0) SetCurrentCell(current_ - columns_);
            return;
        case Qt::Key_Down:
            // With 72 columns and 1368 files, index 1300 lies in the last row: 1372 is past the
            // end, so the cell stays.
            if (current_ + columns_ < count) SetCurrentCell(current_ + columns_);
            return;
        case Qt::Key_Home:
            SetCurrentCell(row * columns_);
            return;
        case Qt::Key_End:
            // From index 75 of 72 columns this is 143; in a last row that is not full, it is the
            // last file.
            SetCurrentCell(std::min(count, (row + 1) * columns_) - 1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            emit CellActivated(current_, event->modifiers() & Qt::ControlModifier);
            return;
        default:
            // Unused keys go on to the base class, so the surrounding window can still act on
            // them.
            QWidget::keyPressEvent(event);
    }
}

}  // namespace vdx
