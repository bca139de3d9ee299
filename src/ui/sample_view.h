// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/spectrum_inspection.h"
#include "instruments/conversion_settings.h"
#include "ui/data_file_reads.h"
#include "ui/plot_opener.h"
#include "ui/program_state.h"
#include "ui/ui_host.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The sample view: the map of a sample's spectrum files (VORK: detectors by positions;
// HELMI: one row per file) with what an inspection found in each, the counts of the states
// and the byte-order check. A cell opens its spectrum in the plot; the pole figure shows the
// same files where they lie on the pole figure. The map is saved as a PNG or SVG picture.

namespace vdx {

class SampleMapWidget;

// The layout names of the window and its controls.
namespace sample_view_names {
inline constexpr const char* Window = "SampleView";
inline constexpr const char* Heading = "SampleHeading";
inline constexpr const char* Summary = "SampleSummary";
inline constexpr const char* ByteOrderCheck = "ByteOrderCheck";
inline constexpr const char* MapArea = "SampleMapArea";
inline constexpr const char* Map = "SampleMap";
inline constexpr const char* CellDescription = "CellDescription";
inline constexpr const char* LogScaleBox = "LogScaleBox";
inline constexpr const char* PoleFigureButton = "PoleFigureButton";
inline constexpr const char* SaveImageButton = "SaveImageButton";
inline constexpr const char* CloseButton = "CloseButton";
inline constexpr const char* Hint = "MapHint";
inline constexpr const char* ColourLabel = "ColourLabel";
inline constexpr const char* ColourList = "ColourList";
inline constexpr const char* PeakFromEdit = "PeakFromEdit";
inline constexpr const char* PeakToEdit = "PeakToEdit";
}  // namespace sample_view_names

class SampleView final : public QWidget {
    Q_OBJECT

  public:
    // `settings` are those the files were inspected with; the plots read the files so too.
    SampleView(SampleInspection inspection, const ConversionSettings& settings, ProgramState& state,
               UiHost& host, QWidget* parent = nullptr);
    ~SampleView() override;

    const SampleInspection& Inspection() const { return inspection_; }
    SampleMapWidget& Map() const { return *map_; }
    // The plot the cells open, once one has been opened.
    SpectrumPlotWindow* Plot() const { return plots_.Window(); }

  private:
    void OpenCell(std::size_t index, bool add);
    void DescribeCell(std::size_t index);
    void OpenPoleFigure();
    void SaveImage();
    // Colours the map by total counts or, for a VORK sample with a peak window typed, by the
    // peak's intensity in multiples of the mean, as the intensity pole figure shows it.
    void Recolour();

    SampleInspection inspection_;
    ConversionSettings settings_;
    ProgramState& state_;
    UiHost& host_;
    PlotOpener plots_;
    SampleMapWidget* map_ = nullptr;
    QLabel* cellDescription_ = nullptr;
    QComboBox* colourList_ = nullptr;
    QLineEdit* peakFromEdit_ = nullptr;
    QLineEdit* peakToEdit_ = nullptr;
};

// Inspects `files` as a run with `settings` would read them, while `waiting` waits for the
// read (see chosen_file_read.h); nothing when the user gave up on it.
std::optional<SampleInspection> ReadDataFiles(QWidget& waiting, const DataFileReads& reads,
                                              const std::vector<std::string>& files,
                                              const ConversionSettings& settings);

// Inspects `files` so while `parent` waits, and opens the sample view of them, a window of its
// own above `parent`, beside it on its screen. Opens nothing, and returns null, when the user
// gave up on the read.
SampleView* OpenSampleView(const std::vector<std::string>& files,
                           const ConversionSettings& settings, ProgramState& state, UiHost& host,
                           QWidget& parent);

}  // namespace vdx
