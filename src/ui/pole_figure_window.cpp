// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pole_figure_window.h"
#include "instruments/conversion_settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/paths.h"
#include "ui/named_control.h"
#include "ui/pole_figure_widget.h"
#include "ui/qt_text.h"
#include "ui/view_export.h"
#include "ui/view_kit.h"

namespace vdx {

namespace {

namespace names = pole_figure_names;

}  // namespace

// Shows the pole figure of a coverage with its summary, a line of text on the current point and
// controls to rescale or save the picture. The figure draws from the window's own coverage_ and
// reports back by signals: a new current point rewrites the description, an activated one goes
// through OpenPoint to the plot opener. Without a sample, as for a sum, points can be looked at
// but not opened, and the hint is worded to match. The controls are made before the connections,
// which use them.
PoleFigureWindow::PoleFigureWindow(PoleFigureCoverage coverage,
                                   std::optional<SampleInspection> sample,
                                   const ConversionSettings& settings, ProgramState& state,
                                   UiHost& host, QWidget* parent)
    : QWidget(parent),
      coverage_(std::move(coverage)),
      sample_(std::move(sample)),
      state_(state),
      host_(host),
      plots_(*this, settings, state, host) {
    SetUpViewWindow(*this, names::Window,
                    QStringLiteral("Pole figure: ") + ToQString(coverage_.title));

    auto* heading = ViewHeading(
        names::Heading, QStringLiteral("Pole-figure coverage of ") + ToQString(coverage_.title));
    auto* summary = WrappedLabel(names::Summary, JoinedText(CoverageSummaryLines(coverage_), "\n"));
    // The figure keeps a reference to the coverage it is given, so it gets the member; the
    // constructor's parameter has been moved from by now.
    figure_ = NamedControl<PoleFigureWidget>(names::Figure, nullptr, coverage_);
    pointDescription_ = SelectableLabel(names::PointDescription);
    auto* hint = WrappedLabel(
        names::Hint, sample_
                         ? QStringLiteral("Point at a spectrum for its figures; click it (or press "
                                          "Enter) to plot it, Ctrl+click to add it to the plot.")
                         : QStringLiteral("Point at a spectrum for its figures and the files it is "
                                          "summed from."));
    auto* logBox = LogScaleBox(names::LogScaleBox, "Colour the totals logarithmically",
                               "&Logarithmic colour scale");
    auto* imageButton = SaveImageButton(names::SaveImageButton,
                                        "Save the pole figure as a PNG, JPEG or SVG picture");
    auto* closeButton = CloseButton(names::CloseButton, *this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(logBox);
    buttons->addStretch(1);
    buttons->addWidget(imageButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(summary);
    // The stretch of 1 hands the figure the spare height when the window grows.
    layout->addWidget(figure_, 1);
    layout->addWidget(pointDescription_);
    layout->addWidget(hint);
    layout->addLayout(buttons);

    connect(figure_, &PoleFigureWidget::PointActivated, this, &PoleFigureWindow::OpenPoint);
    connect(figure_, &PoleFigureWidget::CurrentPointChanged, this,
            &PoleFigureWindow::DescribePoint);
    ReadCurrentCell(*figure_, &PoleFigureWidget::CurrentPointChanged, *pointDescription_,
                    QStringLiteral("Pole figure"));
    connect(logBox, &QCheckBox::toggled, figure_, &PoleFigureWidget::SetLogarithmic);
    connect(imageButton, &QPushButton::clicked, this, &PoleFigureWindow::SaveImage);
    // The figure's starting point was set before its signals were connected, so it is described
    // here by hand.
    DescribePoint(figure_->CurrentPoint());
    figure_->setFocus();
}

PoleFigureWindow::~PoleFigureWindow() = default;

// An index past the end, such as 0 in a coverage without points, leaves the text as it was.
void PoleFigureWindow::DescribePoint(std::size_t index) {
    if (index >= coverage_.points.size()) return;
    // Inside the class the plain name means this method, which hides the free function, hence the
    // vdx:: in front.
    pointDescription_->setText(JoinedText(vdx::DescribePoint(coverage_.points[index]), ", "));
}

// Does nothing for a sum, or for a file that the inspection could not open. `add` is passed on to
// the plot opener unchanged.
void PoleFigureWindow::OpenPoint(std::size_t index, bool add) {
    if (!sample_ || index >= coverage_.points.size()) return;
    // A point's index is its cell in the sample's inspection.
    if (index >= sample_->files.size() || !sample_->files[index].opened) return;
    plots_.Open({sample_->files[index].path}, add);
}

void PoleFigureWindow::SaveImage() {
    // Stays empty for a sum, which has no single sample folder to offer.
    std::string folder;
    if (sample_) folder = sample_->folder;
    ExportPicture(host_, state_, "Save the pole figure as a picture", "pole_figure.png", folder,
                  figure_->size(), [this](QPainter& painter, QSize size) {
                      // A painter on a picture does not start with the widget's font, so it is set
                      // before the labels are drawn and measured.
                      painter.setFont(figure_->font());
                      figure_->Paint(painter, size);
                  });
}

}  // namespace vdx
