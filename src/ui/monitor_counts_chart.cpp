// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/monitor_counts_chart.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <string>

#include "core/numbers.h"
#include "ui/qt_text.h"
#include "ui/view_kit.h"
#include "vork/spectrum_file.h"

namespace vdx {

namespace {

QValueAxis* SmallAxis(QChart& chart, Qt::Alignment side, const QFont& font) {
    auto* axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%.0f"));  // one notation, never 1e+05
    axis->setLabelsFont(font);
    axis->setTitleFont(font);
    chart.addAxis(axis, side);
    return axis;
}

}  // namespace

MonitorCountsChart::MonitorCountsChart(const char* objectName, QWidget* parent)
    : QChartView(parent) {
    setObjectName(QString::fromLatin1(objectName));
    setAccessibleName(QStringLiteral("Monitor counts against sample position"));
    auto* chart = new QChart;
    chart->setTheme(DarkPalette(palette()) ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart->legend()->hide();
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    positionAxis_ = SmallAxis(*chart, Qt::AlignBottom, small);
    positionAxis_->setRange(0, PositionCount - 1);
    positionAxis_->setTickType(QValueAxis::TicksDynamic);
    positionAxis_->setTickAnchor(0);
    positionAxis_->setTickInterval(12);  // a sixth of a turn: 60 degrees of sample rotation
    countAxis_ = SmallAxis(*chart, Qt::AlignLeft, small);
    countAxis_->setTickCount(2);

    counts_ = new QLineSeries;
    counts_->setName(QStringLiteral("Monitor counts"));
    flagged_ = new QScatterSeries;
    flagged_->setName(QStringLiteral("Flagged positions"));
    flagged_->setMarkerSize(7);
    flagged_->setColor(Qt::red);
    flagged_->setBorderColor(Qt::red);
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(counts_), static_cast<QAbstractSeries*>(flagged_)}) {
        chart->addSeries(series);
        series->attachAxis(positionAxis_);
        series->attachAxis(countAxis_);
    }
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(60);
    Clear();
}

void MonitorCountsChart::ShowCounts(const MonitorCountsPlot& plot) {
    QList<QPointF> line;
    std::int32_t low = plot.counts[0];
    std::int32_t high = plot.counts[0];
    for (int p = 0; p < PositionCount; ++p) {
        const std::int32_t count = plot.counts[static_cast<std::size_t>(p)];
        line.append(QPointF(p, count));
        low = std::min(low, count);
        high = std::max(high, count);
    }
    QList<QPointF> marks;
    std::string flaggedText;
    for (int p : plot.flagged) {
        marks.append(QPointF(p, plot.counts[static_cast<std::size_t>(p)]));
        flaggedText += (flaggedText.empty() ? "" : ", ") + TwoDigits(p);
    }
    counts_->replace(line);
    flagged_->replace(marks);
    // From 0, so that a low count looks as low as it is against the others; the top label
    // reads the highest count.
    countAxis_->setRange(std::min<double>(0, low), std::max<double>(1, high));
    setAccessibleDescription(
        ToQString("Monitor counts of positions 00 to 71, from " + IntegerText(low) + " to " +
                  IntegerText(high) +
                  (flaggedText.empty() ? "; no position flagged" : "; flagged: " + flaggedText)));
}

void MonitorCountsChart::Clear() {
    counts_->clear();
    flagged_->clear();
    countAxis_->setRange(0, 1);
    setAccessibleDescription(QStringLiteral("No monitor counts have been read"));
}

}  // namespace vdx
