// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <optional>

#include "core/spectrum_inspection.h"
#include "instruments/conversion_settings.h"
#include "ui/plot_opener.h"
#include "ui/program_state.h"
#include "ui/ui_host.h"
#include "vork/pole_coverage.h"

class QLabel;

// The pole-figure coverage of a VORK sample, or of a sum of samples with their rotations:
// where on the pole figure each spectrum lies, how intense it is and which ones are missing,
// what a texture scientist checks before the analysis. For a sample, a point opens its
// spectrum in the plot. Saved as a PNG or SVG picture.

namespace vdx {

class PoleFigureWidget;

// The layout names of the window and its controls.
namespace pole_figure_names {
inline constexpr const char* Window = "PoleFigureView";
inline constexpr const char* Heading = "PoleHeading";
inline constexpr const char* Summary = "PoleSummary";
inline constexpr const char* Figure = "PoleFigure";
inline constexpr const char* PointDescription = "PointDescription";
inline constexpr const char* LogScaleBox = "LogScaleBox";
inline constexpr const char* SaveImageButton = "SaveImageButton";
inline constexpr const char* CloseButton = "CloseButton";
inline constexpr const char* Hint = "PoleHint";
}  // namespace pole_figure_names

class PoleFigureWindow final : public QWidget {
    Q_OBJECT

  public:
    // `sample` is the inspection the coverage was made from, when its points are files of
    // one sample that the plot can open; read as `settings` say.
    PoleFigureWindow(PoleFigureCoverage coverage, std::optional<SampleInspection> sample,
                     const ConversionSettings& settings, ProgramState& state, UiHost& host,
                     QWidget* parent = nullptr);
    ~PoleFigureWindow() override;

    const PoleFigureCoverage& Coverage() const { return coverage_; }
    PoleFigureWidget& Figure() const { return *figure_; }
    SpectrumPlotWindow* Plot() const { return plots_.Window(); }

  private:
    void OpenPoint(std::size_t index, bool add);
    void DescribePoint(std::size_t index);
    void SaveImage();

    PoleFigureCoverage coverage_;
    std::optional<SampleInspection> sample_;
    ProgramState& state_;
    UiHost& host_;
    PlotOpener plots_;
    PoleFigureWidget* figure_ = nullptr;
    QLabel* pointDescription_ = nullptr;
};

}  // namespace vdx
