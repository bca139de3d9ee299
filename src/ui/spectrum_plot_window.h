// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/spectrum_plot.h"
#include "instruments/conversion_settings.h"
#include "ui/data_file_reads.h"
#include "ui/program_state.h"
#include "ui/ui_host.h"
#include "vork/peak_pole_figure.h"

class QAbstractAxis;
class QChart;
class QValueAxis;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The spectrum plot: counts against channel or time of flight, for raw spectrum files read
// as the settings say (with the vanadium spectrum and the normalised result while
// normalisation is on) and for the GSAS data files the conversion wrote. Several spectra can
// be overlaid; the plot zooms and pans, its intensity axis can be logarithmic, and it is saved
// as a PNG or SVG picture or as a two-column text file. The curves are what the logic
// computed; the window only draws them. A peak window of time of flight, dragged with Shift or
// typed, is drawn as a band; for a VORK spectrum file its intensity pole figure over the
// sample opens beside the plot. From a flight path and a scattering angle the user enters, a
// second horizontal axis gives the d-spacing, with markers at d values typed as a list.

namespace vdx {

class PeakPoleFigureWindow;
class SpectrumChartView;

// The layout names of the window and its controls.
namespace spectrum_plot_names {
inline constexpr const char* Window = "SpectrumPlot";
inline constexpr const char* Notes = "PlotNotes";
inline constexpr const char* Chart = "SpectrumChart";
inline constexpr const char* AxisLabel = "AxisLabel";
inline constexpr const char* AxisList = "AxisList";
inline constexpr const char* LogAxisBox = "LogAxisBox";
inline constexpr const char* AddButton = "AddButton";
inline constexpr const char* ResetZoomButton = "ResetZoomButton";
inline constexpr const char* SaveImageButton = "SaveImageButton";
inline constexpr const char* SaveTextButton = "SaveTextButton";
inline constexpr const char* CloseButton = "CloseButton";
inline constexpr const char* Hint = "PlotHint";
inline constexpr const char* PeakLabel = "PeakLabel";
inline constexpr const char* Readout = "CursorReadout";
inline constexpr const char* PeakFromEdit = "PeakFromEdit";
inline constexpr const char* PeakToEdit = "PeakToEdit";
inline constexpr const char* PoleFigureButton = "PoleFigureButton";
inline constexpr const char* DSpacingBox = "DSpacingBox";
inline constexpr const char* FlightPathLabel = "FlightPathLabel";
inline constexpr const char* FlightPathEdit = "FlightPathEdit";
inline constexpr const char* TwoThetaLabel = "TwoThetaLabel";
inline constexpr const char* TwoThetaEdit = "TwoThetaEdit";
inline constexpr const char* DMarkersLabel = "DMarkersLabel";
inline constexpr const char* DMarkersEdit = "DMarkersEdit";
inline constexpr const char* DSpacingNote = "DSpacingNote";
}  // namespace spectrum_plot_names

class SpectrumPlotWindow final : public QWidget {
    Q_OBJECT

  public:
    // `settings` say how raw files are read; the window keeps its own copy.
    SpectrumPlotWindow(const ConversionSettings& settings, ProgramState& state, UiHost& host,
                       QWidget* parent = nullptr);

    // Reads the spectra of `paths` while this window waits, and shows them in place of those
    // shown, or adds them to those shown; a read given up changes nothing.
    void ShowFiles(const std::vector<std::string>& paths);
    void AddFiles(const std::vector<std::string>& paths);
    // Shows `plots`, read from `paths`, in place of those shown or, with `add`, beside them.
    void ShowPlots(const std::vector<std::string>& paths, std::vector<SpectrumPlotData> plots,
                   bool add);

    const std::vector<SpectrumCurve>& Curves() const { return curves_; }
    QChart& Chart() const { return *chart_; }
    // The value axis of a role's curves: counts, vanadium, normalised; null when not shown.
    QAbstractAxis* ValueAxis(CurveRole role) const;
    SpectrumChartView& ChartView() const { return *view_; }
    // The d-spacing axis at the top; hidden while it is off or its geometry is wrong.
    QValueAxis& DSpacingAxis() const { return *dAxis_; }
    // The pole-figure window the peak windows open in, once one was opened.
    PeakPoleFigureWindow* PoleFigures() const;

  private:
    void Redraw();
    // The peak window typed or dragged, in microseconds of time of flight; none while the
    // edits do not hold an ordered pair of numbers.
    std::optional<TofWindow> PeakWindow() const;
    void TakeDraggedWindow(double from, double to);
    void ShowPeakBand();
    // The d-spacing axis and its markers as the edits say, the texts kept in the program state.
    void ShowDSpacing();
    // The time of flight at `at` on the horizontal axis, and the inverse.
    double TimeAt(double at) const;
    double AxisAtTime(double timeOfFlight) const;
    void OpenPoleFigure();
    // Channel, time of flight and the curves' values under the pointer, at `at` on the
    // horizontal axis.
    void ShowReadout(double at);
    // The VORK spectrum file whose sample the pole figure shows, or empty.
    std::string VorkSampleFile() const;
    // Linear or logarithmic value axes in place of those shown: counts, and the normalised
    // result and the vanadium spectrum on their own when they are shown.
    void ReplaceValueAxes(bool logarithmic);
    // Each value axis fitted to its curves within the horizontal range shown.
    void FitValueAxes();
    void ShowNotes();
    void ChooseAndAdd();
    void SaveImage();
    void SaveText();
    PlotAxis Axis() const;
    std::string DataFolder() const;
    // "<first file>_plot<suffix>", the name the save dialogs suggest.
    std::string ExportName(std::string_view suffix) const;

    ConversionSettings settings_;
    ProgramState& state_;
    UiHost& host_;
    std::vector<SpectrumCurve> curves_;
    std::vector<std::string> notes_;  // per file: its title, what is wrong with it
    std::vector<std::string> paths_;

    QChart* chart_ = nullptr;
    QValueAxis* x_ = nullptr;
    QValueAxis* dAxis_ = nullptr;
    std::array<QAbstractAxis*, 3> valueAxes_{};  // by CurveRole; null when not shown
    std::vector<QList<QPointF>> points_;         // of each curve, as drawn
    SpectrumChartView* view_ = nullptr;
    QLabel* notesLabel_ = nullptr;
    QLabel* readout_ = nullptr;
    QComboBox* axisList_ = nullptr;
    QCheckBox* logAxisBox_ = nullptr;
    QLineEdit* peakFromEdit_ = nullptr;
    QLineEdit* peakToEdit_ = nullptr;
    QPushButton* poleFigureButton_ = nullptr;
    QCheckBox* dSpacingBox_ = nullptr;
    QLineEdit* flightPathEdit_ = nullptr;
    QLineEdit* twoThetaEdit_ = nullptr;
    QLineEdit* dMarkersEdit_ = nullptr;
    QLabel* dSpacingNote_ = nullptr;
    QPointer<PeakPoleFigureWindow> poleFigures_;
};

// Reads the spectra of `paths` as plots, read as `settings` say, while `waiting` waits for them
// (see chosen_file_read.h); nothing when the user gave up.
std::optional<std::vector<SpectrumPlotData>> ReadSpectrumPlots(
    QWidget& waiting, const DataFileReads& reads, const std::vector<std::string>& paths,
    const ConversionSettings& settings);

}  // namespace vdx
