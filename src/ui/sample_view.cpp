// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sample_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "core/paths.h"
#include "instruments/data_views.h"
#include "ui/chosen_file_read.h"
#include "ui/named_control.h"
#include "ui/pole_figure_window.h"
#include "ui/qt_text.h"
#include "ui/sample_map_widget.h"
#include "ui/view_export.h"
#include "ui/view_kit.h"
#include "vork/byte_order_hint.h"
#include "vork/peak_pole_figure.h"
#include "vork/pole_coverage.h"

namespace vdx {

namespace {

namespace names = sample_view_names;

}  // namespace

// Builds the window round one inspected sample and connects the map to its description, plots,
// pole figure and picture export. OpenSampleView reads the files first and creates the view only
// if that succeeded. From then on the map's signals drive DescribeCell and OpenCell, while the
// colour controls drive Recolour, which reads the sample again and hands one value per cell to the
// map. The view owns the inspection and the map refers to it, so it must stay in place and
// unchanged while the map is in use.
SampleView::SampleView(SampleInspection inspection, const ConversionSettings& settings,
                       ProgramState& state, UiHost& host, QWidget* parent)
    : QWidget(parent),
      inspection_(std::move(inspection)),
      settings_(settings),
      state_(state),
      host_(host),
      plots_(*this, settings, state, host) {
    SetUpViewWindow(*this, names::Window,
                    QStringLiteral("Sample view: ") + ToQString(inspection_.title));

    // From here on only the member may be read: the constructor's parameter has been moved from
    // and is left without its contents.
    std::string heading = inspection_.title;
    if (!inspection_.folder.empty()) heading += " in " + inspection_.folder;
    heading += ", read as " + inspection_.readAs;
    auto* headingLabel = ViewHeading(names::Heading, ToQString(heading));
    // A file with findings is there too: the view counts those without any as such, not as
    // "present" as the inspection report does.
    auto* summary = WrappedLabel(
        names::Summary,
        ToQString(StateSummaryLine(CountStates(inspection_), "file", "files", "without findings")));
    std::vector<std::string> checkLines;
    if (inspection_.byteOrderChecked) {
        checkLines = ByteOrderCheckLines(inspection_.byteOrder, ByteOrderOf(settings_.vork));
    }
    auto* byteOrder = WrappedLabel(names::ByteOrderCheck, JoinedText(checkLines, " "));
    // Hidden when there is nothing to say, so that the empty label takes no room in the layout.
    byteOrder->setVisible(!checkLines.empty());
    // A swapped byte order is the finding that matters most: it stands out, as the heading.
    if (JudgeByteOrder(inspection_.byteOrder) == ByteOrderVerdict::LooksSwapped) {
        byteOrder->setFont(headingLabel->font());
    }

    map_ = NamedControl<SampleMapWidget>(names::Map, nullptr, inspection_);
    auto* area = NamedControl<QScrollArea>(names::MapArea, nullptr);
    area->setWidget(map_);
    // The map grows with the window, and scroll bars appear once the view is smaller than the
    // map's minimum size hint.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // Focus given to the scroll area goes on to the map, so the arrow keys move the current cell
    // instead of scrolling.
    area->setFocusProxy(map_);

    cellDescription_ = SelectableLabel(names::CellDescription);
    auto* hint = WrappedLabel(
        names::Hint,
        QStringLiteral("Click a cell (or press Enter) to plot its spectrum, Ctrl+click to add it "
                       "to the plot; the arrow keys move between cells."));

    auto* logBox = LogScaleBox(names::LogScaleBox, "Colour the totals logarithmically",
                               "&Logarithmic colour scale");
    auto* poleButton = NamedControl<QPushButton>(names::PoleFigureButton,
                                                 "Show where the spectra lie on the pole figure",
                                                 QStringLiteral("&Pole figure..."));
    poleButton->setEnabled(inspection_.byteOrderChecked);  // VORK files carry angles
    auto* imageButton =
        SaveImageButton(names::SaveImageButton, "Save the map as a PNG, JPEG or SVG picture");
    auto* closeButton = CloseButton(names::CloseButton, *this);

    auto* colourLabel =
        NamedControl<QLabel>(names::ColourLabel, nullptr, QStringLiteral("C&olour by:"));
    colourList_ = NamedControl<QComboBox>(names::ColourList, "What the colours of the cells show");
    colourList_->addItem(QStringLiteral("total counts"));
    colourList_->addItem(QStringLiteral("peak window intensity"));
    // Peak colouring needs VORK files laid out as a grid; for a list in a single column the choice
    // stays at total counts.
    colourList_->setEnabled(inspection_.byteOrderChecked && inspection_.Columns() > 1);
    // The label's shortcut, Alt+O, moves the focus to the list.
    colourLabel->setBuddy(colourList_);
    peakFromEdit_ = NamedControl<QLineEdit>(
        names::PeakFromEdit, "Where the peak's window starts, time of flight in microseconds");
    peakToEdit_ = NamedControl<QLineEdit>(
        names::PeakToEdit, "Where the peak's window ends, time of flight in microseconds");
    for (QLineEdit* edit : {peakFromEdit_, peakToEdit_}) {
        edit->setPlaceholderText(QStringLiteral("\u00b5s"));
        // Wide enough for seven digits in the edit's own font, plus 24 pixels.
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) +
                              24);
        // Recolour enables both edits when the peak window is chosen.
        edit->setEnabled(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(logBox);
    buttons->addWidget(colourLabel);
    buttons->addWidget(colourList_);
    buttons->addWidget(peakFromEdit_);
    buttons->addWidget(peakToEdit_);
    buttons->addStretch(1);
    buttons->addWidget(poleButton);
    buttons->addWidget(imageButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel);
    layout->addWidget(summary);
    layout->addWidget(byteOrder);
    // The stretch factor gives spare height to the map, not to the labels.
    layout->addWidget(area, 1);
    layout->addWidget(cellDescription_);
    layout->addWidget(hint);
    layout->addLayout(buttons);

    connect(map_, &SampleMapWidget::CellActivated, this, &SampleView::OpenCell);
    // Connected before the next call, as slots run in the order of their connection: the label
    // holds the new cell's text before any slot connected later runs.
    connect(map_, &SampleMapWidget::CurrentCellChanged, this, &SampleView::DescribeCell);
    ReadCurrentCell(*map_, &SampleMapWidget::CurrentCellChanged, *cellDescription_,
                    QStringLiteral("Sample map"));
    connect(logBox, &QCheckBox::toggled, map_, &SampleMapWidget::SetLogarithmic);
    connect(poleButton, &QPushButton::clicked, this, &SampleView::OpenPoleFigure);
    connect(imageButton, &QPushButton::clicked, this, &SampleView::SaveImage);
    // Connected only now: adding the first item to an empty list changes its index from -1 to 0,
    // which would have called Recolour while the edits did not exist yet.
    connect(colourList_, &QComboBox::currentIndexChanged, this, &SampleView::Recolour);
    for (QLineEdit* edit : {peakFromEdit_, peakToEdit_}) {
        // Waits for Enter or the loss of focus, because with a valid window each call reads the
        // whole sample again.
        connect(edit, &QLineEdit::editingFinished, this, &SampleView::Recolour);
    }

    // The map starts at cell 0 without a signal, so the first description has to be set by hand.
    DescribeCell(map_->CurrentCell());
    const QSize hinted = map_->sizeHint();
    // Room for the other controls round the map, and never narrower than 640: a hint of 900 gives
    // 940, one of 500 gives 640.
    resize(std::max(hinted.width() + 40, 640), hinted.height() + 200);
    map_->setFocus();
}

SampleView::~SampleView() = default;

void SampleView::DescribeCell(std::size_t index) {
    // Also covers a sample without files, for which the current cell is still 0.
    if (index >= inspection_.files.size()) return;
    QString text = JoinedText(DescribeFile(inspection_.files[index], inspection_.fileBytes), ", ");
    const std::vector<double>& values = map_->CellValues();
    // Under total counts the map holds no values, and a NaN means that the cell has none; both
    // leave the peak out. A value of 1.5 reads "peak 1.500 × mean".
    if (index < values.size() && std::isfinite(values[index])) {
        text += QStringLiteral(", peak %1 \u00d7 mean").arg(values[index], 0, 'f', 3);
    }
    cellDescription_->setText(text);
}

void SampleView::Recolour() {
    // Index 1 is the second item added in the constructor, so the two must change together.
    const bool byPeak = colourList_->currentIndex() == 1;
    peakFromEdit_->setEnabled(byPeak);
    peakToEdit_->setEnabled(byPeak);
    bool fromOk = false, toOk = false;
    // The C locale reads "1234.5" with a decimal point whatever the user's regional settings.
    // Empty or unreadable text clears the flag.
    const double from = QLocale::c().toDouble(peakFromEdit_->text().trimmed(), &fromOk);
    const double to = QLocale::c().toDouble(peakToEdit_->text().trimmed(), &toOk);
    // Until both limits are numbers the map shows total counts, also while the user has filled in
    // just one of them. The check for files is needed for the front() below.
    if (!byPeak || !fromOk || !toOk || inspection_.files.empty()) {
        map_->ColourBy({}, {});
        DescribeCell(map_->CurrentCell());
        return;
    }
    const PeakChannelsResult channels =
        ChannelsOfWindow({from, to}, settings_, DefaultBackgroundChannels);
    // Numbers that give no usable window are reported, and the map keeps its present colours.
    if (!channels.channels) {
        host_.ShowWarning("No peak window: " + channels.error + ".");
        return;
    }
    // The whole grid, whatever the settings' ranges: the map shows every detector and position.
    VorkSettings whole = settings_.vork;
    whole.firstDetector = "A";
    whole.lastDetector = "S";
    whole.firstPosition = 0;
    whole.lastPosition = PositionCount - 1;
    // One file name stands for the whole sample here. For a list of files, which has no folder of
    // its own, the first file's full path serves.
    const std::string dataFile = inspection_.folder.empty()
                                     ? inspection_.files.front().path
                                     : JoinPath(inspection_.folder, inspection_.files.front().name);
    // The whole sample is read: off the window's thread, which a stalled share must not hold.
    // Given up, the map stays as it was.
    const std::optional<PeakPoleFigure> figure = ReadOffTheWindow<PeakPoleFigure>(
        *this, SampleFilesText(dataFile),
        [peakPoleFigure = state_.reads.peakPoleFigure, dataFile, settings = settings_, whole,
         peak = *channels.channels] { return peakPoleFigure(dataFile, settings, whole, {peak}); });
    if (!figure) return;
    // Starts with no value anywhere, so cells for which the figure has no point stay NaN and are
    // drawn as such.
    std::vector<double> values(inspection_.files.size(), std::nan(""));
    const std::vector<double> densities = InMultiplesOfMean(*figure, 0);
    for (std::size_t i = 0; i < figure->points.size(); ++i) {
        // The same row-after-row order as the map's cells, detectors being the rows: with 72
        // positions, detector 2 at position 10 is cell 154.
        const std::size_t cell = static_cast<std::size_t>(figure->points[i].detector) *
                                     static_cast<std::size_t>(PositionCount) +
                                 static_cast<std::size_t>(figure->points[i].position);
        // Drops a point whose cell lies past the end of the inspected files.
        if (cell < values.size()) values[cell] = densities[i];
    }
    map_->ColourBy(std::move(values), QStringLiteral("peak intensity in multiples of the mean, ") +
                                          ToQString(WindowCaption(*channels.channels)));
    // New colours do not change the current cell, so no signal would add the peak value to its
    // description.
    DescribeCell(map_->CurrentCell());
}

void SampleView::OpenCell(std::size_t index, bool add) {
    if (index >= inspection_.files.size()) return;
    const SpectrumFileFigures& file = inspection_.files[index];
    if (!file.opened) return;  // the description says it is missing
    // Ctrl arrives here as `add`, which the plots take along with the file's path.
    plots_.Open({file.path}, add);
}

void SampleView::OpenPoleFigure() {
    // Every click opens another window. The button is enabled for VORK files alone, which the
    // coverage computed here relies on.
    auto* window = new PoleFigureWindow(VorkSampleCoverage(inspection_), inspection_, settings_,
                                        state_, host_, this);
    window->show();
}

void SampleView::SaveImage() {
    // The sample's name, or the first file's for a list of files.
    const std::string stem =
        inspection_.files.empty() ? "sample" : BaseNameOf(inspection_.files.front().name);
    std::string folder = inspection_.folder;
    // Without a folder for the sample, the first opened file provides one; missing files are
    // passed over. If none was opened, the folder stays empty.
    for (const SpectrumFileFigures& file : inspection_.files) {
        if (!folder.empty()) break;
        if (file.opened) folder = FolderOf(file.path);
    }
    // Starts from the map's present size on the screen. The font is set in the callback because
    // Paint lays out with the map's font but writes with the painter's.
    ExportPicture(host_, state_, "Save the sample map as a picture", stem + "_map.png", folder,
                  map_->size(), [this](QPainter& painter, QSize size) {
                      painter.setFont(map_->font());
                      map_->Paint(painter, size);
                  });
}

// Returns nothing when the read is given up, so callers must test the result before using it.
std::optional<SampleInspection> ReadDataFiles(QWidget& waiting, const DataFileReads& reads,
                                              const std::vector<std::string>& files,
                                              const ConversionSettings& settings) {
    // A VORK sample is read whole, every file found by its name.
    const bool sample = settings.diffractometer != DiffractometerKind::Helmi &&
                        settings.vork.multipleFiles && !files.empty();
    // This text only tells the user what is being read; the inspection gets the full list of files
    // either way.
    const std::string what = sample ? SampleFilesText(files.front()) : ChosenFilesText(files);
    // The read function, the file list and the settings are captured as copies, so the work does
    // not depend on the caller's references.
    return ReadOffTheWindow<SampleInspection>(waiting, what,
                                              [inspectFiles = reads.inspectFiles, files, settings] {
                                                  return inspectFiles(files, settings);
                                              });
}

// Returns null when the read was given up, in which case no window is made. Otherwise the view
// belongs to `parent`, and the caller must not delete it through a second owner.
SampleView* OpenSampleView(const std::vector<std::string>& files,
                           const ConversionSettings& settings, ProgramState& state, UiHost& host,
                           QWidget& parent) {
    std::optional<SampleInspection> inspection =
        ReadDataFiles(parent, state.reads, files, settings);
    if (!inspection) return nullptr;
    auto* view = new SampleView(std::move(*inspection), settings, state, host, &parent);
    // Placed before it is shown, so that it does not appear elsewhere first and then jump.
    PlaceBeside(*view, parent);
    view->show();
    return view;
}

}  // namespace vdx
