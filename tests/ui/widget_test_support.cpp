// SPDX-License-Identifier: GPL-3.0-or-later
#include "widget_test_support.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <map>

#include "ui/qt_text.h"

namespace vdx::test {

// Supports widget tests with scripted answers, input files and checks on a live window. The
// scripted host's choosers share one pattern: record part of the request, then take the front of a
// queue the test filled beforehand, or give the cancelled or closed answer once that queue is
// empty. The event helpers run on the GUI thread and either spin its event loop or send events
// straight to a widget. The keyboard and screen-reader checks collect controls through
// NamedControls, group their object names by letter or spoken name in a sorted map, and let
// Grouped turn that map into lines a test can compare.
std::optional<std::string> ScriptedUiHost::ChooseOpenFile(std::string_view title,
                                                          std::string_view filter) {
    openFileTitles.emplace_back(title);
    openFileFilters.emplace_back(filter);
    if (openFiles.empty()) return std::nullopt;
    // The answer is copied before pop_front destroys the queue's element. A queued nullopt cancels
    // this one request and leaves the later answers in place.
    std::optional<std::string> answer = openFiles.front();
    openFiles.pop_front();
    return answer;
}

std::vector<std::string> ScriptedUiHost::ChooseOpenFiles(std::string_view title) {
    openFileSetTitles.emplace_back(title);
    if (openFileSets.empty()) return {};
    std::vector<std::string> answer = openFileSets.front();
    openFileSets.pop_front();
    return answer;
}

std::vector<std::string> ScriptedUiHost::ChooseFilesToView(std::string_view, bool,
                                                           const std::string& startFolder) {
    viewFileStarts.push_back(startFolder);
    if (viewFiles.empty()) return {};
    std::vector<std::string> answer = viewFiles.front();
    viewFiles.pop_front();
    return answer;
}

std::optional<std::string> ScriptedUiHost::ChooseSaveFile(std::string_view, std::string_view,
                                                          const std::string& suggestedPath) {
    saveSuggestions.push_back(suggestedPath);
    if (saveFiles.empty()) return std::nullopt;
    std::optional<std::string> answer = saveFiles.front();
    saveFiles.pop_front();
    return answer;
}

// The button labels are ignored, so a test can check the question's text here but not which
// buttons were offered.
int ScriptedUiHost::AskWithButtons(std::string_view text, const std::vector<std::string>&) {
    questions.emplace_back(text);
    if (answers.empty()) return -1;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

CompletionChoice ScriptedUiHost::ShowCompletionBox(const CompletionBox& box) {
    completions.push_back(box);
    if (completionChoices.empty()) return CompletionChoice::Close;
    CompletionChoice choice = completionChoices.front();
    completionChoices.pop_front();
    return choice;
}

// A modal dialog's exec() blocks inside `action`, but it runs a nested event loop, and the
// zero-interval timer fires in that loop. The dialog is therefore handled from within the call
// that opened it. After the first dialog the timer stays stopped, so a second one opened by the
// same `action` must be closed by other means.
std::optional<QString> ModalOpenedBy(const std::function<void()>& action,
                                     const std::function<void(QDialog&)>& inside) {
    std::optional<QString> opened;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        // Stopping first keeps the timer from calling `inside` again for the same dialog if
        // `inside` spins an event loop itself.
        poll.stop();
        // The name is taken before the dialog is closed, because closing may destroy it.
        opened = dialog->objectName();
        if (inside) {
            inside(*dialog);
        } else {
            dialog->reject();
        }
    });
    poll.start();
    action();
    // This matters when no dialog came up: the timer is then still running.
    poll.stop();
    return opened;
}

// `done` is tested before any event is processed, so a condition that already holds returns at
// once. It is called again for the final check and must therefore tolerate repeated calls. A
// timeout is a non-fatal failure, and the calling test goes on.
void WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_TRUE(done()) << "still waiting after 20 s";
}

// The count is cast to 16 bits, so values above 65535 would wrap.
void WriteVorkSpectrum(const std::filesystem::path& path, int count) {
    WriteBytes(path,
               VorkBytes(std::vector<std::uint16_t>(3100, static_cast<std::uint16_t>(count))));
}

void WriteVorkSample(const std::filesystem::path& folder, const std::string& name) {
    for (char letter = 'A'; letter <= 'S'; ++letter) {
        for (int position = 0; position < 72; ++position) {
            // The extension is the detector letter and a two-digit position: detector B at
            // position 7 gives "B07", whose channels all hold 107. Counts depend on the position
            // alone, so the 19 detectors have equal files.
            char extension[4] = {letter, static_cast<char>('0' + position / 10),
                                 static_cast<char>('0' + position % 10), '\0'};
            WriteVorkSpectrum(folder / (name + "." + extension), 100 + position);
        }
    }
}

// Backspace deletes the selected text by itself, so an empty `keys` leaves the field cleared
// instead of unchanged.
void Retype(QWidget& field, const char* keys) {
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(&field)) spin->selectAll();
    if (auto* edit = qobject_cast<QLineEdit*>(&field)) edit->selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, keys);
}

// The event is delivered synchronously and straight to the widget. The application's focus widget
// does not change, so no other control receives a matching focus-in.
void LeaveField(QWidget& field) {
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&field, &leave);
}

std::vector<std::string> TextLines(const QString& text) {
    std::vector<std::string> lines;
    // Splitting an empty string would give one empty line, so empty text is handled apart. Blank
    // lines inside the text are kept: "a\n\nb" gives three lines.
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(ToStdString(line));
    return lines;
}

QScreen* LaptopScreen() {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == QStringLiteral("Laptop")) return screen;
    }
    ADD_FAILURE() << "no laptop screen";
    // The fallback gives the caller a screen to go on with after the failure has been recorded.
    return QGuiApplication::primaryScreen();
}

QString ShownCaption(const QWidget& control) {
    const char* property = control.inherits("QGroupBox") ? "title" : "text";
    QString caption = control.property(property).toString();
    // Consuming the ampersand together with the character after it also handles escaped ones: "A
    // && B" becomes "A & B".
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    return caption.replace(mark, QStringLiteral("\\1"));
}

namespace {

// The named controls of `window`, the window's own inner parts (a spin box's line edit, a
// scroll area's viewport) left out.
template <typename Widget>
std::vector<Widget*> NamedControls(QWidget& window) {
    std::vector<Widget*> found;
    for (Widget* widget : window.findChildren<Widget*>()) {
        const QString name = widget->objectName();
        // The parent test leaves out a tab bar's own buttons whatever their names are.
        const bool inner = name.isEmpty() || name.startsWith(QStringLiteral("qt_")) ||
                           qobject_cast<QTabBar*>(widget->parentWidget()) != nullptr;
        if (!inner) found.push_back(widget);
    }
    return found;
}

// Returns the lower-case letter after the first single ampersand, or a null QChar. "Save && E&xit"
// gives 'x', because both characters of "&&" are skipped. Lower case makes "&Apply" and "&add"
// clash. The loop stops one short of the end, so a trailing ampersand marks nothing.
QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

std::vector<std::string> Grouped(const std::map<QString, QStringList>& owners, bool clashesOnly) {
    std::vector<std::string> lines;
    for (const auto& [key, names] : owners) {
        if (clashesOnly && names.size() < 2) continue;
        lines.push_back(
            (key + QStringLiteral(": ") + names.join(QStringLiteral(", "))).toStdString());
    }
    return lines;
}

}  // namespace

std::vector<std::string> MnemonicClashes(QWidget& window) {
    std::map<QString, QStringList> owners;
    auto add = [&](const QString& text, const QString& owner) {
        const QChar letter = MnemonicOf(text);
        if (!letter.isNull()) owners[QString(letter)] << owner;
    };
    for (QAbstractButton* button : NamedControls<QAbstractButton>(window)) {
        add(button->text(), button->objectName());
    }
    for (QLabel* label : NamedControls<QLabel>(window)) {
        // A label's mnemonic moves the focus to its buddy; without a buddy there is no shortcut to
        // count.
        if (label->buddy() != nullptr) add(label->text(), label->objectName());
    }
    for (QGroupBox* group : NamedControls<QGroupBox>(window))
        add(group->title(), group->objectName());
    // Menu bars are searched directly, so one without an object name still contributes its menus.
    for (QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        for (QAction* menu : bar->actions()) add(menu->text(), menu->menu()->objectName());
    }
    return Grouped(owners, true);
}

std::vector<std::string> ButtonsWithoutMnemonic(QWidget& window,
                                                const std::vector<std::string>& withoutMnemonic) {
    std::vector<std::string> missing;
    for (QAbstractButton* button : NamedControls<QAbstractButton>(window)) {
        const std::string name = button->objectName().toStdString();
        if (std::find(withoutMnemonic.begin(), withoutMnemonic.end(), name) !=
            withoutMnemonic.end()) {
            continue;
        }
        if (MnemonicOf(button->text()).isNull()) missing.push_back(name);
    }
    return missing;
}

std::vector<std::string> UnnamedOrSameNamed(QWidget& window) {
    std::map<QString, QStringList> owners;
    for (QWidget* widget : NamedControls<QWidget>(window)) {
        // Lists, tables and text views derive from QAbstractScrollArea and count as controls; a
        // plain QScrollArea merely holds others and is left out.
        const bool control =
            qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
            qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget) ||
            qobject_cast<QProgressBar*>(widget) ||
            (qobject_cast<QAbstractScrollArea*>(widget) && !qobject_cast<QScrollArea*>(widget));
        if (!control) continue;
        // On Linux a drop-down list's accessible name is the entry it shows; what it is for
        // is its own name, which the reader gives with it.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
        const QString name = qobject_cast<QComboBox*>(widget) != nullptr ? widget->accessibleName()
                             : reader != nullptr ? reader->text(QAccessible::Name)
                                                 : QString();
        owners[name] << widget->objectName();
    }
    std::map<QString, QStringList> faults;
    for (const auto& [name, controls] : owners) {
        // An empty name is a fault even for a single control, which is why Grouped is then told to
        // keep lines with one owner.
        if (name.isEmpty() || controls.size() > 1) faults[name] = controls;
    }
    return Grouped(faults, false);
}

}  // namespace vdx::test
