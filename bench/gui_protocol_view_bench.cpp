// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol of a VORK sample read with the wrong byte order: every channel whose low byte
// is 128 or more is one error line, so its 1368 files write some two million lines. This
// measures how long the main window's protocol view takes to show such a protocol, to scroll
// through it, and to search and filter it with its search row (its errors grouped by file),
// on the platform given by QT_QPA_PLATFORM (offscreen by default).
//
// Usage: gui_protocol_view_bench [FILES]   (default 1368 files)

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/protocol.h"
#include "core/protocol_errors.h"
#include "core/run.h"
#include "ui/protocol_panel.h"
#include "ui/protocol_view.h"

namespace {

// The lines one wrongly ordered file writes: its reading, about half of its 3100 channels
// reported, and its data file.
void AppendWrongOrderFile(vdx::Run& run, int file, std::mt19937& random) {
    vdx::Protocol& protocol = run.protocol;
    char name[16];
    std::snprintf(name, sizeof name, "steel.%c%02d", 'A' + file / 72, file % 72);
    protocol.Append("Trying to access the file:");
    protocol.Append({"   ", name});
    protocol.Append("Bytes read:");
    protocol.Append("   6200");
    for (int channel = 0; channel < 3100; ++channel) {
        if (random() % 2 == 0) continue;
        vdx::ReportErrorLine(run, {"   !!!ERROR!!!=Very high (>32767) intensity at channel ",
                                   std::to_string(channel), " or wrong data file!"});
    }
    protocol.Append("Writing to file:");
    protocol.Append({"  ", name, ".gda"});
    protocol.Append("Bytes written:");
    protocol.Append("   25584");
    protocol.AppendEmpty();
}

struct LayoutTimes {
    double total = 0;         // until the last row has its place
    double longestBatch = 0;  // the longest the event loop was held meanwhile
};

double Milliseconds(const QElapsedTimer& timer);

// Long protocols are laid out in batches between events: lets them run and times them.
LayoutTimes WaitUntilLaidOut(const QListView& view) {
    LayoutTimes times;
    QElapsedTimer total;
    total.start();
    const QModelIndex last = view.model()->index(view.model()->rowCount() - 1, 0);
    while (last.isValid() && !view.visualRect(last).isValid()) {
        QElapsedTimer batch;
        batch.start();
        QApplication::processEvents();
        times.longestBatch = std::max(times.longestBatch, Milliseconds(batch));
    }
    times.total = Milliseconds(total);
    return times;
}

double Milliseconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1.0e6;
}

// Resident memory in MiB, where the system tells it.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    if (!(statm >> pages >> resident)) return -1;
    return resident * 4096.0 / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1368;

    std::mt19937 random(7);
    vdx::Protocol protocol;
    vdx::NullProgress noProgress;
    vdx::Run run{protocol, noProgress};
    QElapsedTimer timer;
    timer.start();
    for (int file = 0; file < files; ++file) AppendWrongOrderFile(run, file, random);
    std::printf("protocol: %zu lines, %.1f MiB of text, filled in %.0f ms\n", protocol.LineCount(),
                protocol.TextSize() / (1024.0 * 1024.0), Milliseconds(timer));
    std::printf("resident memory before the view: %.0f MiB\n", ResidentMiB());

    // The error lines grouped by the file announced above them, once for the protocol.
    timer.start();
    const std::vector<vdx::ProtocolErrorGroup> groups = vdx::GroupErrorsByFile(protocol);
    std::printf("errors grouped by file: %zu groups of %zu error lines in %.1f ms\n", groups.size(),
                protocol.ErrorLines().size(), Milliseconds(timer));

    // The view and its search row at their size in the main window.
    vdx::ProtocolPanel panel(protocol, "RichEdit1", nullptr);
    vdx::ProtocolView& view = panel.View();
    panel.resize(622, 290);
    panel.show();
    QApplication::processEvents();

    timer.start();
    panel.ShowProtocol();
    view.viewport()->repaint();
    QApplication::processEvents();
    std::printf("protocol appears (model reset, layout, first paint): %.1f ms\n",
                Milliseconds(timer));
    const LayoutTimes appearing = WaitUntilLaidOut(view);
    std::printf("  laid out to its last row after %.1f ms more, in batches of at most %.1f ms\n",
                appearing.total, appearing.longestBatch);
    std::printf("resident memory with the view: %.0f MiB\n", ResidentMiB());

    QScrollBar* bar = view.verticalScrollBar();
    std::uniform_int_distribution<int> anywhere(bar->minimum(), bar->maximum());
    const int jumps = 200;
    double slowest = 0;
    timer.start();
    for (int i = 0; i < jumps; ++i) {
        QElapsedTimer one;
        one.start();
        bar->setValue(anywhere(random));
        view.viewport()->repaint();
        slowest = std::max(slowest, Milliseconds(one));
    }
    std::printf(
        "jump to a random place and paint: %.2f ms on average, %.2f ms at most (%d jumps)\n",
        Milliseconds(timer) / jumps, slowest, jumps);

    bar->setValue(bar->minimum());
    const int pages = 2000;
    slowest = 0;
    timer.start();
    for (int i = 0; i < pages; ++i) {
        QElapsedTimer one;
        one.start();
        bar->setValue(bar->value() + bar->pageStep());
        view.viewport()->repaint();
        slowest = std::max(slowest, Milliseconds(one));
    }
    std::printf("page down and paint: %.2f ms on average, %.2f ms at most (%d pages)\n",
                Milliseconds(timer) / pages, slowest, pages);

    // Copying a large selection, as a user would with Ctrl+C.
    const int copied = std::min(100000, view.model()->rowCount());
    timer.start();
    view.selectionModel()->select(
        QItemSelection(view.model()->index(0, 0), view.model()->index(copied - 1, 0)),
        QItemSelectionModel::Select);
    QString text = view.SelectedText();
    std::printf("select and gather %d lines for copying: %.1f ms (%lld characters)\n", copied,
                Milliseconds(timer), static_cast<long long>(text.size()));

    // The search row, each action as a user starts it, through to the repainted view.
    auto* field = panel.findChild<QLineEdit*>(vdx::protocol_panel_names::SearchField);
    auto button = [&](const char* name) { return panel.findChild<QPushButton*>(name); };
    auto* errorsOnly = panel.findChild<QCheckBox*>(vdx::protocol_panel_names::ErrorsOnlyBox);
    auto timed = [&](const char* what, const std::function<void()>& action) {
        timer.start();
        action();
        view.viewport()->repaint();
        std::printf("%s: %.1f ms\n", what, Milliseconds(timer));
        const LayoutTimes layout = WaitUntilLaidOut(view);
        if (layout.total >= 1.0) {
            std::printf("  laid out after %.1f ms more, in batches of at most %.1f ms\n",
                        layout.total, layout.longestBatch);
        }
    };
    view.clearSelection();
    view.setCurrentIndex({});
    timed("find a text that is nowhere (every line read)", [&] {
        field->setText(QStringLiteral("no such text"));
        button(vdx::protocol_panel_names::NextButton)->click();
    });
    timed("find the last file's data file from the top", [&] {
        field->setText(QStringLiteral("steel.S71.gda"));
        button(vdx::protocol_panel_names::NextButton)->click();
    });
    timed("find the previous channel 3099 error", [&] {
        field->setText(QStringLiteral("channel 3099 "));
        button(vdx::protocol_panel_names::PreviousButton)->click();
    });
    timed("errors only on", [&] { errorsOnly->click(); });
    timed("find a text that is nowhere among the errors", [&] {
        field->setText(QStringLiteral("steel"));
        button(vdx::protocol_panel_names::NextButton)->click();
    });
    timed("find the channel 3099 errors among collapsed files, counting them", [&] {
        field->setText(QStringLiteral("channel 3099 "));
        button(vdx::protocol_panel_names::NextButton)->click();
    });
    timed("next match", [&] { button(vdx::protocol_panel_names::NextButton)->click(); });
    timed("first error", [&] { button(vdx::protocol_panel_names::FirstErrorButton)->click(); });
    timed("expand the first file (its row activated)",
          [&] { emit view.activated(view.model()->index(0, 0)); });
    timed("collapse it again", [&] { emit view.activated(view.model()->index(0, 0)); });
    timed("errors only off", [&] { errorsOnly->click(); });
    timed("first error among all lines",
          [&] { button(vdx::protocol_panel_names::FirstErrorButton)->click(); });
    return 0;
}
