// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pole_grid_painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace vdx {

// Draws the polar grid that pole figures share and finds the points near a given position. Both
// work in the painter's coordinates, where y grows downwards, and leave the projection to the
// caller: the grid asks for the radius of a chi, the search for the place and reach of a point.
// The painter comes back with its pen and brush changed, so a caller sets its own before drawing
// on.
void PaintPoleGrid(QPainter& painter, QPointF centre, double radius,
                   const std::function<double(double chi)>& radiusOfChi, const QColor& text) {
    constexpr double Degree = std::numbers::pi / 180.0;
    const QFontMetricsF metrics(painter.font());
    const QPen grid(QColor(150, 150, 150), 1, Qt::DashLine);
    painter.setBrush(Qt::NoBrush);
    for (double chi : {30.0, 60.0}) {
        // In an equal-area projection chi 60 lies at 0.707 of the rim, so with a radius of 200 its
        // circle has a radius of about 141.
        const double r = radiusOfChi(chi) * radius;
        painter.setPen(grid);
        painter.drawEllipse(centre, r, r);
        painter.setPen(text);
        painter.drawText(centre + QPointF(r + 2, -2), QStringLiteral("%1\u00b0").arg(chi));
    }
    // Every projection of the hemisphere keeps phi as the angle on the disc.
    painter.setPen(grid);
    for (int phi = 0; phi < 360; phi += 30) {
        const double a = phi * Degree;
        // The sine is negated because y points down: phi 90 then runs straight up from the centre.
        painter.drawLine(centre, centre + QPointF(std::cos(a), -std::sin(a)) * radius);
    }
    painter.setPen(QPen(text, 1.5));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(text);
    for (int phi = 0; phi < 360; phi += 30) {
        const double a = phi * Degree;
        const QString label = QStringLiteral("%1\u00b0").arg(phi);
        const double w = metrics.horizontalAdvance(label);
        // Half the label's own width and height are added to the gap, so wide labels such as 180
        // degrees keep clear of the rim as well as short ones.
        const QPointF out = centre + QPointF(std::cos(a) * (radius + 6 + w / 2),
                                             -std::sin(a) * (radius + 4 + metrics.height() / 2));
        painter.drawText(
            QRectF(out.x() - w / 2 - 1, out.y() - metrics.height() / 2, w + 2, metrics.height()),
            Qt::AlignCenter, label);
    }
}

std::vector<std::size_t> PointsNear(QPointF at, std::size_t count,
                                    const std::function<QPointF(std::size_t)>& positionOf,
                                    const std::function<double(std::size_t)>& reachOf) {
    std::vector<std::pair<double, std::size_t>> near;
    for (std::size_t i = 0; i < count; ++i) {
        const QPointF d = positionOf(i) - at;
        const double distance = std::hypot(d.x(), d.y());
        // The reach is asked for each point and includes its edge, so a distance equal to it still
        // counts.
        if (distance <= reachOf(i)) near.emplace_back(distance, i);
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::size_t> points;
    points.reserve(near.size());
    for (const auto& [distance, index] : near) points.push_back(index);
    return points;
}

}  // namespace vdx
