#include "ui/sample_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/paths.h"
#include "instruments/data_views.h"
#include "ui/named_control.h"
#include "ui/pole_figure_window.h"
#include "ui/qt_text.h"
#include "ui/sample_map_widget.h"
#include "ui/view_export.h"
#include "vork/byte_order_hint.h"
#include "vork/pole_coverage.h"

namespace vdx {

namespace {

namespace names = sample_view_names;

QString JoinedLines(const std::vector<std::string>& lines, const QString& separator) {
    QStringList list;
    for (const std::string& line : lines) list << ToQString(line);
    return list.join(separator);
}

}  // namespace

SampleView::SampleView(SampleInspection inspection, const ConversionSettings& settings,
                       ProgramState& state, UiHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window),
      inspection_(std::move(inspection)),
      settings_(settings),
      state_(state),
      host_(host),
      plots_(*this, settings, state, host) {
    setObjectName(QString::fromLatin1(names::Window));
    setWindowTitle(QStringLiteral("Sample view: ") + ToQString(inspection_.title));
    setAttribute(Qt::WA_DeleteOnClose);

    std::string heading = inspection_.title;
    if (!inspection_.folder.empty()) heading += " in " + inspection_.folder;
    heading += ", read as " + inspection_.readAs;
    auto* headingLabel = NamedControl<QLabel>(names::Heading, nullptr, ToQString(heading));
    headingLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = headingLabel->font();
    bold.setBold(true);
    headingLabel->setFont(bold);
    auto* summary = NamedControl<QLabel>(names::Summary, nullptr,
                                         ToQString(StateSummaryLine(CountStates(inspection_))));
    summary->setWordWrap(true);
    std::vector<std::string> checkLines;
    if (inspection_.byteOrderChecked) {
        checkLines = ByteOrderCheckLines(inspection_.byteOrder, ByteOrderOf(settings_));
    }
    auto* byteOrder =
        NamedControl<QLabel>(names::ByteOrderCheck, nullptr, JoinedLines(checkLines, " "));
    byteOrder->setWordWrap(true);
    byteOrder->setVisible(!checkLines.empty());
    if (JudgeByteOrder(inspection_.byteOrder) == ByteOrderVerdict::LooksSwapped) {
        byteOrder->setFont(bold);
    }

    map_ = NamedControl<SampleMapWidget>(names::Map, nullptr, inspection_);
    auto* area = NamedControl<QScrollArea>(names::MapArea, nullptr);
    area->setWidget(map_);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusProxy(map_);

    cellDescription_ = NamedControl<QLabel>(names::CellDescription, nullptr);
    cellDescription_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* hint = NamedControl<QLabel>(
        names::Hint, nullptr,
        QStringLiteral("Click a cell (or press Enter) to plot its spectrum, Ctrl+click to add it "
                       "to the plot; the arrow keys move between cells."));
    hint->setWordWrap(true);

    auto* logBox = NamedControl<QCheckBox>(names::LogScaleBox, "Colour the totals logarithmically",
                                           QStringLiteral("&Logarithmic colour scale"));
    auto* poleButton = NamedControl<QPushButton>(names::PoleFigureButton,
                                                 "Show where the spectra lie on the pole figure",
                                                 QStringLiteral("&Pole figure..."));
    poleButton->setEnabled(inspection_.byteOrderChecked);  // VORK files carry angles
    auto* imageButton =
        NamedControl<QPushButton>(names::SaveImageButton, "Save the map as a PNG or SVG picture",
                                  QStringLiteral("Save &image..."));
    auto* closeButton =
        NamedControl<QPushButton>(names::CloseButton, nullptr, QStringLiteral("Close"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(logBox);
    buttons->addStretch(1);
    buttons->addWidget(poleButton);
    buttons->addWidget(imageButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel);
    layout->addWidget(summary);
    layout->addWidget(byteOrder);
    layout->addWidget(area, 1);
    layout->addWidget(cellDescription_);
    layout->addWidget(hint);
    layout->addLayout(buttons);

    connect(map_, &SampleMapWidget::CellActivated, this, &SampleView::OpenCell);
    connect(map_, &SampleMapWidget::CurrentCellChanged, this, &SampleView::DescribeCell);
    connect(logBox, &QCheckBox::toggled, map_, &SampleMapWidget::SetLogarithmic);
    connect(poleButton, &QPushButton::clicked, this, &SampleView::OpenPoleFigure);
    connect(imageButton, &QPushButton::clicked, this, &SampleView::SaveImage);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    DescribeCell(map_->CurrentCell());
    const QSize hinted = map_->sizeHint();
    resize(std::max(hinted.width() + 40, 640), hinted.height() + 200);
    map_->setFocus();
}

SampleView::~SampleView() = default;

void SampleView::DescribeCell(std::size_t index) {
    if (index >= inspection_.files.size()) return;
    cellDescription_->setText(
        JoinedLines(DescribeFile(inspection_.files[index], inspection_.fileBytes), ", "));
}

void SampleView::OpenCell(std::size_t index, bool add) {
    if (index >= inspection_.files.size()) return;
    const SpectrumFileFigures& file = inspection_.files[index];
    if (!file.opened) return;  // the description says it is missing
    plots_.Open({file.path}, add);
}

void SampleView::OpenPoleFigure() {
    auto* window = new PoleFigureWindow(VorkSampleCoverage(inspection_), inspection_, settings_,
                                        state_, host_, this);
    window->show();
}

void SampleView::SaveImage() {
    // The sample's name, or the first file's for a list of files.
    const std::string stem =
        inspection_.files.empty() ? "sample" : BaseNameOf(inspection_.files.front().name);
    std::string folder = inspection_.folder;
    for (const SpectrumFileFigures& file : inspection_.files) {
        if (!folder.empty()) break;
        if (file.opened) folder = FolderOf(file.path);
    }
    ExportPicture(host_, state_, "Save the sample map as a picture", stem + "_map.png", folder,
                  map_->size(), [this](QPainter& painter, QSize size) {
                      painter.setFont(map_->font());
                      map_->Paint(painter, size);
                  });
}

SampleView* OpenSampleView(const std::vector<std::string>& files,
                           const ConversionSettings& settings, ProgramState& state, UiHost& host,
                           QWidget* parent) {
    auto* view = new SampleView(InspectDataFiles(files, settings), settings, state, host, parent);
    view->show();
    return view;
}

}  // namespace vdx
