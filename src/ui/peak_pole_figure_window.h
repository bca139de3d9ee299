// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <deque>

#include "ui/program_state.h"
#include "ui/ui_host.h"
#include "vork/peak_pole_figure.h"

class QComboBox;
class QLabel;
class QTabWidget;

// The intensity pole figures of peak windows over a VORK sample, one tab per window: what a
// texture scientist looks at first. Each is saved as a PNG or SVG picture, or as the text of
// `veldranox-cli polefigure` for texture software.

namespace vdx {

class PeakPoleFigureWidget;

// The layout names of the window and its controls.
namespace peak_pole_figure_names {
inline constexpr const char* Window = "PeakPoleFigureView";
inline constexpr const char* Tabs = "PoleFigureTabs";
inline constexpr const char* Figure = "IntensityPoleFigure";
inline constexpr const char* ProjectionLabel = "ProjectionLabel";
inline constexpr const char* ProjectionList = "ProjectionList";
inline constexpr const char* PointDescription = "PointDescription";
inline constexpr const char* SaveImageButton = "SaveImageButton";
inline constexpr const char* SaveTextButton = "SaveTextButton";
inline constexpr const char* CloseButton = "CloseButton";
inline constexpr const char* Hint = "PoleHint";
}  // namespace peak_pole_figure_names

class PeakPoleFigureWindow final : public QWidget {
    Q_OBJECT

  public:
    PeakPoleFigureWindow(ProgramState& state, UiHost& host, QWidget* parent = nullptr);
    ~PeakPoleFigureWindow() override;

    // Adds one tab for each window of `figure` and shows the first of them.
    void AddFigure(PeakPoleFigure figure);
    PeakPoleFigureWidget* CurrentFigure() const;
    int FigureCount() const;

  private:
    void DescribeCurrentPoint();
    void SaveImage();
    void SaveText();

    ProgramState& state_;
    UiHost& host_;
    std::deque<PeakPoleFigure> figures_;  // stable: the tabs' widgets refer to them
    QTabWidget* tabs_ = nullptr;
    QComboBox* projectionList_ = nullptr;
    QLabel* pointDescription_ = nullptr;
};

}  // namespace vdx
