// Takes the README's screenshots from the real windows: the main window after converting a
// generated VORK sample, and the VORK set-up dialog after reading that sample's monitor file.
// Run it under a display (tools/screenshots.sh starts one with Xvfb); it writes
// main_window.png and vork_setup_dialog.png into the folder given as its argument.

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/system_locale.h"
#include "ui/program_state.h"
#include "ui/tform1.h"
#include "ui/tform2.h"
#include "ui/ui_host.h"

namespace {

// Answers the dialogs with the generated sample, as a user picking it would.
class ScreenshotHost final : public vdx::UiHost {
  public:
    ScreenshotHost(std::string dataFile, std::string outputFolder, std::string monitorFile)
        : dataFile_(std::move(dataFile)),
          outputFolder_(std::move(outputFolder)),
          monitorFile_(std::move(monitorFile)) {}

    std::vector<std::string> ChooseDataFiles(bool, const std::string&) override {
        return {dataFile_};
    }
    std::optional<std::string> ChooseOutputFolder(const std::string&) override {
        return outputFolder_;
    }
    void ShowMessage(std::string_view) override {}
    std::optional<std::string> BrowseForFolder(std::string_view) override { return {}; }
    vdx::ProgressSink& Progress() override { return noProgress_; }
    std::string CurrentTimeText() override { return vdx::LocalTimeText(); }
    std::string CurrentDateText() override { return vdx::LocalDateText(); }
    char DecimalSeparator() override { return '.'; }
    std::optional<std::string> ChooseOpenFile(std::string_view, std::string_view) override {
        return monitorFile_;
    }
    void ShowError(std::string_view text) override {
        std::fprintf(stderr, "error box: %.*s\n", static_cast<int>(text.size()), text.data());
    }
    void ShowWarning(std::string_view text) override { ShowError(text); }
    void OpenDocument(const std::string&) override {}

  private:
    std::string dataFile_;
    std::string outputFolder_;
    std::string monitorFile_;
    vdx::NullProgress noProgress_;
};

// A VORK original spectrum (3100 big-endian 16-bit channels): a falling background with a
// few Bragg peaks whose positions move a little from detector to detector.
std::string SpectrumBytes(int detector, int position) {
    std::string bytes(6200, '\0');
    for (int channel = 0; channel < 3100; ++channel) {
        double x = channel;
        double value = 40.0 + 300.0 * std::exp(-x / 700.0);
        for (double peak : {820.0, 1240.0, 1690.0, 2310.0}) {
            double centre = peak + 3.0 * detector;
            double height = 900.0 + 40.0 * ((position + detector) % 7);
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

bool Save(QWidget& window, const QDir& folder, const QString& name) {
    QApplication::processEvents();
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
    ScreenshotHost host(sample.filePath(QStringLiteral("steel.A00")).toStdString(),
                        work.filePath(QStringLiteral("steel_gsas")).toStdString(),
                        sample.filePath(QStringLiteral("steel_protocol.txt")).toStdString());

    // Monitor counts first, so that the parameter list shows them.
    vdx::TForm1 window(state, host);
    window.show();
    bool ok = true;
    {
        vdx::TForm2 dialog(
            state, host, [&window] { window.RefreshSummary(); }, &window);
        dialog.show();
        dialog.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
        ok = Save(dialog, output, QStringLiteral("vork_setup_dialog.png")) && ok;
        dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    }
    window.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    ok = Save(window, output, QStringLiteral("main_window.png")) && ok;
    work.removeRecursively();
    return ok ? 0 : 1;
}
