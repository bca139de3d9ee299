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

#include "core/paths.h"
#include "instruments/data_views.h"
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

QPen CurvePen(std::size_t index, CurveRole role) {
    QPen pen(QColor::fromRgb(CurveColours[index % CurveColourCount]));
    pen.setWidthF(1.2);
    const std::size_t cycle = index / CurveColourCount;
    if (role == CurveRole::Vanadium || cycle % 3 == 1) pen.setStyle(Qt::DashLine);
    if (cycle % 3 == 2) pen.setStyle(Qt::DotLine);
    return pen;
}

bool DarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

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
    ReplaceCountAxis(false);
    view_ = NamedControl<SpectrumChartView>(names::Chart, nullptr, chart_);
    view_->setAccessibleName(QStringLiteral("Spectrum chart"));
    view_->setMinimumSize(480, 300);

    auto* axisLabel =
        NamedControl<QLabel>(names::AxisLabel, nullptr, QStringLiteral("&Horizontal axis:"));
    axisList_ = NamedControl<QComboBox>(names::AxisList, "What the horizontal axis shows");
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
        QStringLiteral("Drag a rectangle to zoom in, right-click to zoom out; the wheel zooms, "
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
    poleFigureButton_->setEnabled(false);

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
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(imageButton);
    buttons->addWidget(textButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notesLabel_);
    layout->addWidget(view_, 1);
    layout->addLayout(controls);
    layout->addLayout(peak);
    layout->addLayout(buttons);

    connect(axisList_, &QComboBox::currentIndexChanged, this, &SpectrumPlotWindow::Redraw);
    connect(logAxisBox_, &QCheckBox::toggled, this, &SpectrumPlotWindow::Redraw);
    connect(addButton, &QPushButton::clicked, this, &SpectrumPlotWindow::ChooseAndAdd);
    connect(resetButton, &QPushButton::clicked, chart_, &QChart::zoomReset);
    connect(imageButton, &QPushButton::clicked, this, &SpectrumPlotWindow::SaveImage);
    connect(textButton, &QPushButton::clicked, this, &SpectrumPlotWindow::SaveText);
    connect(view_, &SpectrumChartView::WindowChosen, this, &SpectrumPlotWindow::TakeDraggedWindow);
    for (QLineEdit* edit : {peakFromEdit_, peakToEdit_}) {
        connect(edit, &QLineEdit::textChanged, this, &SpectrumPlotWindow::ShowPeakBand);
    }
    connect(poleFigureButton_, &QPushButton::clicked, this, &SpectrumPlotWindow::OpenPoleFigure);
    resize(860, 560);
}

PlotAxis SpectrumPlotWindow::Axis() const {
    return axisList_->currentIndex() == 1 ? PlotAxis::TimeOfFlight : PlotAxis::Channel;
}

void SpectrumPlotWindow::ShowFiles(const std::vector<std::string>& paths) {
    curves_.clear();
    notes_.clear();
    paths_.clear();
    AddFiles(paths);
}

void SpectrumPlotWindow::AddFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        SpectrumPlotData plot = SpectrumPlotOf(path, settings_);
        paths_.push_back(path);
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
    setWindowTitle(curves_.empty()
                       ? QStringLiteral("Spectrum plot")
                       : QStringLiteral("Spectrum plot: ") + ToQString(FileNameOf(paths_.front())) +
                             (paths_.size() > 1 ? QStringLiteral(" and more") : QString()));
}

void SpectrumPlotWindow::ReplaceCountAxis(bool logarithmic) {
    if (y_ != nullptr) {
        chart_->removeAxis(y_);
        delete y_;
    }
    if (logarithmic) {
        auto* log = new QLogValueAxis;
        log->setBase(10);
        log->setLabelFormat(QStringLiteral("%g"));
        y_ = log;
    } else {
        auto* linear = new QValueAxis;
        linear->setLabelFormat(QStringLiteral("%.0f"));
        y_ = linear;
    }
    y_->setTitleText(QStringLiteral("Counts"));
    y_->setLabelsFont(font());
    y_->setTitleFont(font());
    chart_->addAxis(y_, Qt::AlignLeft);
}

void SpectrumPlotWindow::Redraw() {
    chart_->removeAllSeries();
    const PlotAxis axis = Axis();
    const bool logarithmic = logAxisBox_->isChecked();
    if (logarithmic != (y_->type() == QAbstractAxis::AxisTypeLogValue)) {
        ReplaceCountAxis(logarithmic);
    }
    x_->setTitleText(QString::fromLatin1(AxisCaption(axis)));

    std::vector<QList<QPointF>> points;
    double left = std::numeric_limits<double>::max(), right = std::numeric_limits<double>::lowest();
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    for (const SpectrumCurve& curve : curves_) {
        points.push_back(PointsOf(curve, axis, logarithmic));
        for (const QPointF& point : points.back()) {
            left = std::min(left, point.x());
            right = std::max(right, point.x());
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
    }
    if (curves_.empty() || !(right > left)) {
        left = 0;
        right = 1;
    }
    if (curves_.empty() || !(high > low)) {
        low = logarithmic ? LogFloor : 0;
        high = std::max(low * 10, 1.0);
    }
    // The ranges first: every change of them lays out every series shown. Round ends and
    // ticks on the linear axes, as a reader of the plot expects.
    x_->setRange(left, right);
    x_->applyNiceNumbers();
    if (logarithmic) {
        y_->setRange(std::max(low, LogFloor), high * 1.5);
    } else {
        auto* linear = static_cast<QValueAxis*>(y_);
        linear->setRange(std::min(low, 0.0), high);
        linear->applyNiceNumbers();
    }
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        auto* series = new QLineSeries;
        series->setName(ToQString(curves_[i].label));
        series->replace(points[i]);
        series->setPen(CurvePen(i, curves_[i].role));
        chart_->addSeries(series);
        series->attachAxis(x_);
        series->attachAxis(y_);
    }
    chart_->legend()->setAlignment(curves_.size() > CurvesInABottomLegend ? Qt::AlignRight
                                                                          : Qt::AlignBottom);
    ShowPeakBand();
}

PeakPoleFigureWindow* SpectrumPlotWindow::PoleFigures() const {
    return poleFigures_;
}

std::optional<TofWindow> SpectrumPlotWindow::PeakWindow() const {
    // Typed with "." or with the user's decimal separator.
    auto number = [](const QLineEdit* edit) -> std::optional<double> {
        bool ok = false;
        double value = QLocale::c().toDouble(edit->text().trimmed(), &ok);
        if (!ok) value = QLocale().toDouble(edit->text().trimmed(), &ok);
        return ok ? std::optional(value) : std::nullopt;
    };
    const auto from = number(peakFromEdit_);
    const auto to = number(peakToEdit_);
    if (!from || !to || !(*to >= *from)) return std::nullopt;
    return TofWindow{*from, *to};
}

void SpectrumPlotWindow::TakeDraggedWindow(double from, double to) {
    // Channel c lies at (c + 1) x the channel width, as everywhere in the program.
    if (Axis() == PlotAxis::Channel) {
        from = ChannelTime(static_cast<int>(std::lround(from)), settings_.channelWidth);
        to = ChannelTime(static_cast<int>(std::lround(to)), settings_.channelWidth);
    }
    peakFromEdit_->setText(QString::number(std::lround(from)));
    peakToEdit_->setText(QString::number(std::lround(to)));
}

void SpectrumPlotWindow::ShowPeakBand() {
    const std::optional<TofWindow> window = PeakWindow();
    poleFigureButton_->setEnabled(window.has_value() && !VorkSampleFile().empty());
    if (!window) {
        view_->SetBand(std::nullopt);
        return;
    }
    if (Axis() == PlotAxis::TimeOfFlight) {
        view_->SetBand(std::pair{window->from, window->to});
    } else {
        const double width = settings_.channelWidth;
        view_->SetBand(std::pair{window->from / width - 1, window->to / width - 1});
    }
}

std::string SpectrumPlotWindow::VorkSampleFile() const {
    for (const std::string& path : paths_) {
        const std::string extension = ExtensionOf(path);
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
    if (!window || sampleFile.empty()) return;
    const PeakChannelsResult channels =
        ChannelsOfWindow(*window, settings_, DefaultBackgroundChannels);
    if (!channels.channels) {
        host_.ShowWarning("No pole figure: " + channels.error + ".");
        return;
    }
    PeakPoleFigure figure =
        VorkPeakPoleFigure(sampleFile, settings_, settings_.vork, {*channels.channels});
    if (poleFigures_ == nullptr) {
        poleFigures_ = new PeakPoleFigureWindow(state_, host_, this);
        // Beside the plot, not over it.
        poleFigures_->move(frameGeometry().topRight() + QPoint(8, 0));
    }
    poleFigures_->AddFigure(std::move(figure));
    poleFigures_->show();
    poleFigures_->raise();
}

std::string SpectrumPlotWindow::DataFolder() const {
    return paths_.empty() ? std::string() : FolderOf(paths_.front());
}

void SpectrumPlotWindow::ChooseAndAdd() {
    const std::string& start = state_.viewFolder.empty() ? DataFolder() : state_.viewFolder;
    const std::vector<std::string> paths =
        host_.ChooseFilesToView("Add spectrum or GSAS data files to the plot", true, start);
    if (paths.empty()) return;
    state_.viewFolder = FolderOf(paths.front());
    AddFiles(paths);
}

std::string SpectrumPlotWindow::ExportName(std::string_view suffix) const {
    return (paths_.empty() ? std::string("spectrum") : FileNameOf(paths_.front())) + "_plot" +
           std::string(suffix);
}

void SpectrumPlotWindow::SaveImage() {
    ExportPicture(host_, state_, "Save the plot as a picture", ExportName(".png"), DataFolder(),
                  view_->size(), [this](QPainter& painter, QSize size) {
                      view_->render(&painter, QRectF(QPointF(0, 0), size),
                                    view_->viewport()->rect());
                  });
}

void SpectrumPlotWindow::SaveText() {
    ExportText(host_, state_, "Save the curves as text", "Text files (*.txt)", ExportName(".txt"),
               DataFolder(), CurvesAsText(curves_, Axis()));
}

}  // namespace vdx
