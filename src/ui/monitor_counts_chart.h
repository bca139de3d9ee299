// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChartView>

#include "vork/vork_setup.h"

class QLineSeries;
class QScatterSeries;
class QValueAxis;

// The VORK set-up dialog's small plot of the monitor counts against sample position: the
// counts Apply takes as a line over the 72 positions, the positions the file flagged (given
// twice, 0, or not given) as marks of their own, so that a beam-off reading or a gap stands out
// before a run puts it into every spectrum's monitor coefficient.

namespace vdx {

class MonitorCountsChart final : public QChartView {
    Q_OBJECT

  public:
    explicit MonitorCountsChart(const char* objectName, QWidget* parent = nullptr);

    // Shows `plot`; its figures also go into the accessible description, for screen readers.
    void ShowCounts(const MonitorCountsPlot& plot);
    // Shows no counts: nothing has been read.
    void Clear();

    const QLineSeries& Counts() const { return *counts_; }
    const QScatterSeries& Flagged() const { return *flagged_; }

  private:
    QLineSeries* counts_ = nullptr;
    QScatterSeries* flagged_ = nullptr;
    QValueAxis* positionAxis_ = nullptr;
    QValueAxis* countAxis_ = nullptr;
};

}  // namespace vdx
