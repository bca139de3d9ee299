// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QTest>
#include <QValueAxis>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "instruments/data_views.h"
#include "ui/client_size.h"
#include "ui/main_window.h"
#include "ui/peak_pole_figure_widget.h"
#include "ui/peak_pole_figure_window.h"
#include "ui/pole_figure_widget.h"
#include "ui/pole_figure_window.h"
#include "ui/program_state.h"
#include "ui/sample_map_widget.h"
#include "ui/sample_view.h"
#include "ui/spectrum_chart_view.h"
#include "ui/spectrum_plot_window.h"
#include "ui/sum_window.h"
#include "ui/vork_setup_dialog.h"
#include "widget_test_support.h"

// The views of the data, driven through their named controls: the sample map of a partial
// sample and of one read in the wrong byte order, a cell opening its spectrum, the plot's
// axes and exports, the pole figure, and the hints of the main and the sum window.

namespace vdx {
namespace {

namespace fs = std::filesystem;
using test::Control;
using test::ScriptedUiHost;
using test::TempFolder;

// Cells run detector by detector, 72 positions to a detector, and the views index their cells and
// points in this order. B05 is Cell(1, 5) = 1 * 72 + 5 = 77; the last cell of the 19 detectors A
// to S is Cell(18, 71) = 1367, hence the 1368 files in the summaries.
std::size_t Cell(int detector, int position) {
    return static_cast<std::size_t>(detector * 72 + position);
}

// Takes the text anew on each call, so a test that compares a label before and after a step has to
// call this twice.
QString LabelText(QWidget& window, const char* name) {
    return Control<QLabel>(window, name)->text();
}

// Sends a press and a release through the widget's own event handling, as a user's mouse would, so
// a disabled button does not react.
void Click(QWidget& window, const char* name) {
    QTest::mouseClick(Control<QPushButton>(window, name), Qt::LeftButton);
}

// A sample in the wrong byte order for the default settings: 'prepared' files whose counts
// have low-order bytes of 128 and more in about half of the channels.
void WritePreparedSample(const fs::path& folder, int positions) {
    // The file name needs a two-digit position, so the zero is added below 10: position 7 gives
    // prep.A07. The files are all of detector A, and the remaining cells of the sample stay
    // missing.
    for (int p = 0; p < positions; ++p) {
        const std::string name = std::string(p < 10 ? "prep.A0" : "prep.A") + std::to_string(p);
        // The flag writes the 'prepared' byte order. Read in the other order, the low-order byte
        // becomes the high one: a count of 200 (00C8 in hexadecimal) turns into C800, that is
        // 51200. A low-order byte of 128 or more therefore always gives a count above 32767, which
        // is what the byte order check counts.
        test::WriteBytes(folder / name, test::VorkBytes(test::RampCounts(37, 300), true));
    }
}

// The owner of the windows a test opens: closing it closes them.
struct Views {
    // The order of these members matters. They are destroyed from the last to the first, so the
    // owner goes with its windows while the state and the host that were handed to those windows
    // still exist.
    ProgramState state;
    ScriptedUiHost host;
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();
};

// Takes three files out of a whole sample in different ways, then checks that the labels, the
// keyboard and the mouse all agree on the same cells. The spectra are flat: position p of detector
// A holds 100 + p in its channels, so a value in a curve tells which file it came from.
TEST(SampleView, MapsAPartialSampleCellByCell) {
    TempFolder data;
    test::WriteVorkSample(data.path());
    // Two files go missing, one inside the map and one in its very last cell, and a third is cut
    // to 100 bytes. That leaves 1368 - 3 = 1365 files without findings in the summary below.
    fs::remove(data / "steel.B05");
    fs::remove(data / "steel.S71");
    test::WriteBytes(data / "steel.C07", std::string(100, '\0'));
    Views v;
    SampleView* view = OpenSampleView({(data / "steel.A00").string()}, v.state.settings, v.state,
                                      v.host, *v.owner);
    EXPECT_EQ(view->objectName(), sample_view_names::Window);
    EXPECT_EQ(LabelText(*view, sample_view_names::Heading),
              QString::fromStdString("Sample steel in " + data.str() +
                                     ", read as VORK original spectra (big-endian)"));
    EXPECT_EQ(
        LabelText(*view, sample_view_names::Summary),
        "1368 files: 1365 without findings, 2 missing, 1 of the wrong size, 0 with counts above "
        "32767, 0 with values GSAS readers would misread");
    EXPECT_TRUE(LabelText(*view, sample_view_names::ByteOrderCheck)
                    .endsWith("The chosen type looks right."));

    // The keyboard walks the map; the description follows the current cell.
    auto* map = Control<SampleMapWidget>(*view, sample_view_names::Map);
    // The first cell is current when the view opens. Its figures follow from the flat spectrum:
    // 3100 channels of two bytes are 6200 bytes, and 3100 * 100 counts are 310000.
    EXPECT_EQ(LabelText(*view, sample_view_names::CellDescription),
              "steel.A00, 6200 bytes, total counts 310000, smallest 100, largest 100, channels "
              "above 32767: 0 as read, 0 in the other byte order");
    // Right moves along the positions and Down to the next detector, so five steps and one step
    // lead from A00 to B05, one of the removed files.
    for (int i = 0; i < 5; ++i) QTest::keyClick(map, Qt::Key_Right);
    QTest::keyClick(map, Qt::Key_Down);
    EXPECT_EQ(map->CurrentCell(), Cell(1, 5));
    EXPECT_EQ(LabelText(*view, sample_view_names::CellDescription),
              "steel.B05, missing (cannot be opened)");
    // Setting the cell from code must update the description just as the keys do.
    map->SetCurrentCell(Cell(2, 7));
    EXPECT_TRUE(LabelText(*view, sample_view_names::CellDescription)
                    .startsWith("steel.C07, 100 bytes (6200 "));

    // A click on a missing cell opens nothing; on a present one, its spectrum.
    QTest::mouseClick(map, Qt::LeftButton, {}, map->CellRect(Cell(18, 71)).center());
    EXPECT_EQ(view->Plot(), nullptr);
    QTest::mouseClick(map, Qt::LeftButton, {}, map->CellRect(Cell(0, 3)).center());
    // The steps below dereference the plot, so the test has to stop here if the click opened none.
    ASSERT_NE(view->Plot(), nullptr);
    EXPECT_EQ(map->CurrentCell(), Cell(0, 3));
    ASSERT_EQ(view->Plot()->Curves().size(), 1u);
    EXPECT_EQ(view->Plot()->Curves()[0].label, "steel.A03");
    // Position 3 of detector A holds 100 + 3 counts per channel, which shows that the values are
    // those of the clicked file and not merely its label.
    EXPECT_EQ(view->Plot()->Curves()[0].values[0], 103);
    // The Ctrl click also makes E09 the current cell: the Return key below, pressed without
    // another move, plots that file.
    QTest::mouseClick(map, Qt::LeftButton, Qt::ControlModifier, map->CellRect(Cell(4, 9)).center());
    ASSERT_EQ(view->Plot()->Curves().size(), 2u);  // Ctrl adds to the plot
    EXPECT_EQ(view->Plot()->Curves()[1].label, "steel.E09");
    QTest::keyClick(map, Qt::Key_Return);  // Enter plots the current cell alone
    ASSERT_EQ(view->Plot()->Curves().size(), 1u);
    EXPECT_EQ(view->Plot()->Curves()[0].label, "steel.E09");
}

// Ten 'prepared' files are opened with the default type, the big-endian one. The check counts
// among the files that are there, so it says 10 of 10 and not 10 of 1368.
TEST(SampleView, TellsASampleReadInTheWrongByteOrder) {
    TempFolder data;
    WritePreparedSample(data.path(), 10);
    Views v;
    SampleView* view =
        OpenSampleView({(data / "prep.A00").string()}, v.state.settings, v.state, v.host, *v.owner);
    auto* check = Control<QLabel>(*view, sample_view_names::ByteOrderCheck);
    EXPECT_EQ(check->text(),
              "Counts above 32767 in 10 of 10 files as VORK original spectra (big-endian), in 0 "
              "as VORK 'prepared' spectra (little-endian). The spectra look like VORK "
              "'prepared' (little-endian) files.");
    // The verdict is set in bold when it contradicts the chosen type, so that it stands out from
    // the other labels.
    EXPECT_TRUE(check->font().bold());
    EXPECT_TRUE(
        LabelText(*view, sample_view_names::Summary).contains("10 with counts above 32767"));
}

TEST(SampleView, SavesTheMapAsPngAndSvg) {
    TempFolder data, out;
    test::WriteVorkSample(data.path());
    Views v;
    SampleView* view = OpenSampleView({(data / "steel.A00").string()}, v.state.settings, v.state,
                                      v.host, *v.owner);
    view->resize(900, 560);
    const std::string png = (out / "map.png").string();
    const std::string svg = (out / "map.svg").string();
    // The host hands out these names in turn, one for each save dialog, so the first click writes
    // the PNG and the second the SVG. The ending of the name decides the format, as both come from
    // the same button.
    v.host.saveFiles = {png, svg};
    Click(*view, sample_view_names::SaveImageButton);
    Click(*view, sample_view_names::SaveImageButton);
    // The first suggestion lies beside the data, the second in the folder that the first save went
    // to; the file name offered stays the same.
    EXPECT_EQ(v.host.saveSuggestions.front(), (data / "steel_map.png").string());
    EXPECT_EQ(v.host.saveSuggestions.back(), (out / "steel_map.png").string());  // remembered
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    // The PNG has twice the map's width and height in pixels, while the SVG keeps the map's own
    // size as its view box, since it can be scaled without loss.
    EXPECT_EQ(image.size(), view->Map().size() * 2);
    QSvgRenderer renderer(QString::fromStdString(svg));
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), view->Map().size()));
    EXPECT_TRUE(v.host.warnings.empty());

    // The folder does not exist, so the write fails. The user must get exactly one warning, and it
    // names the full path that was tried.
    v.host.saveFiles = {(out / "no/such/folder/map.png").string()};
    Click(*view, sample_view_names::SaveImageButton);
    ASSERT_EQ(v.host.warnings.size(), 1u);
    EXPECT_EQ(v.host.warnings[0],
              "The picture could not be written:\n" + (out / "no/such/folder/map.png").string());
}

// Follows two small files through the axis choices, the adding of a file and the text export. The
// counts 10, 0, 30 are chosen so that a zero meets the logarithmic axis and the third channel has
// a value of its own to look for.
TEST(SpectrumPlot, AxesOverlaysAndTheTextExport) {
    TempFolder data;
    test::WriteBytes(data / "s.A00", test::VorkBytes({10, 0, 30}));
    test::WriteBytes(data / "s.A01", test::VorkBytes({5}));
    Views v;
    // With normalisation on, a file brings three curves instead of one, in the order raw,
    // vanadium, normalised. The numbers of curves and their indices below all rest on this.
    v.state.settings.vork.normalizeSpectra = true;
    auto* plot = new SpectrumPlotWindow(v.state.settings, v.state, v.host, v.owner.get());
    plot->ShowFiles({(data / "s.A00").string()});
    ASSERT_EQ(plot->Chart().series().size(), 3);  // raw, vanadium, normalised
    EXPECT_EQ(plot->Chart().series()[1]->name(), "Vanadium 2004 smoothed, shift 0");

    auto axisOf = [&](Qt::Orientation orientation) {
        return plot->Chart().axes(orientation).front();
    };
    EXPECT_EQ(axisOf(Qt::Horizontal)->titleText(), "Channel");
    Control<QComboBox>(*plot, spectrum_plot_names::AxisList)->setCurrentIndex(1);
    EXPECT_EQ(axisOf(Qt::Horizontal)->titleText(), "Time of flight (microseconds)");
    // The chart hands out its series as the base class; the cast holds because the curves are
    // drawn as lines.
    auto* raw = static_cast<QLineSeries*>(plot->Chart().series()[0]);
    EXPECT_EQ(raw->at(2), QPointF(192, 30));  // channel i at (i + 1) x 64, as in the data files
    EXPECT_EQ(axisOf(Qt::Vertical)->type(), QAbstractAxis::AxisTypeValue);
    Control<QCheckBox>(*plot, spectrum_plot_names::LogAxisBox)->setChecked(true);
    EXPECT_EQ(axisOf(Qt::Vertical)->type(), QAbstractAxis::AxisTypeLogValue);
    EXPECT_EQ(plot->Chart().axes(Qt::Vertical).size(), 3);  // counts, normalised, vanadium
    // Fetched again rather than reused, so that the check does not depend on the old series
    // surviving the change of axis.
    raw = static_cast<QLineSeries*>(plot->Chart().series()[0]);
    EXPECT_EQ(raw->at(1).y(), 0.5);  // no logarithm for 0: drawn on the axis' floor

    // A list of lists: the inner one is what a single file dialog returns, here one file.
    v.host.viewFiles = {{(data / "s.A01").string()}};
    Click(*plot, spectrum_plot_names::AddButton);
    EXPECT_EQ(v.host.viewFileStarts.back(), data.str());
    // Three curves of s.A00 are followed by three of s.A01, so index 3 is the raw curve of the
    // added file.
    ASSERT_EQ(plot->Curves().size(), 6u);
    EXPECT_EQ(plot->Curves()[3].label, "s.A01");

    const std::string text = (data / "curves.txt").string();
    v.host.saveFiles = {text};
    Click(*plot, spectrum_plot_names::SaveTextButton);
    EXPECT_EQ(v.host.saveSuggestions.back(), (data / "s.A00_plot.txt").string());
    const std::vector<std::string> lines = test::SplitCrLf(test::ReadBytes(text));
    // Each of the six curves takes two header lines and 3100 channel lines, with one more line
    // between neighbouring curves: 6 * 3102 + 5 = 18617. The few counts written above still give
    // curves of full length.
    ASSERT_EQ(lines.size(), 6u * (3100 + 2) + 5);
    EXPECT_EQ(lines[0], "# s.A00");
    EXPECT_EQ(lines[1], "# time_of_flight_us counts");
    // The export uses the horizontal axis chosen in the window, now time of flight: channel 0 is
    // written as 64 and channel 2, two lines further down, as 192.
    EXPECT_EQ(lines[2], "64 10");
    EXPECT_EQ(lines[4], "192 30");

    // ShowFiles replaces what was plotted. A file that cannot be opened therefore leaves no curves
    // at all, and the reason appears in the notes rather than in a message box.
    plot->ShowFiles({(data / "none.A00").string()});
    EXPECT_TRUE(plot->Curves().empty());
    EXPECT_TRUE(LabelText(*plot, spectrum_plot_names::Notes).contains("cannot be opened"));
}

// A screen reader reads the current cell of the map and of the pole figure as their value,
// following it as it moves; Escape and Ctrl+W close the views.
TEST(Views, ReadTheirCurrentCellAndCloseByKey) {
    TempFolder data;
    test::WriteVorkSample(data.path());
    Views v;
    // Guarded pointers, because closing destroys these windows and the end of the test waits for
    // the pointers to become null.
    QPointer<SampleView> view = OpenSampleView({(data / "steel.A00").string()}, v.state.settings,
                                               v.state, v.host, *v.owner);
    Click(*view, sample_view_names::PoleFigureButton);
    QPointer<PoleFigureWindow> pole = view->findChild<PoleFigureWindow*>(pole_figure_names::Window);
    ASSERT_NE(pole, nullptr);
    // The two views go through the same checks: the widget that draws the cells, its accessible
    // name, the label that describes the current cell, and a step that moves to another cell.
    struct Case {
        QWidget* window;
        QWidget* figure;
        const char* name;
        const char* description;
        std::function<void()> move;
    } cases[] = {
        {view, &view->Map(), "Sample map", sample_view_names::CellDescription,
         [&] { view->Map().SetCurrentCell(Cell(2, 7)); }},
        {pole, Control(*pole, pole_figure_names::Figure), "Pole figure",
         pole_figure_names::PointDescription,
         [&] {
             Control<PoleFigureWidget>(*pole, pole_figure_names::Figure)
                 ->SetCurrentPoint(Cell(3, 9));
         }},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(c.figure);
        ASSERT_NE(reader, nullptr) << c.name;
        EXPECT_EQ(reader->text(QAccessible::Name), c.name);
        const QString first = LabelText(*c.window, c.description);
        EXPECT_FALSE(first.isEmpty()) << c.name;
        EXPECT_EQ(reader->text(QAccessible::Value), first) << c.name;
        c.move();
        // Without this check the next one would prove little: if the move did nothing, the old
        // value and the old label would still agree.
        EXPECT_NE(LabelText(*c.window, c.description), first) << c.name;
        EXPECT_EQ(reader->text(QAccessible::Value), LabelText(*c.window, c.description)) << c.name;
    }

    for (QWidget* window : {static_cast<QWidget*>(pole), static_cast<QWidget*>(view)}) {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // The pole figure is closed first, because it is a child of the sample view and would go with
    // it; closing the view first could not show that the pole figure reacts to its own key.
    QTest::keyClick(pole, Qt::Key_W, Qt::ControlModifier);
    // The window need not be gone when the key press returns, as Qt may delete a closed window
    // later from the event loop. So the test waits for the pointer instead of checking it at once.
    test::WaitUntil([&] { return pole.isNull(); });
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    QTest::keyClick(view, Qt::Key_Escape);
    test::WaitUntil([&] { return view.isNull(); });
}

// The d-spacing axis from a flight path and 2 theta, its markers at typed d values on either
// horizontal axis, the messages for a geometry that gives none, and what a next plot remembers.
TEST(SpectrumPlot, ShowsADSpacingAxisWithMarkers) {
    TempFolder data;
    test::WriteBytes(data / "s.A00", test::VorkBytes(std::vector<std::uint16_t>(3100, 10)));
    Views v;
    auto* plot = new SpectrumPlotWindow(v.state.settings, v.state, v.host, v.owner.get());
    plot->ShowFiles({(data / "s.A00").string()});
    // This reference is used until the second plot is opened, through changes of the geometry, the
    // horizontal axis and the zoom, so the plot has to keep the same axis object all that time.
    QValueAxis& d = plot->DSpacingAxis();
    EXPECT_FALSE(d.isVisible());
    // Switching the axis on without a geometry is no error: the note asks for the values, and the
    // axis stays hidden until they can be used.
    Control<QCheckBox>(*plot, spectrum_plot_names::DSpacingBox)->setChecked(true);
    EXPECT_EQ(LabelText(*plot, spectrum_plot_names::DSpacingNote),
              "Enter the flight path and 2\u03b8.");
    // The field takes the full scattering angle in degrees, and the formula uses half of it: 60
    // gives theta = 30 degrees.
    Control<QLineEdit>(*plot, spectrum_plot_names::TwoThetaEdit)->setText("60");  // sin theta = 1/2
    // A number out of range and a text that is no number are refused with the same message.
    for (const char* path : {"0", "two"}) {
        Control<QLineEdit>(*plot, spectrum_plot_names::FlightPathEdit)->setText(path);
        EXPECT_EQ(LabelText(*plot, spectrum_plot_names::DSpacingNote),
                  "The flight path must be a length above 0 m.");
        EXPECT_FALSE(d.isVisible());
    }
    // Time of flight in microseconds is 505.556 * L * sin(theta) * d, with the path L in metres
    // and d in angstroms. With L = 2 and sin(theta) = 1/2 the two factors cancel, so 505.556 alone
    // remains in the checks below.
    Control<QLineEdit>(*plot, spectrum_plot_names::FlightPathEdit)->setText("2");
    Control<QLineEdit>(*plot, spectrum_plot_names::DMarkersEdit)->setText("2.03 1.43");
    EXPECT_EQ(LabelText(*plot, spectrum_plot_names::DSpacingNote), "");
    ASSERT_TRUE(d.isVisible());
    // d = t / 505.556 here; channel 0 at 64 us, the last (3099) at 3100 x 64 us.
    EXPECT_NEAR(d.min(), 64 / 505.556, 1e-9);
    EXPECT_NEAR(d.max(), 198400 / 505.556, 1e-9);
    const auto& markers = plot->ChartView().Markers();
    ASSERT_EQ(markers.size(), 2u);
    // 2.03 angstroms arrive after 1026.28 microseconds. Channel i stands at (i + 1) * 64, so the
    // marker lies at 1026.28 / 64 - 1 = 15.04; it keeps its fraction and is not moved to a whole
    // channel.
    EXPECT_NEAR(markers[0].at, 2.03 * 505.556 / 64 - 1, 1e-9);  // as a channel
    EXPECT_EQ(markers[0].label, "2.03 \u00c5");
    Control<QComboBox>(*plot, spectrum_plot_names::AxisList)->setCurrentIndex(1);
    EXPECT_NEAR(plot->ChartView().Markers()[1].at, 1.43 * 505.556, 1e-9);  // microseconds
    // A range set directly on the axis is what a zoom amounts to; the d axis has to take its own
    // limits from it.
    static_cast<QValueAxis*>(plot->Chart().axes(Qt::Horizontal).front())->setRange(640, 6400);
    EXPECT_NEAR(d.min(), 640 / 505.556, 1e-9);  // the top axis follows the zoom
    EXPECT_NEAR(d.max(), 6400 / 505.556, 1e-9);

    // One bad entry removes all markers, the valid 2.03 too, and the note quotes the entry that
    // was not understood.
    Control<QLineEdit>(*plot, spectrum_plot_names::DMarkersEdit)->setText("2.03 x");
    EXPECT_EQ(LabelText(*plot, spectrum_plot_names::DSpacingNote),
              "\"x\" is no d-spacing: d values are numbers above 0 \u00c5.");
    EXPECT_TRUE(plot->ChartView().Markers().empty());
    // A valid marker again, left in place so that the next window has something to take over.
    Control<QLineEdit>(*plot, spectrum_plot_names::DMarkersEdit)->setText("1.17");

    // The next plot of the program's run starts as this one was left.
    auto* next = new SpectrumPlotWindow(v.state.settings, v.state, v.host, v.owner.get());
    next->ShowFiles({(data / "s.A00").string()});
    EXPECT_TRUE(Control<QCheckBox>(*next, spectrum_plot_names::DSpacingBox)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(*next, spectrum_plot_names::FlightPathEdit)->text(), "2");
    EXPECT_EQ(Control<QLineEdit>(*next, spectrum_plot_names::TwoThetaEdit)->text(), "60");
    ASSERT_EQ(next->ChartView().Markers().size(), 1u);
    EXPECT_NEAR(next->ChartView().Markers()[0].at, 1.17 * 505.556 / 64 - 1, 1e-9);
    // Showing and grabbing the view runs its painting with a marker in place; the check asks for a
    // picture, not for what it looks like.
    next->show();
    EXPECT_FALSE(next->ChartView().grab().isNull());  // the markers paint
}

// Uses two peaks of different height, 5000 at channel 100 and 20000 at channel 2000, to tell
// whether the vertical range follows the part in view. The same zoomed plot then serves the
// pointer readout and the export.
TEST(SpectrumPlot, AxesFitWhatIsInViewAndThePointerIsReadOut) {
    TempFolder data;
    std::vector<std::uint16_t> counts(3100, 10);
    counts[100] = 5000;  // a peak that the whole view makes small
    counts[2000] = 20000;
    test::WriteBytes(data / "s.A00", test::VorkBytes(counts));
    Views v;
    v.state.settings.vork.normalizeSpectra = true;
    auto* plot = new SpectrumPlotWindow(v.state.settings, v.state, v.host, v.owner.get());
    plot->ShowFiles({(data / "s.A00").string()});
    plot->resize(900, 560);
    auto* x = static_cast<QValueAxis*>(plot->Chart().axes(Qt::Horizontal).front());
    EXPECT_EQ(x->max(), 3099);  // the axis ends at the last channel
    // The step between ticks adapts to the range: 500 for the whole spectrum, 2 once 20 channels
    // are in view.
    EXPECT_EQ(x->tickInterval(), 500);
    // The normalised result and the vanadium spectrum each have an axis of their own.
    auto* counted = static_cast<QValueAxis*>(plot->ValueAxis(CurveRole::Counts));
    ASSERT_NE(plot->ValueAxis(CurveRole::Vanadium), nullptr);
    EXPECT_EQ(plot->ValueAxis(CurveRole::Vanadium)->titleText(), "Vanadium spectrum");
    EXPECT_EQ(plot->ValueAxis(CurveRole::Corrected)->titleText(), "Normalized intensity");
    // Series 1 is the vanadium curve, second in the order raw, vanadium, normalised. Its last
    // attached axis is the vertical one, which must not be the axis of the counts.
    EXPECT_EQ(plot->Chart().series()[1]->attachedAxes().back(),
              plot->ValueAxis(CurveRole::Vanadium));
    EXPECT_GE(counted->max(), 20000);
    // Channels 90 to 110 hold the peak of 5000 but not the one of 20000. The lower limit below
    // shows that the peak fits, the upper one that the range really shrank from 20000.
    x->setRange(90, 110);  // zoomed: the vertical range follows the peak in view
    EXPECT_GE(counted->max(), 5000);
    EXPECT_LE(counted->max(), 6000);
    EXPECT_EQ(x->tickInterval(), 2);

    plot->show();
    auto& view = plot->ChartView();
    // Goes from a channel and a count to a pixel: values to chart, chart to scene, scene to view.
    // The pointer is put at 50 counts, far below the peak, and the readout still gives 5000, so it
    // goes by the channel and not by the pointer's height.
    const QPoint at =
        view.mapFromScene(plot->Chart().mapToScene(plot->Chart().mapToPosition(QPointF(100, 50))));
    QTest::mouseMove(view.viewport(), at);
    // Channel 100 stands at 101 * 64 = 6464 microseconds.
    EXPECT_TRUE(LabelText(*plot, spectrum_plot_names::Readout)
                    .startsWith("channel 100, 6464 \u00b5s; s.A00: 5000;"))
        << LabelText(*plot, spectrum_plot_names::Readout).toStdString();

    // An exported picture carries the title and the files above the chart.
    const std::string png = (data / "plot.png").string();
    v.host.saveFiles = {png};
    Click(*plot, spectrum_plot_names::SaveImageButton);
    const QImage image(QString::fromStdString(png));
    // The chart alone is drawn at twice its size; the height beyond that belongs to the title and
    // the file names.
    EXPECT_GT(image.height(), plot->ChartView().height() * 2);
}

// Plots 14 files at once, enough that the legend has to move, and checks that no two curves look
// the same.
TEST(SpectrumPlot, ManyCurvesKeepTheirColoursAndAJpegIsAJpeg) {
    TempFolder data;
    std::vector<std::string> paths;
    for (int p = 0; p < 14; ++p) {
        // Numbering from 10 keeps the position at two digits without padding: s.A10 to s.A23.
        paths.push_back((data / ("s.A" + std::to_string(10 + p))).string());
        test::WriteBytes(paths.back(), test::VorkBytes({static_cast<std::uint16_t>(p)}));
    }
    Views v;
    auto* plot = new SpectrumPlotWindow(v.state.settings, v.state, v.host, v.owner.get());
    plot->ShowFiles({paths[0], paths[1]});
    EXPECT_EQ(plot->Chart().legend()->alignment(), Qt::AlignBottom);
    // The new list replaces the two files shown before, so the chart holds 14 curves and not 16.
    plot->ShowFiles(paths);
    ASSERT_EQ(plot->Chart().series().size(), 14);
    EXPECT_EQ(plot->Chart().legend()->alignment(), Qt::AlignRight);  // one name a line
    // A look is a colour together with a pen style. A colour may come back as long as the style
    // differs, so the set reaches 14 entries when each curve can be told from the others.
    std::set<std::pair<QRgb, int>> looks;
    for (QAbstractSeries* series : plot->Chart().series()) {
        const QPen pen = static_cast<QLineSeries*>(series)->pen();
        looks.insert({pen.color().rgb(), static_cast<int>(pen.style())});
    }
    EXPECT_EQ(looks.size(), 14u);

    const std::string jpeg = (data / "plot.jpg").string();
    v.host.saveFiles = {jpeg};
    plot->resize(700, 500);
    Click(*plot, spectrum_plot_names::SaveImageButton);
    EXPECT_EQ(test::ReadBytes(jpeg).substr(0, 3), "\xFF\xD8\xFF");  // the JPEG start marker
    EXPECT_TRUE(v.host.warnings.empty());
}

// The palette belongs to the whole application, so it is put back before the second window is
// made: that window must come out light again, and tests that run later must not inherit the dark
// one. The check in between is an EXPECT, which does not leave the test when it fails, so the
// palette is restored in that case too.
TEST(SpectrumPlot, FollowsADarkTheme) {
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(32, 32, 32));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    Views v;
    auto* plot = new SpectrumPlotWindow(v.state.settings, v.state, v.host, v.owner.get());
    EXPECT_EQ(plot->Chart().theme(), QChart::ChartThemeDark);
    QApplication::setPalette(before);
    auto* light = new SpectrumPlotWindow(v.state.settings, v.state, v.host, v.owner.get());
    EXPECT_EQ(light->Chart().theme(), QChart::ChartThemeLight);
}

// Detector A of a sample whose peak at channels 98..102 (6336 to 6592 microseconds) stands 10
// counts above a flat 40 at even positions and 30 at odd ones: 0.5 and 1.5 times the mean.
void WritePeakedDetector(const fs::path& folder) {
    // The window spans five channels, so the net intensity is 5 * 10 = 50 at even and 5 * 30 = 150
    // at odd positions. With 36 positions of each kind the mean is 100, which gives the 0.5 and
    // 1.5 that the tests look for. The times follow from (98 + 1) * 64 = 6336 and (102 + 1) * 64 =
    // 6592.
    for (int p = 0; p < 72; ++p) {
        std::vector<std::uint16_t> counts(3100, 40);
        for (int i = 98; i <= 102; ++i) counts[static_cast<std::size_t>(i)] = p % 2 ? 70 : 50;
        test::WriteBytes(folder / ((p < 10 ? "steel.A0" : "steel.A") + std::to_string(p)),
                         test::VorkBytes(counts));
    }
}

// Switches the colouring from total counts to a peak and back. Detector A alone is on disk, so
// both calculated and missing cells occur.
TEST(SampleView, ColoursByAPeakWindowsIntensity) {
    TempFolder data;
    WritePeakedDetector(data.path());
    Views v;
    SampleView* view = OpenSampleView({(data / "steel.A00").string()}, v.state.settings, v.state,
                                      v.host, *v.owner);
    auto* from = Control<QLineEdit>(*view, sample_view_names::PeakFromEdit);
    EXPECT_FALSE(from->isEnabled());  // until the peak is chosen
    Control<QComboBox>(*view, sample_view_names::ColourList)->setCurrentIndex(1);
    ASSERT_TRUE(from->isEnabled());
    from->setText("6336");
    Control<QLineEdit>(*view, sample_view_names::PeakToEdit)->setText("6592");
    // Setting a text from code does not make a line edit report that editing has finished, so the
    // test sends that signal itself; the view calculates in answer to it.
    emit Control<QLineEdit>(*view, sample_view_names::PeakToEdit)->editingFinished();
    const std::vector<double>& values = view->Map().CellValues();
    // There is a value for each cell of the sample, whether its file exists or not. A missing file
    // is marked by NaN, which no comparison for equality would find.
    ASSERT_EQ(values.size(), 1368u);
    EXPECT_DOUBLE_EQ(values[0], 0.5);
    EXPECT_DOUBLE_EQ(values[1], 1.5);
    EXPECT_TRUE(std::isnan(values[Cell(1, 0)]));  // missing
    EXPECT_TRUE(
        LabelText(*view, sample_view_names::CellDescription).endsWith(", peak 0.500 \u00d7 mean"));
    Control<QComboBox>(*view, sample_view_names::ColourList)
        ->setCurrentIndex(0);  // total counts again
    // An empty list means that the cells are coloured by their total counts, not that there are no
    // cells.
    EXPECT_TRUE(view->Map().CellValues().empty());
    EXPECT_TRUE(v.host.warnings.empty());
}

// Takes one peak window all the way: dragged on the plot, turned into times, opened as a pole
// figure, projected in two ways, exported, and followed by a second figure in the same window.
TEST(PeakPoleFigure, AShiftDraggedWindowOpensItsPoleFigure) {
    TempFolder data;
    WritePeakedDetector(data.path());
    Views v;
    auto* plot = new SpectrumPlotWindow(v.state.settings, v.state, v.host, v.owner.get());
    plot->ShowFiles({(data / "steel.A00").string()});
    plot->show();
    auto* button = Control<QPushButton>(*plot, spectrum_plot_names::PoleFigureButton);
    // Without a peak window there is nothing to calculate, so the button stays disabled until the
    // drag has filled both fields.
    EXPECT_FALSE(button->isEnabled());

    // Shift-drag from channel 98 to 102 on the channel axis, zoomed in so that a pixel is less
    // than a channel: the window in microseconds.
    SpectrumChartView& view = plot->ChartView();
    plot->Chart().axes(Qt::Horizontal).front()->setRange(90, 110);
    // Gives the pixel of a channel at a height of 45 counts, which lies between the flat 40 and
    // the peak's 50 and so within the view. It must be called after the zoom, as the pixels depend
    // on the range.
    auto at = [&](double channel) {
        QChart& chart = plot->Chart();
        return view.mapFromScene(chart.mapToScene(chart.mapToPosition(QPointF(channel, 45))));
    };
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(98));
    QTest::mouseMove(view.viewport(), at(100));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(102));
    EXPECT_EQ(Control<QLineEdit>(*plot, spectrum_plot_names::PeakFromEdit)->text(), "6336");
    EXPECT_EQ(Control<QLineEdit>(*plot, spectrum_plot_names::PeakToEdit)->text(), "6592");
    ASSERT_TRUE(view.Band());
    // The mouse reaches whole pixels, yet the band ends at 98 and 102 almost exactly: the drag is
    // rounded to whole channels, which is also why the fields show 6336 and 6592.
    EXPECT_NEAR(view.Band()->first, 98, 1e-9);
    EXPECT_NEAR(view.Band()->second, 102, 1e-9);
    Control<QComboBox>(*plot, spectrum_plot_names::AxisList)
        ->setCurrentIndex(1);  // the band follows the axis
    EXPECT_NEAR(view.Band()->first, 6336, 1e-9);
    ASSERT_TRUE(button->isEnabled());

    QTest::mouseClick(button, Qt::LeftButton);
    PeakPoleFigureWindow* figures = plot->PoleFigures();
    ASSERT_NE(figures, nullptr);
    EXPECT_EQ(figures->FigureCount(), 1);
    PeakPoleFigureWidget* figure = figures->CurrentFigure();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->objectName(), peak_pole_figure_names::Figure);
    // Densities are multiples of the mean over the files that are there, in the same order as the
    // cells: 50 / 100 at A00 and 150 / 100 at A01. Index 72 is the first point of detector B.
    EXPECT_DOUBLE_EQ(figure->Densities()[0], 0.5);
    EXPECT_DOUBLE_EQ(figure->Densities()[1], 1.5);
    EXPECT_TRUE(std::isnan(figure->Densities()[72]));  // steel.B00 is missing
    EXPECT_EQ(figure->Scale().top, 2);
    EXPECT_EQ(LabelText(*figures, peak_pole_figure_names::PointDescription).toStdString(),
              "steel.A00, chi 89.99, phi 0.00, intensity 50 \u00b1 18.708287, 0.500 \u00d7 mean");
    EXPECT_EQ(PeakFigureTitle(figure->Figure(), 0).toStdString(),
              "Sample steel, 6336 to 6592 microseconds (channels 98 to 102)");

    // Points shrink towards the centre, where they crowd; the projection keeps the rim.
    figures->resize(680, 860);
    // Index 17 * 72 is the first point of detector R, close to the centre, while point 0 lies on
    // the rim.
    EXPECT_GT(figure->PointRadius(0), 2 * figure->PointRadius(17 * 72));
    // Both points have phi 90 and so lie straight above the centre, which is why comparing y is
    // enough. Pixels count downwards: a larger y is nearer the centre.
    const QPointF rim = figure->PointPosition(18);
    const QPointF inner = figure->PointPosition(12 * 72 + 18);  // detector M, chi 30
    Control<QComboBox>(*figures, peak_pole_figure_names::ProjectionList)->setCurrentIndex(1);
    EXPECT_EQ(figure->Projection(), PoleProjection::Stereographic);
    // In the stereographic projection the radius goes with tan(chi / 2). That is 1 at the rim,
    // which therefore stays where it was, and about 0.27 at chi 30.
    EXPECT_NEAR(figure->PointPosition(18).y(), rim.y(), 0.5);
    EXPECT_GT(figure->PointPosition(12 * 72 + 18).y(), inner.y());  // nearer the centre

    const std::string text = (data / "pf.txt").string();
    // The names are used in the order of the clicks, so the text must be saved before the picture.
    v.host.saveFiles = {text, (data / "pf.svg").string()};
    Click(*figures, peak_pole_figure_names::SaveTextButton);
    const std::vector<std::string> lines = test::SplitCrLf(test::ReadBytes(text));
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[0], "# Intensity pole figure of sample steel");
    // The last line is A71, the last file on disk; the missing detectors add no lines after it.
    // Position 71 is odd, so its intensity is 5 * 30 = 150, and 71 steps of 5 degrees give phi
    // 355. A result of 0 from rfind at position 0 means that the line starts with the text.
    EXPECT_EQ(lines.back().rfind("A 71 89.99 355.00 150 ", 0), 0u);
    Click(*figures, peak_pole_figure_names::SaveImageButton);
    EXPECT_TRUE(QSvgRenderer(QString::fromStdString((data / "pf.svg").string())).isValid());

    // A second window opens in a tab of its own.
    Control<QLineEdit>(*plot, spectrum_plot_names::PeakToEdit)->setText("6400");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(figures->FigureCount(), 2);
    EXPECT_EQ(figures->CurrentFigure()->Figure().windows[0].last, 99);
    EXPECT_TRUE(v.host.warnings.empty());
}

// The map of many HELMI files, one row each, asks for more room than a laptop's screen has:
// the view starts within the screen and scrolls.
TEST(SampleView, StartsWithinASmallScreen) {
    TempFolder data;
    Views v;
    v.state.settings.diffractometer = DiffractometerKind::Helmi;
    std::vector<std::string> files;
    // These files are named but not written. The view still gives a row to each name, and the
    // number of rows is all that this test needs.
    for (int i = 0; i < 80; ++i)
        files.push_back((data / ("run" + std::to_string(i) + ".a")).string());
    QScreen* laptop = test::LaptopScreen();
    QPointer<SampleView> view = new SampleView(InspectDataFiles(files, v.state.settings),
                                               v.state.settings, v.state, v.host);
    // The screen and the place are set before the view is shown, so that it takes its first size
    // from the small screen and not from another one.
    view->setScreen(laptop);
    view->move(laptop->availableGeometry().topLeft());
    view->show();
    ASSERT_EQ(view->screen(), laptop);
    const QSize room = RoomOnScreen(*view);
    EXPECT_LE(view->width(), room.width());
    EXPECT_LE(view->height(), room.height());
    view->close();  // which destroys it
}

// The view opens beside the window it was opened from, never over it, and within the screen:
// right of the window where there is room, else left of it; on a screen too small for both,
// against the edge on the roomier side.
TEST(SampleView, OpensBesideItsWindowWithinTheScreen) {
    TempFolder data;
    test::WriteVorkSample(data.path());
    // The test platform has to offer a screen of this name; the test fails here rather than going
    // on with a screen whose size does not suit the cases.
    QScreen* large = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == "Large") large = screen;
    }
    ASSERT_NE(large, nullptr);
    struct Case {
        QScreen* screen;
        int x;     // of the main window, from the screen's left
        int side;  // the view lies right of it (1), left (-1), or partly over it (0)
    };
    const int largeWidth = large->availableGeometry().width();
    // The window is 300 wide. At the left edge all the room is on its right; at largeWidth - 320
    // only 20 pixels remain there, so the view must go left. On the laptop screen neither side is
    // wide enough and the two overlap.
    for (const Case& c : {Case{large, 0, 1}, Case{large, largeWidth - 320, -1},
                          Case{test::LaptopScreen(), 100, 0}}) {
        const QRect area = c.screen->availableGeometry();
        Views v;
        v.owner->setScreen(c.screen);
        v.owner->setGeometry(QRect(area.topLeft() + QPoint(c.x, 30), QSize(300, 300)));
        // Shown before the view opens, so that the window has a real place on the screen beside
        // which the view can be put.
        v.owner->show();
        QPointer<SampleView> view = OpenSampleView({(data / "steel.A00").string()},
                                                   v.state.settings, v.state, v.host, *v.owner);
        const QRect owner = v.owner->frameGeometry();
        const QRect shown = view->frameGeometry();
        EXPECT_EQ(view->screen(), c.screen);
        EXPECT_TRUE(area.contains(shown)) << c.x;
        // The three checks cover one case each and exclude the others: overlapping for 0, fully to
        // the right for 1, fully to the left for -1. They compare whole frames, title bars and
        // borders included.
        EXPECT_EQ(shown.intersects(owner), c.side == 0) << c.x;
        EXPECT_EQ(shown.left() > owner.right(), c.side == 1) << c.x;
        EXPECT_EQ(shown.right() < owner.left(), c.side == -1) << c.x;
        view->close();
    }
}

// The sample is opened through A01, as A00 is removed: any of its files will do to find the
// others. The missing one keeps its point, which is the current one when the window opens and is
// described as missing.
TEST(PoleFigure, ShowsTheSampleAndOpensAPointsSpectrum) {
    TempFolder data;
    test::WriteVorkSample(data.path());
    fs::remove(data / "steel.A00");
    Views v;
    SampleView* view = OpenSampleView({(data / "steel.A01").string()}, v.state.settings, v.state,
                                      v.host, *v.owner);
    Click(*view, sample_view_names::PoleFigureButton);
    auto* window = view->findChild<PoleFigureWindow*>(pole_figure_names::Window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(LabelText(*window, pole_figure_names::Summary),
              "1368 points: 1367 present, 1 missing, 0 of the wrong size, 0 with counts above "
              "32767, 0 with values GSAS readers would misread");
    EXPECT_EQ(LabelText(*window, pole_figure_names::PointDescription),
              "steel.A00, chi 89.99, phi 0.00, missing");

    window->resize(640, 760);
    auto* figure = Control<PoleFigureWidget>(*window, pole_figure_names::Figure);
    // Detector A lies on the rim: A18 (phi 90) straight above the centre.
    const QPointF top = figure->PointPosition(Cell(0, 18));
    const QPointF right = figure->PointPosition(Cell(0, 0));
    EXPECT_NEAR(top.x(), figure->PointPosition(Cell(18, 0)).x(), 0.5);
    EXPECT_LT(top.y(), right.y());
    QTest::mouseClick(figure, Qt::LeftButton, {}, top.toPoint());
    ASSERT_NE(window->Plot(), nullptr);
    EXPECT_EQ(window->Plot()->Curves().at(0).label, "steel.A18");
    // Position 18 holds 118 counts in each of 3100 channels, 365800 in all. The click has moved
    // the current point as well as opening the plot.
    EXPECT_EQ(LabelText(*window, pole_figure_names::PointDescription),
              "steel.A18, chi 89.99, phi 90.00, present, total counts 365800");
}

TEST(MainWindow, AfterAWrongOrderRunOffersTheSetUpWithTheOtherType) {
    TempFolder data, out;
    WritePreparedSample(data.path(), 3);
    // Without A00 none of the files looked at before the run is there: only the run tells.
    fs::remove(data / "prep.A00");
    ProgramState state;
    // The run covers detector A up to position 2: A00, which is gone, and the two files A01 and
    // A02.
    state.settings.vork.lastDetector = "A";
    state.settings.vork.lastPosition = 2;
    ScriptedUiHost host({.dataFiles = {(data / "prep.A01").string()}, .outputFolder = out.str()});
    // The answer is the index of the chosen button; 0 agrees to convert again.
    host.answers = {0};
    TForm1 window(state, host);
    EXPECT_FALSE(Control<QPushButton>(window, main_window_names::SampleViewButton)->isEnabled());

    // The set-up dialog is modal and blocks the code that opened it. So the second function,
    // called with the open dialog, reads the choice and then closes the dialog, or the first would
    // not come back.
    bool prepared = false;
    const std::optional<QString> opened = test::ModalOpenedBy(
        [&] {
            Click(window, main_window_names::ConvertButton);
            test::WaitUntil([&] { return !window.Running(); });  // the run has its own thread
        },
        [&](QDialog& dialog) {
            prepared =
                dialog.findChild<QRadioButton*>(vork_setup_dialog_names::PreparedSpectraButton)
                    ->isChecked();
            dialog.reject();
        });
    ASSERT_EQ(host.completions.size(), 1u);  // the hint follows the completion message
    EXPECT_EQ(host.completions[0].lines.at(0),
              "Data conversion is completed with 3101 error events!");
    EXPECT_EQ(host.questions,
              std::vector<std::string>{"The spectra look like VORK 'prepared' (little-endian) "
                                       "files; convert again with that type?"});
    EXPECT_EQ(opened, QString(vork_setup_dialog_names::Window));
    // The dialog opens with the other type already selected, but this is a proposal: since it was
    // rejected, the settings still hold the type of the run.
    EXPECT_TRUE(prepared);
    EXPECT_FALSE(state.settings.vork.preparedSpectra);  // nothing applied

    // The sample view of the run opens from its button.
    auto* button = Control<QPushButton>(window, main_window_names::SampleViewButton);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    auto* view = window.findChild<SampleView*>(sample_view_names::Window);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Inspection().title, "Sample prep");
}

// A file dialog starts in the folder of the last run until the user has picked a file for viewing;
// from then on it starts in that file's folder.
TEST(MainWindow, TheViewMenuRemembersItsFolder) {
    TempFolder data;
    test::WriteBytes(data / "s.A00", test::VorkBytes({1}));
    ProgramState state;
    state.runMemory.inputFolder = "/from/the/last/run";
    ScriptedUiHost host;
    TForm1 window(state, host);
    // Two dialogs are answered: the first with a file, the second with an empty list, as when the
    // user cancels it. The cancelled one must open no window but still shows where it started.
    host.viewFiles = {{(data / "s.A00").string()}, {}};
    window.findChild<QAction*>(main_window_names::SpectrumPlotItem)->trigger();
    EXPECT_NE(window.findChild<SpectrumPlotWindow*>(spectrum_plot_names::Window), nullptr);
    window.findChild<QAction*>(main_window_names::SampleViewItem)->trigger();  // cancelled
    EXPECT_EQ(host.viewFileStarts, (std::vector<std::string>{"/from/the/last/run", data.str()}));
    EXPECT_EQ(window.findChild<SampleView*>(sample_view_names::Window), nullptr);
}

// Sums the same wrongly typed sample three times: refused at the question, agreed to, and with the
// type corrected, when no question may come. The number of questions and the output file tell the
// three apart.
TEST(SumWindow, AsksBeforeSummingSamplesThatLookReadInTheWrongOrder) {
    TempFolder data, out;
    WritePreparedSample(data.path(), 2);
    ProgramState state;
    ScriptedUiHost host({.outputFolder = out.str()});
    TForm3 window(state, host);
    // "Sum up!", and the wait until the summation, on its own thread, has ended.
    auto SumUp = [&] {
        // The wait matters for the steps that follow: they look at files that the summation writes
        // and change settings of the window, which should not happen while it runs.
        Click(window, sum_window_names::SumButton);
        test::WaitUntil([&] { return !window.Summing(); });
    };
    host.openFiles = {(data / "prep.A00").string()};
    Click(window, sum_window_names::Samples[0].datafilesButton);
    Click(window, sum_window_names::OutputFolderButton);

    Click(window, sum_window_names::Samples[0]
                      .checkInputButton);  // Check input! lists the byte order of the files
    const std::vector<std::string> log = test::TextLines(
        Control<QPlainTextEdit>(window, sum_window_names::InputListing)->toPlainText());
    // The findings on the byte order end the listing with three lines, so they are counted from
    // the back; whatever is listed before them does not matter here.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], "Byte order of the data files:");
    EXPECT_EQ(log.back(), "The spectra look like VORK 'prepared' (little-endian) files.");

    host.answers = {1};  // Cancel
    SumUp();
    EXPECT_EQ(
        host.questions,
        std::vector<std::string>{
            "Sample No.1: The spectra look like VORK 'prepared' (little-endian) files, but "
            "the type chosen is VORK original spectra (big-endian).\n\nSum up all the same?"});
    // Refusing must leave the output folder untouched, so the question has to come before anything
    // is written.
    EXPECT_FALSE(fs::exists(out / "SumSample.A00"));

    host.answers = {0};
    SumUp();
    EXPECT_TRUE(fs::exists(out / "SumSample.A00"));

    // With the right type chosen nothing is asked; the pole figure shows the sum.
    Control<QRadioButton>(window, sum_window_names::Samples[0].preparedButton)->setChecked(true);
    SumUp();
    // One question came from the refused attempt and one from the agreed one; the count staying at
    // 2 shows that the third run asked nothing.
    EXPECT_EQ(host.questions.size(), 2u);
    Click(window, sum_window_names::PoleFigureButton);
    auto* pole = window.findChild<PoleFigureWindow*>(pole_figure_names::Window);
    ASSERT_NE(pole, nullptr);
    // A label names the file of the sum and the input file it was made from. Two positions were
    // written, so 2 of the 1368 points are present and 1366 are missing.
    EXPECT_EQ(pole->Coverage().points[1].label, "SumSample.A01 = prep.A01");
    EXPECT_EQ(LabelText(*pole, pole_figure_names::Summary),
              "1368 points: 2 present, 1366 missing, 0 of the wrong size, 0 with counts above "
              "32767, 0 with values GSAS readers would misread");
}

}  // namespace
}  // namespace vdx
