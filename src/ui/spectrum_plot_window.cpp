// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/spectrum_plot_window.h"

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QLogValueAxis>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <limits>

#include "core/d_spacing.h"
#include "core/paths.h"
#include "instruments/data_views.h"
#include "ui/chosen_file_read.h"
#include "ui/named_control.h"
#include "ui/peak_pole_figure_window.h"
#include "ui/qt_text.h"
#include "ui/spectrum_chart_view.h"
#include "ui/view_export.h"
#include "ui/view_kit.h"
#include "vork/vork_geometry.h"

namespace vdx {

namespace {

namespace names = spectrum_plot_names;

// A logarithmic axis has no place for 0 or less: such channels are drawn on its floor.
constexpr double LogFloor = 0.5;

// Twelve colours that stay apart on light and dark backgrounds (the chart themes repeat after
// five); past them the pen changes its dashes, so no two curves of a plot look alike.
constexpr QRgb CurveColours[] = {0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd, 0x8c564b,
                                 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf, 0x393b79, 0xe7ba52};
constexpr std::size_t CurveColourCount = std::size(CurveColours);
// Beyond this many curves the legend stands at the right, one name a line.
constexpr std::size_t CurvesInABottomLegend = 6;

// The colour goes by the remainder and the dashes by the round: curves 0 to 11 are solid, 12 to 23
// dashed, 24 to 35 dotted, and 36 starts over. Curve 13 thus has the second colour, dashed. A
// vanadium curve is dashed in the solid rounds as well, but the dotted round overrides that.
QPen CurvePen(std::size_t index, CurveRole role) {
    QPen pen(QColor::fromRgb(CurveColours[index % CurveColourCount]));
    pen.setWidthF(1.2);
    const std::size_t cycle = index / CurveColourCount;
    if (role == CurveRole::Vanadium || cycle % 3 == 1) pen.setStyle(Qt::DashLine);
    if (cycle % 3 == 2) pen.setStyle(Qt::DotLine);
    return pen;
}

// A round step near `rough`: 1, 2 or 5 times a power of ten.
double NiceStep(double rough) {
    // Written as a negation so that NaN is caught along with 0 and negative values; the callers
    // get a usable step even for an empty range.
    if (!(rough > 0) || !std::isfinite(rough)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double scaled = rough / power;
    // For 730 the power is 100 and the scaled value 7.3, which gives 500; for 0.08 they are 0.01
    // and 8, which gives 0.1.
    return (scaled < 1.5 ? 1 : scaled < 3.5 ? 2 : scaled < 7.5 ? 5 : 10) * power;
}

// Ticks at round values whatever the zoom, written with as many decimals as the step needs.
void NiceTicks(QValueAxis& axis) {
    // Aims at about six steps over the range in view. The axis must have its new range before this
    // is called.
    const double step = NiceStep((axis.max() - axis.min()) / 6);
    // Dynamic ticks are counted from the anchor, so with 0 they fall on multiples of the step,
    // wherever the range starts.
    axis.setTickAnchor(0);
    axis.setTickInterval(step);
    // A step of 0.05 needs 2 decimals and one of 0.1 needs 1. The small amount taken off keeps a
    // rounding error in the logarithm of 0.1 from making that 2.
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    axis.setLabelFormat(QStringLiteral("%.") + QString::number(decimals) + QStringLiteral("f"));
}

// A number typed with "." or with the user's decimal separator.
std::optional<double> TypedNumber(const QLineEdit& edit) {
    bool ok = false;
    // The C locale goes first, so that a "." is read as the decimal point even where the user's
    // locale groups thousands with it. An empty or unreadable text fails in both and gives no
    // value.
    double value = QLocale::c().toDouble(edit.text().trimmed(), &ok);
    if (!ok) value = QLocale().toDouble(edit.text().trimmed(), &ok);
    return ok ? std::optional(value) : std::nullopt;
}

// One point for each channel, in channel order. The floor is applied to the drawn points alone: on
// a logarithmic axis 0 counts are drawn at 0.5, while the curve keeps its 0 for the readout and
// the text export.
QList<QPointF> PointsOf(const SpectrumCurve& curve, PlotAxis axis, bool logarithmic) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(curve.values.size()));
    for (std::size_t i = 0; i < curve.values.size(); ++i) {
        const double value = curve.values[i];
        points.append(
            QPointF(AxisValue(curve, i, axis), logarithmic ? std::max(value, LogFloor) : value));
    }
    return points;
}

}  // namespace

SpectrumPlotWindow::SpectrumPlotWindow(const ConversionSettings& settings, ProgramState& state,
                                       UiHost& host, QWidget* parent)
    : QWidget(parent), settings_(settings), state_(state), host_(host) {
    SetUpViewWindow(*this, names::Window, QStringLiteral("Spectrum plot"));

    readout_ = SelectableLabel(names::Readout);
    notesLabel_ = SelectableLabel(names::Notes);
    notesLabel_->setWordWrap(true);
    notesLabel_->setTextFormat(Qt::PlainText);

    chart_ = new QChart;
    // The chart follows the desktop's light or dark theme, as the rest of the window does.
    chart_->setTheme(DarkPalette(palette()) ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setFont(font());
    chart_->legend()->setFont(font());
    x_ = new QValueAxis;
    x_->setLabelFormat(QStringLiteral("%.0f"));
    x_->setLabelsFont(font());
    x_->setTitleFont(font());
    chart_->addAxis(x_, Qt::AlignBottom);
    // Dynamic ticks stand at multiples of an interval instead of being a fixed number spread over
    // the range. The interval must therefore be kept in step with the range, which NiceTicks does.
    x_->setTickType(QValueAxis::TicksDynamic);
    dAxis_ = new QValueAxis;
    dAxis_->setObjectName(QStringLiteral("DSpacingAxis"));
    dAxis_->setTitleText(QStringLiteral("d-spacing (\u00c5)"));
    dAxis_->setLabelsFont(font());
    dAxis_->setTitleFont(font());
    dAxis_->setTickType(QValueAxis::TicksDynamic);
    dAxis_->setGridLineVisible(false);  // the time axis' grid is the plot's only one
    dAxis_->setVisible(false);
    // No series is attached to this axis, so zooming does not move it; ShowDSpacing computes its
    // range from that of the bottom axis.
    chart_->addAxis(dAxis_, Qt::AlignTop);
    // There are no curves yet, so this makes just the counts axis, which an empty plot shows too.
    ReplaceValueAxes(false);
    view_ = NamedControl<SpectrumChartView>(names::Chart, nullptr, chart_);
    view_->setAccessibleName(QStringLiteral("Spectrum chart"));
    view_->setMinimumSize(480, 300);

    auto* axisLabel =
        NamedControl<QLabel>(names::AxisLabel, nullptr, QStringLiteral("&Horizontal axis:"));
    axisList_ = NamedControl<QComboBox>(names::AxisList, "What the horizontal axis shows");
    // The order of the entries matters: Axis() takes the second one for the time of flight.
    axisList_->addItem(QString::fromLatin1(AxisCaption(PlotAxis::Channel)));
    axisList_->addItem(QString::fromLatin1(AxisCaption(PlotAxis::TimeOfFlight)));
    axisLabel->setBuddy(axisList_);
    logAxisBox_ =
        LogScaleBox(names::LogAxisBox, "Counts on a logarithmic axis", "&Logarithmic intensity");
    auto* addButton =
        NamedControl<QPushButton>(names::AddButton, "Add the spectra of more files to the plot",
                                  QStringLiteral("&Add spectrum..."));
    auto* resetButton = NamedControl<QPushButton>(names::ResetZoomButton, "Show every channel",
                                                  QStringLiteral("&Reset zoom"));
    auto* imageButton =
        SaveImageButton(names::SaveImageButton, "Save the plot as a PNG, JPEG or SVG picture");
    auto* textButton = NamedControl<QPushButton>(
        names::SaveTextButton, "Save the curves as columns of text for other programs",
        QStringLiteral("Save as &text..."));
    auto* closeButton = CloseButton(names::CloseButton, *this);
    auto* hint = WrappedLabel(
        names::Hint,
        QStringLiteral("Drag across the plot to zoom in, right-click to zoom out; the wheel zooms, "
                       "the middle button or the arrow keys pan, Home shows everything. "
                       "Shift-drag across a peak to choose its window."));
    auto* peakLabel =
        NamedControl<QLabel>(names::PeakLabel, nullptr, QStringLiteral("Pea&k window (\u00b5s):"));
    peakFromEdit_ = NamedControl<QLineEdit>(names::PeakFromEdit,
                                            "Where the peak's window starts, time of flight");
    peakToEdit_ =
        NamedControl<QLineEdit>(names::PeakToEdit, "Where the peak's window ends, time of flight");
    for (QLineEdit* edit : {peakFromEdit_, peakToEdit_}) {
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) +
                              24);
        edit->setMaximumWidth(edit->minimumWidth() + 20);
        edit->setClearButtonEnabled(true);
    }
    peakLabel->setBuddy(peakFromEdit_);
    poleFigureButton_ = NamedControl<QPushButton>(
        names::PoleFigureButton,
        "The intensity pole figure of this window over the sample of the first spectrum file",
        QStringLiteral("&Pole figure of this window"));
    // ShowPeakBand enables it once there are both a valid window and a VORK file in the plot.
    poleFigureButton_->setEnabled(false);

    dSpacingBox_ = NamedControl<QCheckBox>(
        names::DSpacingBox, "A second axis of d-spacing, from the flight path and 2\u03b8",
        QStringLiteral("&d-spacing axis"));
    auto* flightPathLabel =
        NamedControl<QLabel>(names::FlightPathLabel, nullptr, QStringLiteral("&Flight path (m):"));
    flightPathEdit_ = NamedControl<QLineEdit>(names::FlightPathEdit,
                                              "From the source to the detector, in metres");
    auto* twoThetaLabel =
        NamedControl<QLabel>(names::TwoThetaLabel, nullptr, QStringLiteral("2\u03b8 (\u00b0):"));
    twoThetaEdit_ =
        NamedControl<QLineEdit>(names::TwoThetaEdit, "The detector's scattering angle, in degrees");
    auto* dMarkersLabel = NamedControl<QLabel>(names::DMarkersLabel, nullptr,
                                               QStringLiteral("&Markers at d (\u00c5):"));
    dMarkersEdit_ = NamedControl<QLineEdit>(
        names::DMarkersEdit, "d values to mark, separated by blanks, e.g. 2.03 1.43 1.17");
    dSpacingNote_ = WrappedLabel(names::DSpacingNote);
    dSpacingNote_->setVisible(false);
    for (QLineEdit* edit : {flightPathEdit_, twoThetaEdit_}) {
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) +
                              24);
    }
    flightPathLabel->setBuddy(flightPathEdit_);
    twoThetaLabel->setBuddy(twoThetaEdit_);
    dMarkersLabel->setBuddy(dMarkersEdit_);
    // What was typed before, in this window or another plot of the program's run.
    dSpacingBox_->setChecked(state_.dSpacingAxis);
    // These fields are filled before their signals are connected. ShowDSpacing writes all of them
    // back to the program's state at any change, so with the signals live the first text set would
    // overwrite the remembered values of those not yet filled.
    flightPathEdit_->setText(ToQString(state_.flightPath));
    twoThetaEdit_->setText(ToQString(state_.twoTheta));
    dMarkersEdit_->setText(ToQString(state_.dMarkers));

    auto* controls = new QHBoxLayout;
    controls->addWidget(axisLabel);
    controls->addWidget(axisList_);
    controls->addWidget(logAxisBox_);
    controls->addStretch(1);
    controls->addWidget(addButton);
    controls->addWidget(resetButton);
    auto* peak = new QHBoxLayout;
    peak->addWidget(peakLabel);
    peak->addWidget(peakFromEdit_);
    peak->addWidget(peakToEdit_);
    peak->addWidget(poleFigureButton_);
    peak->addStretch(1);
    auto* dSpacing = new QHBoxLayout;
    dSpacing->addWidget(dSpacingBox_);
    dSpacing->addWidget(flightPathLabel);
    dSpacing->addWidget(flightPathEdit_);
    dSpacing->addWidget(twoThetaLabel);
    dSpacing->addWidget(twoThetaEdit_);
    dSpacing->addWidget(dMarkersLabel);
    dSpacing->addWidget(dMarkersEdit_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(imageButton);
    buttons->addWidget(textButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notesLabel_);
    layout->addWidget(view_, 1);
    layout->addWidget(readout_);
    layout->addLayout(controls);
    layout->addLayout(peak);
    layout->addLayout(dSpacing);
    layout->addWidget(dSpacingNote_);
    layout->addLayout(buttons);

    connect(axisList_, &QComboBox::currentIndexChanged, this, &SpectrumPlotWindow::Redraw);
    connect(logAxisBox_, &QCheckBox::toggled, this, &SpectrumPlotWindow::Redraw);
    connect(addButton, &QPushButton::clicked, this, &SpectrumPlotWindow::ChooseAndAdd);
    connect(resetButton, &QPushButton::clicked, this, [this] {
        // While the range widens, the old fine step would produce a huge number of ticks. A view 4
        // channels wide gets a step of 5000 for the moment; the change of range then calls
        // NiceTicks, which sets the proper one.
        x_->setTickInterval(NiceStep((x_->max() - x_->min()) * 1e3));  // see Redraw
        chart_->zoomReset();
    });
    connect(imageButton, &QPushButton::clicked, this, &SpectrumPlotWindow::SaveImage);
    connect(textButton, &QPushButton::clicked, this, &SpectrumPlotWindow::SaveText);
    connect(view_, &SpectrumChartView::WindowChosen, this, &SpectrumPlotWindow::TakeDraggedWindow);
    for (QLineEdit* edit : {peakFromEdit_, peakToEdit_}) {
        connect(edit, &QLineEdit::textChanged, this, &SpectrumPlotWindow::ShowPeakBand);
    }
    connect(poleFigureButton_, &QPushButton::clicked, this, &SpectrumPlotWindow::OpenPoleFigure);
    connect(dSpacingBox_, &QCheckBox::toggled, this, &SpectrumPlotWindow::ShowDSpacing);
    for (QLineEdit* edit : {flightPathEdit_, twoThetaEdit_, dMarkersEdit_}) {
        connect(edit, &QLineEdit::textChanged, this, &SpectrumPlotWindow::ShowDSpacing);
    }
    // Zooming, panning, the zoom reset and Redraw all change this range, so this is the one place
    // where the ticks, the heights of the value axes and the d-spacing axis with its markers are
    // brought into line with what is in view.
    connect(x_, &QValueAxis::rangeChanged, this, [this] {
        NiceTicks(*x_);
        FitValueAxes();
        ShowDSpacing();
    });
    connect(view_, &SpectrumChartView::PointerMoved, this, &SpectrumPlotWindow::ShowReadout);
    // Filling the fields above called no slot, so the state restored into them is applied here:
    // which fields are enabled, the note and the top axis.
    ShowDSpacing();
    resize(860, 560);
}

PlotAxis SpectrumPlotWindow::Axis() const {
    return axisList_->currentIndex() == 1 ? PlotAxis::TimeOfFlight : PlotAxis::Channel;
}

std::optional<std::vector<SpectrumPlotData>> ReadSpectrumPlots(
    QWidget& waiting, const DataFileReads& reads, const std::vector<std::string>& paths,
    const ConversionSettings& settings) {
    // The work gets copies of the reader, the paths and the settings, so it does not depend on the
    // caller's variables while it runs apart from the window.
    return ReadOffTheWindow<std::vector<SpectrumPlotData>>(
        waiting, ChosenFilesText(paths), [plotSpectrum = reads.plotSpectrum, paths, settings] {
            std::vector<SpectrumPlotData> plots;
            // One result for each path, in the same order: ShowPlots pairs the two lists by index.
            for (const std::string& path : paths) plots.push_back(plotSpectrum(path, settings));
            return plots;
        });
}

// Replaces what is plotted, but only once the read has delivered; when it gives nothing, the old
// plot stays as it was.
void SpectrumPlotWindow::ShowFiles(const std::vector<std::string>& paths) {
    std::optional<std::vector<SpectrumPlotData>> plots =
        ReadSpectrumPlots(*this, state_.reads, paths, settings_);
    if (plots) ShowPlots(paths, std::move(*plots), false);
}

void SpectrumPlotWindow::AddFiles(const std::vector<std::string>& paths) {
    std::optional<std::vector<SpectrumPlotData>> plots =
        ReadSpectrumPlots(*this, state_.reads, paths, settings_);
    if (plots) ShowPlots(paths, std::move(*plots), true);
}

// paths_ and notes_ get one entry for each file, while curves_ is one flat list to which a file
// may add several curves or none. An index into curves_ is therefore no index into paths_. A file
// with an error is entered too, so that its note is shown.
void SpectrumPlotWindow::ShowPlots(const std::vector<std::string>& paths,
                                   std::vector<SpectrumPlotData> plots, bool add) {
    if (!add) {
        curves_.clear();
        notes_.clear();
        paths_.clear();
    }
    for (std::size_t i = 0; i < plots.size() && i < paths.size(); ++i) {
        SpectrumPlotData& plot = plots[i];
        paths_.push_back(paths[i]);
        // A title "A", an error "B" and the notes "C" and "D" become "A: B C D", one line of the
        // label.
        std::string note = plot.title;
        if (!plot.error.empty()) note += ": " + plot.error;
        for (const std::string& line : plot.notes) note += " " + line;
        notes_.push_back(std::move(note));
        for (SpectrumCurve& curve : plot.curves) curves_.push_back(std::move(curve));
    }
    ShowNotes();
    Redraw();
}

void SpectrumPlotWindow::ShowNotes() {
    notesLabel_->setText(JoinedText(notes_, QStringLiteral("\n")));
    // paths_.front() exists whenever there are curves, since ShowPlots enters a file's path before
    // its curves. With files but no curves the plain title stays.
    setWindowTitle(curves_.empty()
                       ? QStringLiteral("Spectrum plot")
                       : QStringLiteral("Spectrum plot: ") + ToQString(FileNameOf(paths_.front())) +
                             (paths_.size() > 1 ? QStringLiteral(" and more") : QString()));
}

QAbstractAxis* SpectrumPlotWindow::ValueAxis(CurveRole role) const {
    return valueAxes_[static_cast<std::size_t>(role)];
}

// A linear and a logarithmic axis are different classes, so a change of scale needs new objects.
// Redraw calls this after it has removed the series, and attaches the new ones to the new axes.
void SpectrumPlotWindow::ReplaceValueAxes(bool logarithmic) {
    for (QAbstractAxis*& axis : valueAxes_) {
        if (axis == nullptr) continue;
        // removeAxis hands the axis back to the caller, who then has to delete it. The pointer is
        // cleared because a role without curves gets no new axis below.
        chart_->removeAxis(axis);
        delete axis;
        axis = nullptr;
    }
    // Counts on the left; the vanadium spectrum and the normalised result, which are of other
    // sizes, each on an axis of its own at the right.
    for (CurveRole role : {CurveRole::Counts, CurveRole::Corrected, CurveRole::Vanadium}) {
        const bool shown = std::any_of(curves_.begin(), curves_.end(),
                                       [&](const SpectrumCurve& c) { return c.role == role; });
        // The counts axis is made even without a curve to show. For the other roles a missing axis
        // stays null in valueAxes_, which FitValueAxes tests for.
        if (!shown && role != CurveRole::Counts) continue;
        QAbstractAxis* axis = nullptr;
        if (logarithmic) {
            auto* log = new QLogValueAxis;
            log->setBase(10);
            log->setLabelFormat(QStringLiteral("%.0f"));  // one notation, never 1e+06
            axis = log;
        } else {
            auto* linear = new QValueAxis;
            linear->setLabelFormat(QStringLiteral("%.0f"));
            linear->setTickType(QValueAxis::TicksDynamic);
            axis = linear;
        }
        axis->setTitleText(role == CurveRole::Counts      ? QStringLiteral("Counts")
                           : role == CurveRole::Corrected ? QStringLiteral("Normalized intensity")
                                                          : QStringLiteral("Vanadium spectrum"));
        axis->setLabelsFont(font());
        axis->setTitleFont(font());
        chart_->addAxis(axis, role == CurveRole::Counts ? Qt::AlignLeft : Qt::AlignRight);
        valueAxes_[static_cast<std::size_t>(role)] = axis;
    }
}

// Rebuilds the drawing from curves_ and the controls. The order matters: old series go, the value
// axes are replaced, the points are computed, the ranges are set from them, and only then do the
// new series come in. Each curve finds an axis for its role, because ReplaceValueAxes has just
// looked through the same curves.
void SpectrumPlotWindow::Redraw() {
    chart_->removeAllSeries();
    const PlotAxis axis = Axis();
    const bool logarithmic = logAxisBox_->isChecked();
    ReplaceValueAxes(logarithmic);
    x_->setTitleText(QString::fromLatin1(AxisCaption(axis)));

    points_.clear();
    double left = std::numeric_limits<double>::max(), right = std::numeric_limits<double>::lowest();
    for (const SpectrumCurve& curve : curves_) {
        // An entry is added even for a curve without channels, so that points_[i] stays the
        // drawing of curves_[i]; FitValueAxes and the loop below rely on it.
        points_.push_back(PointsOf(curve, axis, logarithmic));
        if (points_.back().isEmpty()) continue;
        // The first and last points are taken for the extremes, which holds as long as the axis
        // value grows with the channel.
        left = std::min(left, points_.back().front().x());
        right = std::max(right, points_.back().back().x());
    }
    // Without curves, or with a single channel where both ends coincide, the axis gets a range
    // from 0 to 1 instead of an empty one.
    if (curves_.empty() || !(right > left)) {
        left = 0;
        right = 1;
    }
    // The ranges first: every change of them lays out every series shown. The axis ends at the
    // first and the last channel; its ticks are round (NiceTicks, on every change of range).
    // Dynamic ticks lay out every tick of a range at once: the step first, or a step of a
    // zoomed-in view would make a tick for every few channels of the whole spectrum.
    x_->setTickInterval(NiceStep((right - left) / 6));
    x_->setRange(left, right);
    // Called directly as well, because the axis reports no change when the new range equals the
    // old one. That happens when just the logarithmic scale is switched, and the value axes are
    // new then.
    FitValueAxes();
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        auto* series = new QLineSeries;
        series->setName(ToQString(curves_[i].label));
        series->replace(points_[i]);
        series->setPen(CurvePen(i, curves_[i].role));
        chart_->addSeries(series);
        // An axis can be attached only to a series the chart already holds, so addSeries comes
        // first.
        series->attachAxis(x_);
        series->attachAxis(ValueAxis(curves_[i].role));
    }
    chart_->legend()->setAlignment(curves_.size() > CurvesInABottomLegend ? Qt::AlignRight
                                                                          : Qt::AlignBottom);
    // Both are placed in values of the horizontal axis, so they have to be computed anew after a
    // switch between channels and time of flight, even when the range stays the same. New files
    // can also change whether the pole figure button is enabled.
    ShowPeakBand();
    ShowDSpacing();
}

// Fits each role's axis to its own curves, from the points kept in points_, so it costs no new
// computation of the curves while zooming or panning.
void SpectrumPlotWindow::FitValueAxes() {
    const double left = x_->min();
    const double right = x_->max();
    const bool logarithmic = logAxisBox_->isChecked();
    for (CurveRole role : {CurveRole::Counts, CurveRole::Corrected, CurveRole::Vanadium}) {
        QAbstractAxis* axis = ValueAxis(role);
        if (axis == nullptr) continue;
        // The range of what is in view, so that a zoomed-in peak fills the height.
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (std::size_t i = 0; i < curves_.size() && i < points_.size(); ++i) {
            if (curves_[i].role != role) continue;
            for (const QPointF& point : points_[i]) {
                if (point.x() < left || point.x() > right) continue;
                low = std::min(low, point.y());
                high = std::max(high, point.y());
            }
        }
        // Nothing is in view, or all of it has one height. On a linear axis an empty view becomes
        // 0 to 1 and a flat 40 becomes 0 to 40; on a logarithmic one, points all on the floor give
        // 0.5 to 5 before the headroom is added.
        if (!(high > low)) {
            low = logarithmic ? LogFloor : 0;
            high = std::max(low * 10, std::max(high, 1.0));
        }
        if (logarithmic) {
            // The lower end never falls below the floor the points were raised to, and the factor
            // leaves some room above the highest one.
            axis->setRange(std::max(low, LogFloor), high * 1.5);
        } else {
            // The cast holds because ReplaceValueAxes made the axes from the same check box, and
            // switching the box goes through Redraw, which replaces them before it fits them.
            auto* linear = static_cast<QValueAxis*>(axis);
            const double bottom = std::min(low, 0.0);
            const double step = NiceStep((high - bottom) / 5);
            // The top goes 2% above the highest point and then up to a whole step: a maximum of
            // 730 over 0 has a step of 100, 744.6 needs 8 steps, and the axis ends at 800.
            linear->setRange(bottom, std::ceil(high * 1.02 / step) * step);
            NiceTicks(*linear);
        }
    }
}

void SpectrumPlotWindow::ShowReadout(double at) {
    if (curves_.empty()) {
        readout_->clear();
        return;
    }
    // The channel of the first curve under the pointer, its time of flight, and every curve's
    // value there.
    const SpectrumCurve& first = curves_.front();
    // Turns the time back into a channel with the first curve's own scale: if that starts at 8
    // with a step of 8, a pointer at 50 gives 5.25, which rounds to channel 5. A curve without a
    // positive step is read at channel 0.
    const double c = Axis() == PlotAxis::Channel
                         ? at
                         : (first.timeStep > 0 ? (at - first.firstTime) / first.timeStep : 0);
    const long channel = std::lround(c);
    // Beside the first curve's channels there is nothing to read, and the text is cleared so that
    // no old values stand there.
    if (channel < 0 || channel >= static_cast<long>(first.values.size())) {
        readout_->clear();
        return;
    }
    const auto index = static_cast<std::size_t>(channel);
    QStringList parts{QStringLiteral("channel %1, %2 \u00b5s")
                          .arg(channel)
                          .arg(AxisValue(first, index, PlotAxis::TimeOfFlight), 0, 'f', 0)};
    // The other curves are read at the same channel number, not at the same time. Those too short
    // to have that channel are left out.
    for (const SpectrumCurve& curve : curves_) {
        if (index >= curve.values.size()) continue;
        parts << ToQString(curve.label) + QStringLiteral(": ") +
                     QString::number(curve.values[index], 'f',
                                     curve.role == CurveRole::Vanadium ? 2 : 0);
    }
    readout_->setText(parts.join(QStringLiteral("; ")));
}

// Null until OpenPoleFigure has opened a figure for the first time.
PeakPoleFigureWindow* SpectrumPlotWindow::PoleFigures() const {
    return poleFigures_;
}

std::optional<TofWindow> SpectrumPlotWindow::PeakWindow() const {
    const auto from = TypedNumber(*peakFromEdit_);
    const auto to = TypedNumber(*peakToEdit_);
    // Equal ends are a valid window. The negated comparison also turns away a NaN, which no
    // comparison accepts.
    if (!from || !to || !(*to >= *from)) return std::nullopt;
    return TofWindow{*from, *to};
}

void SpectrumPlotWindow::TakeDraggedWindow(double from, double to) {
    // Channel c lies at (c + 1) x the channel width, as everywhere in the program.
    if (Axis() == PlotAxis::Channel) {
        // The fields hold times whatever the axis shows, so a drag over channels is first rounded
        // to whole channels and then converted: at a channel width of 8, channel 99 becomes 100 x
        // 8 = 800.
        from = ChannelTime(static_cast<int>(std::lround(from)), settings_.channelWidth);
        to = ChannelTime(static_cast<int>(std::lround(to)), settings_.channelWidth);
    }
    // Setting each text calls ShowPeakBand through textChanged. After the first, the new start may
    // be paired with the old end for a moment; the second settles the band at the rounded values.
    peakFromEdit_->setText(QString::number(std::lround(from)));
    peakToEdit_->setText(QString::number(std::lround(to)));
}

void SpectrumPlotWindow::ShowPeakBand() {
    const std::optional<TofWindow> window = PeakWindow();
    // Depends on the files as well as on the fields, which is why Redraw calls this method too.
    poleFigureButton_->setEnabled(window.has_value() && !VorkSampleFile().empty());
    if (!window) {
        view_->SetBand(std::nullopt);
        return;
    }
    if (Axis() == PlotAxis::TimeOfFlight) {
        view_->SetBand(std::pair{window->from, window->to});
    } else {
        const double width = settings_.channelWidth;
        // The reverse of the conversion in TakeDraggedWindow: at a channel width of 8, a time of
        // 800 lies at 800 / 8 - 1 = channel 99.
        view_->SetBand(std::pair{window->from / width - 1, window->to / width - 1});
    }
}

// AxisAtTime is the reverse of this method and picks between the same cases; a change to one needs
// the same change in the other, or the d markers no longer agree with the d-spacing axis.
double SpectrumPlotWindow::TimeAt(double at) const {
    if (Axis() == PlotAxis::TimeOfFlight) return at;
    // Channel c at (c + 1) x the channel width, or as the first curve's file says.
    if (curves_.empty() || !(curves_.front().timeStep > 0)) {
        return (at + 1) * settings_.channelWidth;
    }
    // With a first time and a step of 8 each, position 99 gives 8 + 99 x 8 = 800. Positions
    // between channels are allowed, as the ends of a zoomed view seldom fall on one.
    return curves_.front().firstTime + at * curves_.front().timeStep;
}

double SpectrumPlotWindow::AxisAtTime(double timeOfFlight) const {
    if (Axis() == PlotAxis::TimeOfFlight) return timeOfFlight;
    if (curves_.empty() || !(curves_.front().timeStep > 0)) {
        return timeOfFlight / settings_.channelWidth - 1;
    }
    return (timeOfFlight - curves_.front().firstTime) / curves_.front().timeStep;
}

void SpectrumPlotWindow::ShowDSpacing() {
    // The state is written before anything is checked, so half-typed text is remembered as well
    // and a plot opened later starts with it.
    state_.dSpacingAxis = dSpacingBox_->isChecked();
    state_.flightPath = ToStdString(flightPathEdit_->text());
    state_.twoTheta = ToStdString(twoThetaEdit_->text());
    state_.dMarkers = ToStdString(dMarkersEdit_->text());
    const bool on = dSpacingBox_->isChecked();
    for (QLineEdit* edit : {flightPathEdit_, twoThetaEdit_, dMarkersEdit_}) edit->setEnabled(on);
    // A text that is no number is as wrong as a flight path of 0: the same message.
    const double nothing = std::numeric_limits<double>::quiet_NaN();
    const DiffractionGeometry geometry{TypedNumber(*flightPathEdit_).value_or(nothing),
                                       TypedNumber(*twoThetaEdit_).value_or(nothing)};
    const DValueList markers = ParseDValues(state_.dMarkers);
    std::string error;
    // A field still empty is a matter of finishing the entry, so it gets a prompt of its own
    // instead of the geometry's error.
    if (on && (flightPathEdit_->text().trimmed().isEmpty() ||
               twoThetaEdit_->text().trimmed().isEmpty())) {
        error = "Enter the flight path and 2\u03b8.";
    } else if (on) {
        error = GeometryError(geometry);
        // An error in the geometry comes first; the one in the marker list is shown once the
        // geometry is valid.
        if (error.empty()) error = markers.error;
    }
    dSpacingNote_->setText(ToQString(error));
    dSpacingNote_->setVisible(!error.empty());
    // Only the geometry decides here. With a mistake in the marker list the note appears, but the
    // axis stays and the values that were parsed are still marked.
    const bool shown = on && GeometryError(geometry).empty();
    dAxis_->setVisible(shown);
    if (!shown) {
        // Markers placed earlier would otherwise stay on the chart after the axis is switched off
        // or its geometry becomes invalid.
        view_->SetMarkers({});
        return;
    }
    // d is linear in the time of flight, and so in either horizontal axis: the top axis spans
    // the d values of the ends of the bottom one.
    const double low = DSpacingOf(TimeAt(x_->min()), geometry);
    const double high = DSpacingOf(TimeAt(x_->max()), geometry);
    const double step = NiceStep((high - low) / 6);
    // The step goes before the range for the same reason as in Redraw. NiceTicks can follow only
    // after the range, from which it takes the step and the decimals of the labels.
    dAxis_->setTickInterval(step);
    dAxis_->setRange(low, high);
    NiceTicks(*dAxis_);
    std::vector<SpectrumChartView::Marker> placed;
    for (double d : markers.values) {
        // Each d value becomes a time and then a position on the current horizontal axis. Those
        // outside the view are passed on too; the chart view skips them when it paints.
        placed.push_back({AxisAtTime(TimeOfFlightOf(d, geometry)),
                          QString::number(d, 'g', 6) + QStringLiteral(" \u00c5")});
    }
    view_->SetMarkers(std::move(placed));
}

// The first file in the plot whose extension is one character and two digits and names a VORK
// detector; an empty string when there is none, which the callers take as a no.
std::string SpectrumPlotWindow::VorkSampleFile() const {
    for (const std::string& path : paths_) {
        const std::string extension = ExtensionOf(path);
        // The length is tested before the characters are looked at, so a shorter extension is not
        // read past its end. isdigit needs the cast, as a negative char is not a valid argument
        // for it.
        if (VorkDetectorOfExtension(extension) >= 0 && extension.size() == 3 &&
            std::isdigit(static_cast<unsigned char>(extension[1])) &&
            std::isdigit(static_cast<unsigned char>(extension[2]))) {
            return path;
        }
    }
    return {};
}

void SpectrumPlotWindow::OpenPoleFigure() {
    const std::optional<TofWindow> window = PeakWindow();
    const std::string sampleFile = VorkSampleFile();
    // The button is disabled in these cases, but the method checks for itself, since it needs both
    // values.
    if (!window || sampleFile.empty()) return;
    const PeakChannelsResult channels =
        ChannelsOfWindow(*window, settings_, DefaultBackgroundChannels);
    // A typed window may have no usable channels even though its ends are valid numbers; the
    // reason goes to the user and nothing is read.
    if (!channels.channels) {
        host_.ShowWarning("No pole figure: " + channels.error + ".");
        return;
    }
    // The whole sample is read: off the window's thread, which a stalled share must not hold.
    std::optional<PeakPoleFigure> figure = ReadOffTheWindow<PeakPoleFigure>(
        *this, SampleFilesText(sampleFile),
        [peakPoleFigure = state_.reads.peakPoleFigure, sampleFile, settings = settings_,
         peak = *channels.channels] {
            return peakPoleFigure(sampleFile, settings, settings.vork, {peak});
        });
    // The user may give up on the read; then no window is made or changed.
    if (!figure) return;
    // One window serves all the pole figures of this plot: it is made for the first one, with the
    // plot as its parent, and later ones are added to it. It is placed just this once, so it stays
    // where the user moves it.
    if (poleFigures_ == nullptr) {
        poleFigures_ = new PeakPoleFigureWindow(state_, host_, this);
        // Beside the plot, not over it.
        poleFigures_->move(frameGeometry().topRight() + QPoint(8, 0));
    }
    poleFigures_->AddFigure(std::move(*figure));
    poleFigures_->show();
    poleFigures_->raise();
}

std::string SpectrumPlotWindow::DataFolder() const {
    return paths_.empty() ? std::string() : FolderOf(paths_.front());
}

void SpectrumPlotWindow::ChooseAndAdd() {
    // The folder last viewed wins over that of the plotted files. As one of the two choices is a
    // temporary, the expression makes a new string, which the reference keeps alive; the change of
    // viewFolder below does not touch it.
    const std::string& start = state_.viewFolder.empty() ? DataFolder() : state_.viewFolder;
    const std::vector<std::string> paths =
        host_.ChooseFilesToView("Add spectrum or GSAS data files to the plot", true, start);
    // With no file chosen the remembered folder is kept. Otherwise it is updated before the read,
    // and so even if the user gives up on that.
    if (paths.empty()) return;
    state_.viewFolder = FolderOf(paths.front());
    AddFiles(paths);
}

// Named after the first file in the plot; without files the picture is called "spectrum_plot.png".
std::string SpectrumPlotWindow::ExportName(std::string_view suffix) const {
    return (paths_.empty() ? std::string("spectrum") : FileNameOf(paths_.front())) + "_plot" +
           std::string(suffix);
}

void SpectrumPlotWindow::SaveImage() {
    // The picture says what it shows: the window's title and the files' notes above the chart.
    QStringList header{windowTitle()};
    for (const std::string& note : notes_) header << ToQString(note);
    const QFontMetrics metrics(font());
    // One line for the title and one for each note, and 8 pixels of margin: with two notes and
    // lines of 15 pixels that is 3 x 15 + 8 = 53, added to the chart's height.
    const int headerHeight = static_cast<int>(header.size()) * metrics.height() + 8;
    const QSize chart = view_->size();
    ExportPicture(host_, state_, "Save the plot as a picture", ExportName(".png"), DataFolder(),
                  QSize(chart.width(), chart.height() + headerHeight),
                  [this, header, headerHeight, chart](QPainter& painter, QSize) {
                      painter.setFont(font());
                      painter.setPen(palette().color(QPalette::WindowText));
                      const QFontMetrics lines(font());
                      for (qsizetype i = 0; i < header.size(); ++i) {
                          // Text is placed by its baseline, hence the ascent; half of the 8 pixels
                          // of margin is above the first line.
                          painter.drawText(
                              QPoint(6, 4 + lines.ascent() + static_cast<int>(i) * lines.height()),
                              header[i]);
                      }
                      // Drawing the view and not just the chart brings the peak band and the d
                      // markers into the picture, as the view paints those in its foreground.
                      view_->render(&painter, QRectF(QPointF(0, headerHeight), QSizeF(chart)),
                                    view_->viewport()->rect());
                  });
}

void SpectrumPlotWindow::SaveText() {
    // The text is made from the curves and not from the drawn points, so channels raised to the
    // logarithmic floor on the screen are handed over with their real values. All channels are
    // passed on, whatever the zoom.
    ExportText(host_, state_, "Save the curves as text", "Text files (*.txt)", ExportName(".txt"),
               DataFolder(), CurvesAsText(curves_, Axis()));
}

}  // namespace vdx
