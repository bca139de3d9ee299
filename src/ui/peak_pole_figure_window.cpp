// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/peak_pole_figure_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/numbers.h"
#include "ui/named_control.h"
#include "ui/peak_pole_figure_widget.h"
#include "ui/qt_text.h"
#include "ui/view_export.h"
#include "ui/view_kit.h"
#include "vork/peak_pole_figure_text.h"

namespace vdx {

namespace {

namespace names = peak_pole_figure_names;

}  // namespace

// Shows pole figures in tabs, one for each peak window, and saves the one in front as a picture or
// as text. AddFigure stores the figure in the window first and then makes the tabs' widgets, which
// refer to the stored one. A change of tab and a change of a widget's current point both lead to
// DescribeCurrentPoint, which fills the line under the tabs. The projection list holds for all
// tabs at once, those open and those added later.
PeakPoleFigureWindow::PeakPoleFigureWindow(ProgramState& state, UiHost& host, QWidget* parent)
    : QWidget(parent), state_(state), host_(host) {
    SetUpViewWindow(*this, names::Window, QStringLiteral("Pole figure"));
    tabs_ = NamedControl<QTabWidget>(names::Tabs, "The pole figure of each peak window");
    tabs_->setDocumentMode(true);
    auto* projectionLabel =
        NamedControl<QLabel>(names::ProjectionLabel, nullptr, QStringLiteral("&Projection:"));
    projectionList_ = NamedControl<QComboBox>(names::ProjectionList, "How the hemisphere is drawn");
    projectionList_->addItem(QStringLiteral("Equal area"));
    projectionList_->addItem(QStringLiteral("Stereographic"));
    // The label's mnemonic, Alt+P, moves the focus to its buddy, the list.
    projectionLabel->setBuddy(projectionList_);
    pointDescription_ = SelectableLabel(names::PointDescription);
    auto* hint = WrappedLabel(
        names::Hint, QStringLiteral("Point at a spectrum for its figures; the arrow keys step "
                                    "from spectrum to spectrum."));
    auto* imageButton = SaveImageButton(names::SaveImageButton,
                                        "Save the pole figure as a PNG, JPEG or SVG picture");
    auto* textButton = NamedControl<QPushButton>(
        names::SaveTextButton, "Save the points as text, as veldranox-cli polefigure prints them",
        QStringLiteral("Save as &text..."));
    auto* closeButton = CloseButton(names::CloseButton, *this);

    auto* controls = new QHBoxLayout;
    controls->addWidget(projectionLabel);
    controls->addWidget(projectionList_);
    controls->addStretch(1);
    controls->addWidget(imageButton);
    controls->addWidget(textButton);
    controls->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addWidget(pointDescription_);
    layout->addWidget(hint);
    layout->addLayout(controls);

    connect(projectionList_, &QComboBox::currentIndexChanged, this, [this](int index) {
        for (int i = 0; i < tabs_->count(); ++i) {
            // The cast holds because AddFigure, the one place that adds tabs, puts in nothing but
            // these widgets. Index 1 means the second entry added to the list above; a change of
            // their order must be made here and in AddFigure alike.
            static_cast<PeakPoleFigureWidget*>(tabs_->widget(i))
                ->SetProjection(index == 1 ? PoleProjection::Stereographic
                                           : PoleProjection::EqualArea);
        }
    });
    connect(tabs_, &QTabWidget::currentChanged, this, &PeakPoleFigureWindow::DescribeCurrentPoint);
    connect(imageButton, &QPushButton::clicked, this, &PeakPoleFigureWindow::SaveImage);
    connect(textButton, &QPushButton::clicked, this, &PeakPoleFigureWindow::SaveText);
    resize(680, 860);
}

PeakPoleFigureWindow::~PeakPoleFigureWindow() = default;

void PeakPoleFigureWindow::AddFigure(PeakPoleFigure figure) {
    // Adding at the end of a deque leaves references to its other elements valid, so widgets of
    // earlier figures keep pointing at their data. In a vector, growth could move the figures away
    // from under them.
    const PeakPoleFigure& kept = figures_.emplace_back(std::move(figure));
    int first = -1;
    for (std::size_t w = 0; w < kept.windows.size(); ++w) {
        // Made without a parent; addTab below hands the widget to the tab widget, which then owns
        // it.
        auto* widget = NamedControl<PeakPoleFigureWidget>(names::Figure, nullptr, kept, w);
        // A new widget starts in equal-area projection, so it must be brought in line with the
        // list.
        widget->SetProjection(projectionList_->currentIndex() == 1 ? PoleProjection::Stereographic
                                                                   : PoleProjection::EqualArea);
        const PeakChannels& channels = kept.windows[w];
        std::string caption;
        AppendInteger(caption, static_cast<std::int64_t>(channels.window.from));
        // A window from 90880 to 93696 gets the short caption "90880–93696 µs"; the full title
        // goes into the tab's tooltip.
        caption += "\u2013";
        AppendInteger(caption, static_cast<std::int64_t>(channels.window.to));
        caption += " \u00b5s";
        const int tab = tabs_->addTab(widget, ToQString(caption));
        tabs_->setTabToolTip(tab, PeakFigureTitle(kept, w));
        if (first < 0) first = tab;
        connect(widget, &PeakPoleFigureWidget::CurrentPointChanged, this,
                &PeakPoleFigureWindow::DescribeCurrentPoint);
    }
    // A figure without windows adds no tab and leaves first at -1, so the current tab stays.
    if (first >= 0) tabs_->setCurrentIndex(first);
    setWindowTitle(QStringLiteral("Pole figure: sample ") + ToQString(kept.sample));
    // Needed even after the tab was chosen: the very first tab becomes current as it is added, so
    // choosing it again sends no currentChanged.
    DescribeCurrentPoint();
}

PeakPoleFigureWidget* PeakPoleFigureWindow::CurrentFigure() const {
    // Null while there are no tabs, which the callers below check for.
    return static_cast<PeakPoleFigureWidget*>(tabs_->currentWidget());
}

int PeakPoleFigureWindow::FigureCount() const {
    return tabs_->count();
}

// Connected to signals that carry an index, which Qt drops for a slot without parameters; the
// point is read from the tab in front instead. So a signal from any widget still leaves the text
// describing the visible figure.
void PeakPoleFigureWindow::DescribeCurrentPoint() {
    const PeakPoleFigureWidget* figure = CurrentFigure();
    if (figure == nullptr || figure->Figure().points.empty()) {
        pointDescription_->clear();
        return;
    }
    pointDescription_->setText(figure->Describe(figure->CurrentPoint()).join(QStringLiteral(", ")));
}

void PeakPoleFigureWindow::SaveImage() {
    PeakPoleFigureWidget* figure = CurrentFigure();
    if (figure == nullptr) return;
    const PeakPoleFigure& data = figure->Figure();
    // The picture is offered at the widget's size on screen. The callback holds the plain pointer
    // to the widget, which must therefore live until the drawing is done.
    ExportPicture(host_, state_, "Save the pole figure as a picture",
                  data.sample + "_pole_figure.png", data.folder, figure->size(),
                  [figure](QPainter& painter, QSize size) {
                      // Paint lays out with the widget's font but measures and writes its text
                      // with the painter's, so the two must be the same.
                      painter.setFont(figure->font());
                      figure->Paint(painter, size);
                  });
}

void PeakPoleFigureWindow::SaveText() {
    const PeakPoleFigureWidget* figure = CurrentFigure();
    if (figure == nullptr) return;
    const PeakPoleFigure& data = figure->Figure();
    // The tab's window alone, as veldranox-cli polefigure -o writes it.
    PeakPoleFigure one = data;
    // The windows and each point's values share their indexes, so both are cut down together. For
    // the third of three windows, values of 4, 7 and 9 become the single 9, now at index 0. The
    // work is done on a copy, as the tabs still show the whole figure.
    one.windows = {data.windows[figure->Window()]};
    for (PeakPolePoint& point : one.points) {
        // Points without a value are left as they are, since their values must not be indexed. The
        // braces copy the value before the assignment replaces the list.
        if (point.HasValue()) point.values = {point.values[figure->Window()]};
    }
    ExportText(host_, state_, "Save the pole figure as text", "Text files (*.txt)",
               data.sample + "_pole_figure.txt", data.folder, PeakPoleFigureText(one, "\r\n"));
}

}  // namespace vdx
