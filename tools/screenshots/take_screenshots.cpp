// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the screenshots of the user guide from the real windows: the main window after
// converting a generated VORK sample, the VORK set-up dialog after reading that sample's
// monitor file, the HELMI set-up dialog after reading a script and choosing vanadium files,
// the sum window after summing the sample with itself turned by 10 degrees, and the views of
// a sample with gaps: its map, the plot of one normalised spectrum and its pole figure. Run it
// under a display (tools/screenshots.sh starts one with Xvfb); it writes main_window.png,
// vork_setup_dialog.png, helmi_setup_dialog.png, sum_window.png, sample_view.png,
// spectrum_plot.png, intensity_pole_figure.png and pole_figure.png into the folder given as its
// argument.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "core/system_locale.h"
#include "instruments/conversion_settings.h"
#include "ui/helmi_setup_dialog.h"
#include "ui/main_window.h"
#include "ui/peak_pole_figure_window.h"
#include "ui/pole_figure_window.h"
#include "ui/program_state.h"
#include "ui/sample_map_widget.h"
#include "ui/sample_view.h"
#include "ui/spectrum_plot_window.h"
#include "ui/sum_window.h"
#include "ui/unattended_ui_host.h"
#include "ui/vork_setup_dialog.h"

namespace {

// Answers the dialogs with the generated files, as a user picking them would: the file
// choosers in the order the windows ask. The protocols show the time of the day they were
// taken.
class ScreenshotHost final : public vdx::UnattendedUiHost {
  public:
    std::deque<std::string> openFiles;     // answers of the one-file choosers, in order
    std::vector<std::string> openFileSet;  // answer of the several-files chooser

    std::string CurrentTimeText() override { return vdx::LocalTimeText(); }
    std::string CurrentDateText() override { return vdx::LocalDateText(); }
    std::optional<std::string> ChooseOpenFile(std::string_view, std::string_view) override {
        if (openFiles.empty()) return std::nullopt;
        std::string answer = openFiles.front();
        openFiles.pop_front();
        return answer;
    }
    std::vector<std::string> ChooseOpenFiles(std::string_view) override { return openFileSet; }
    void ShowError(std::string_view text) override {
        std::fprintf(stderr, "error box: %.*s\n", static_cast<int>(text.size()), text.data());
    }
    void ShowWarning(std::string_view text) override { ShowError(text); }
};

// A VORK original spectrum (3100 big-endian 16-bit channels): a falling background with a
// few Bragg peaks whose positions move a little from detector to detector.
// A two-fold texture of the second peak: strong where the sample's rolling direction (phi 30
// degrees) lies in the plane, weak towards the centre.
double TextureFactor(int detector, int position) {
    constexpr double Degree = 3.14159265358979 / 180.0;
    const double chi = (90.0 - 5.0 * detector) * Degree;
    const double phi = 5.0 * position * Degree;
    const double s = std::sin(chi);
    return 1.0 + 0.6 * s * s * std::cos(2.0 * (phi - 30.0 * Degree)) + 0.2 * std::cos(2.0 * chi);
}

std::string SpectrumBytes(int detector, int position) {
    std::string bytes(6200, '\0');
    for (int channel = 0; channel < 3100; ++channel) {
        double x = channel;
        double value = 40.0 + 300.0 * std::exp(-x / 700.0);
        for (double peak : {820.0, 1240.0, 1690.0, 2310.0}) {
            double centre = peak + 3.0 * detector;
            double height = 900.0 + 40.0 * ((position + detector) % 7);
            if (peak == 1240.0) height *= TextureFactor(detector, position);
            value += height * std::exp(-0.5 * std::pow((x - centre) / 9.0, 2));
        }
        auto count = static_cast<std::uint16_t>(value);
        bytes[2 * channel] = static_cast<char>(count >> 8);
        bytes[2 * channel + 1] = static_cast<char>(count & 0xff);
    }
    return bytes;
}

void WriteFile(const QString& path, const std::string& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The sample steel: all 19 detectors at all 72 positions, and its monitor file.
void WriteSample(const QDir& folder) {
    for (int detector = 0; detector < 19; ++detector) {
        for (int position = 0; position < 72; ++position) {
            QString name = QStringLiteral("steel.%1%2")
                               .arg(QChar('A' + detector))
                               .arg(position, 2, 10, QLatin1Char('0'));
            WriteFile(folder.filePath(name), SpectrumBytes(detector, position));
        }
    }
    std::string monitors = "VORK measurement log, sample steel\r\n";
    for (int position = 0; position < 72; ++position) {
        char line[64];
        std::snprintf(line, sizeof line, "Position %02d: monitor %d $%02d\r\n", position,
                      150000 + (position * 7919) % 9000, position);
        monitors += line;
    }
    WriteFile(folder.filePath(QStringLiteral("steel_protocol.txt")), monitors);
}

// A detector coefficients file in the list form, A to S, one value per line.
void WriteCoefficients(const QString& path) {
    std::string text;
    for (int detector = 0; detector < 19; ++detector) {
        char line[64];
        std::snprintf(line, sizeof line, " %.4f ;%c\r\n", 1.0 + 0.004 * ((detector * 7) % 11 - 5),
                      'A' + detector);
        text += line;
    }
    WriteFile(path, text);
}

// A HELMI script with its block of detector assignments, and one vanadium spectrum file for
// each of the letters a, b and c (the dialog only lists them).
void WriteHelmiFiles(const QDir& folder) {
    WriteFile(folder.filePath(QStringLiteral("helmi_setup.py")),
              "# HELMI measurement script\r\n"
              "#Detectors:\r\n"
              "#-a-QueltL5\r\n"
              "#-b-QueltR5\r\n"
              "#-c-BS\r\n"
              "run_measurement()\r\n");
    for (const char* name : {"vanadium_a.dat", "vanadium_b.dat", "vanadium_c.dat"}) {
        WriteFile(folder.filePath(QString::fromLatin1(name)), std::string(15600, '\0'));
    }
}

void Click(QWidget& window, const char* button) {
    window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

// Runs and sums work on threads of their own; the pictures show them ended.
template <typename Busy>
void WaitWhile(Busy&& busy) {
    while (busy()) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool Save(QWidget& window, const QDir& folder, const QString& name) {
    QApplication::processEvents();
    // Without an event loop, what a chart replaced would still be drawn.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bool saved = window.grab().save(folder.filePath(name));
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(folder.filePath(name)));
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VELDRANOX"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: veldranox_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    QDir output(QString::fromLocal8Bit(argv[1]));
    QDir work(QDir::temp().filePath(QStringLiteral("veldranox-screenshots")));
    work.removeRecursively();
    QDir().mkpath(work.filePath(QStringLiteral("steel")));
    QDir().mkpath(work.filePath(QStringLiteral("steel_gsas")));
    QDir sample(work.filePath(QStringLiteral("steel")));
    WriteSample(sample);

    vdx::ProgramState state;
    ScreenshotHost host;
    host.dataFile = sample.filePath(QStringLiteral("steel.A00")).toStdString();
    host.outputFolder = work.filePath(QStringLiteral("steel_gsas")).toStdString();
    const std::string monitorFile =
        sample.filePath(QStringLiteral("steel_protocol.txt")).toStdString();

    // Monitor counts first, so that the parameter list shows them.
    vdx::TForm1 window(state, host);
    window.show();
    bool ok = true;
    {
        host.openFiles = {monitorFile};
        vdx::TForm2 dialog(
            state, host, [&window] { window.RefreshSummary(); }, &window);
        dialog.show();
        Click(dialog, vdx::vork_setup_dialog_names::ReadMonitorsButton);
        ok = Save(dialog, output, QStringLiteral("vork_setup_dialog.png")) && ok;
        Click(dialog, vdx::vork_setup_dialog_names::ApplyButton);
    }
    Click(window, vdx::main_window_names::ConvertButton);
    WaitWhile([&window] { return window.Running(); });
    ok = Save(window, output, QStringLiteral("main_window.png")) && ok;

    // The HELMI set-up dialog after reading a script and choosing the vanadium files.
    {
        QDir helmi(work.filePath(QStringLiteral("helmi")));
        QDir().mkpath(helmi.path());
        WriteHelmiFiles(helmi);
        host.openFiles = {helmi.filePath(QStringLiteral("helmi_setup.py")).toStdString()};
        host.openFileSet.clear();
        for (const char* name : {"vanadium_a.dat", "vanadium_b.dat", "vanadium_c.dat"}) {
            host.openFileSet.push_back(helmi.filePath(QString::fromLatin1(name)).toStdString());
        }
        vdx::TForm4 dialog(
            state, host, [&window] { window.RefreshSummary(); }, &window);
        dialog.show();
        Click(dialog, vdx::helmi_setup_dialog_names::ReadScriptButton);
        Click(dialog, vdx::helmi_setup_dialog_names::SelectVanadiumButton);
        ok = Save(dialog, output, QStringLiteral("helmi_setup_dialog.png")) && ok;
    }

    // The sum window: the sample twice, the second time turned by 10 degrees, summed into a
    // folder of its own, with the first sample's inputs listed.
    {
        const QString summed = work.filePath(QStringLiteral("steel_sum"));
        QDir().mkpath(summed);
        const QString coefficients = sample.filePath(QStringLiteral("steel_coefficients.txt"));
        WriteCoefficients(coefficients);
        host.outputFolder = summed.toStdString();
        host.openFiles = {host.dataFile, monitorFile, coefficients.toStdString(), host.dataFile,
                          monitorFile};
        vdx::TForm3 sum(state, host, &window);
        sum.show();
        const auto& first = vdx::sum_window_names::Samples[0];
        const auto& second = vdx::sum_window_names::Samples[1];
        for (const char* button :
             {first.datafilesButton, first.monitorFileButton, first.coefficientsButton,
              second.datafilesButton, second.monitorFileButton}) {
            Click(sum, button);
        }
        sum.findChild<QSpinBox*>(QString::fromLatin1(second.rotationEdit))->setValue(10);
        Click(sum, vdx::sum_window_names::OutputFolderButton);
        Click(sum, vdx::sum_window_names::SumButton);
        WaitWhile([&sum] { return sum.Summing(); });
        Click(sum, first.checkInputButton);
        ok = Save(sum, output, QStringLiteral("sum_window.png")) && ok;
    }

    // The views of a sample with a few gaps, a short file and a file of very high counts:
    // the map, the plot of a spectrum normalised by the 2004 vanadium spectrum (logarithmic,
    // against time of flight), and the pole figure.
    {
        QDir views(work.filePath(QStringLiteral("views")));
        QDir().mkpath(views.path());
        WriteSample(views);
        for (int position = 40; position <= 44; ++position) {
            views.remove(QStringLiteral("steel.K%1").arg(position));
        }
        WriteFile(views.filePath(QStringLiteral("steel.C07")), SpectrumBytes(2, 7).substr(0, 4000));
        std::string high = SpectrumBytes(7, 20);
        for (std::size_t channel = 1200; channel < 1260; ++channel) high[2 * channel] = '\x90';
        WriteFile(views.filePath(QStringLiteral("steel.H20")), high);

        vdx::ConversionSettings settings;
        settings.vork.normalizeSpectra = true;
        vdx::SampleView* view =
            vdx::OpenSampleView({views.filePath(QStringLiteral("steel.A00")).toStdString()},
                                settings, state, host, window);
        view->resize(900, 560);
        ok = Save(*view, output, QStringLiteral("sample_view.png")) && ok;

        vdx::SampleMapWidget& map = view->Map();
        map.SetCurrentCell(3 * 72 + 12);  // D12, as a click on it
        emit map.CellActivated(map.CurrentCell(), false);
        vdx::SpectrumPlotWindow* plot = view->Plot();
        plot->findChild<QComboBox*>(QString::fromLatin1(vdx::spectrum_plot_names::AxisList))
            ->setCurrentIndex(1);
        plot->findChild<QCheckBox*>(QString::fromLatin1(vdx::spectrum_plot_names::LogAxisBox))
            ->setChecked(true);
        // The window of the second peak, as a Shift-drag across it would choose it.
        plot->findChild<QLineEdit*>(QString::fromLatin1(vdx::spectrum_plot_names::PeakFromEdit))
            ->setText(QStringLiteral("77184"));
        plot->findChild<QLineEdit*>(QString::fromLatin1(vdx::spectrum_plot_names::PeakToEdit))
            ->setText(QStringLiteral("84864"));
        plot->resize(900, 560);
        ok = Save(*plot, output, QStringLiteral("spectrum_plot.png")) && ok;

        Click(*plot, vdx::spectrum_plot_names::PoleFigureButton);
        vdx::PeakPoleFigureWindow* peak = plot->PoleFigures();
        peak->resize(680, 860);
        ok = Save(*peak, output, QStringLiteral("intensity_pole_figure.png")) && ok;

        Click(*view, vdx::sample_view_names::PoleFigureButton);
        auto* pole = view->findChild<vdx::PoleFigureWindow*>();
        pole->resize(640, 760);
        ok = Save(*pole, output, QStringLiteral("pole_figure.png")) && ok;
    }
    work.removeRecursively();
    return ok ? 0 : 1;
}
