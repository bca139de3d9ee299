// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>
#include <cstddef>
#include <functional>
#include <vector>

class QPainter;

// What the two pole figures (the coverage of a sample's files and the intensity of a peak)
// draw and find alike: the polar grid of the upper hemisphere, and the points under the
// pointer.

namespace vdx {

// The grid of a pole figure centred at `centre` with the rim (chi 90 degrees) at `radius`:
// dashed circles of chi 30 and 60 degrees, placed by `radiusOfChi` (the projection's distance
// from the centre on a unit disc), dashed lines of constant phi every 30 degrees, the rim, and
// the phi labels outside it, in `text` colour.
void PaintPoleGrid(QPainter& painter, QPointF centre, double radius,
                   const std::function<double(double chi)>& radiusOfChi, const QColor& text);

// The indices of the `count` points within reach of `at`, nearest first (points that lie on
// top of each other keep their order). `positionOf` gives a point's place, `reachOf` the
// distance within which it counts as under the pointer.
std::vector<std::size_t> PointsNear(QPointF at, std::size_t count,
                                    const std::function<QPointF(std::size_t)>& positionOf,
                                    const std::function<double(std::size_t)>& reachOf);

}  // namespace vdx
