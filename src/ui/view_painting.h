// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include "core/count_scale.h"
#include "core/spectrum_inspection.h"

class QPainter;

// What the sample map and the pole figure draw alike: the colour of a total on the count
// scale, the marks that tell a file's state apart by shape (not by colour alone), and the
// colour bar with its end values.

namespace vdx {

// A colour of the scale from dark blue (0) through green to yellow (1), evenly bright for the
// eye, readable in grey print and by most colour-blind readers.
QColor ScaleColour(double position);

// The cell colour of a file: its total on the scale, grey when it is missing.
QColor CellColour(const SpectrumFileFigures& file, const CountScale& scale);

// The mark of a state inside `cell`, over its colour: a cross for a missing file, a frame for
// one of the wrong size, a red corner for counts above 32767, a ringed dot for values GSAS
// readers would misread. A present file has none.
void PaintStateMark(QPainter& painter, const QRectF& cell, SpectrumFileState state);

// The colour bar in `bar`, ticked with totals below it at up to ColourBarTicks + 1 places (as
// many as the labels have room for), and a line
// below them saying what it shows ("total counts", "(logarithmic)").
inline constexpr int ColourBarTicks = 4;
// `caption` replaces "total counts" for a scale of other values, written with `decimals`
// decimals (the counts' grouped whole numbers when negative).
void PaintColourBar(QPainter& painter, const QRectF& bar, const CountScale& scale,
                    const QString& caption = {}, int decimals = -1);

// A number of counts as the views show it: whole numbers with thin groups ("9 176 810").
QString CountText(double value);

}  // namespace vdx
