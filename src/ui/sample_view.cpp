// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "ui/view_kit.h"
#include "vork/byte_order_hint.h"
#include "vork/pole_coverage.h"

namespace vdx {

namespace {

namespace names = sample_view_names;

}  // namespace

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

    std::string heading = inspection_.title;
    if (!inspection_.folder.empty()) heading += " in " + inspection_.folder;
    heading += ", read as " + inspection_.readAs;
    auto* headingLabel = ViewHeading(names::Heading, ToQString(heading));
    auto* summary =
        WrappedLabel(names::Summary, ToQString(StateSummaryLine(CountStates(inspection_))));
    std::vector<std::string> checkLines;
    if (inspection_.byteOrderChecked) {
        checkLines = ByteOrderCheckLines(inspection_.byteOrder, ByteOrderOf(settings_.vork));
    }
    auto* byteOrder = WrappedLabel(names::ByteOrderCheck, JoinedText(checkLines, " "));
    byteOrder->setVisible(!checkLines.empty());
    // A swapped byte order is the finding that matters most: it stands out, as the heading.
    if (JudgeByteOrder(inspection_.byteOrder) == ByteOrderVerdict::LooksSwapped) {
        byteOrder->setFont(headingLabel->font());
    }

    map_ = NamedControl<SampleMapWidget>(names::Map, nullptr, inspection_);
    auto* area = NamedControl<QScrollArea>(names::MapArea, nullptr);
    area->setWidget(map_);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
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
    ReadCurrentCell(*map_, &SampleMapWidget::CurrentCellChanged, *cellDescription_,
                    QStringLiteral("Sample map"));
    connect(logBox, &QCheckBox::toggled, map_, &SampleMapWidget::SetLogarithmic);
    connect(poleButton, &QPushButton::clicked, this, &SampleView::OpenPoleFigure);
    connect(imageButton, &QPushButton::clicked, this, &SampleView::SaveImage);

    DescribeCell(map_->CurrentCell());
    const QSize hinted = map_->sizeHint();
    resize(std::max(hinted.width() + 40, 640), hinted.height() + 200);
    map_->setFocus();
}

SampleView::~SampleView() = default;

void SampleView::DescribeCell(std::size_t index) {
    if (index >= inspection_.files.size()) return;
    cellDescription_->setText(
        JoinedText(DescribeFile(inspection_.files[index], inspection_.fileBytes), ", "));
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
