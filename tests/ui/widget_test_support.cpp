// SPDX-License-Identifier: GPL-3.0-or-later
#include "widget_test_support.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "ui/qt_text.h"

namespace vdx::test {

// Stands in for the user in widget tests by answering choosers from scripted queues and by driving
// real widgets with events. Each scripted call first records part of its request, then hands out
// the front of its queue, and an empty queue gives the cancelled or closed answer. Tests therefore
// fill the queues before the action and read the records after it. ModalOpenedBy deals with a
// dialog from within the event loop that the dialog runs, while WaitUntil spins the loop itself.
// Retype followed by LeaveField enters a value as a user would.
std::optional<std::string> ScriptedUiHost::ChooseOpenFile(std::string_view title,
                                                          std::string_view filter) {
    openFileTitles.emplace_back(title);
    openFileFilters.emplace_back(filter);
    if (openFiles.empty()) return std::nullopt;
    // Copied before the pop, which destroys the element. A queued nullopt uses up a turn too, so
    // {nullopt, "a"} cancels once and then picks "a".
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

std::optional<QString> ModalOpenedBy(const std::function<void()>& action,
                                     const std::function<void(QDialog&)>& inside) {
    std::optional<QString> opened;
    QTimer poll;
    // A zero interval fires whenever the event loop runs, so the check happens only once `action`
    // starts a loop, as a modal dialog does.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        // Stopped first, because `inside` may spin the event loop and would otherwise be called
        // again for the same dialog. Only the first dialog is handled.
        poll.stop();
        opened = dialog->objectName();
        if (inside) {
            inside(*dialog);
        } else {
            dialog->reject();
        }
    });
    poll.start();
    action();
    poll.stop();
    return opened;
}

void WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Calls `done` once more, so it must be repeatable.
    EXPECT_TRUE(done()) << "still waiting after 20 s";
}

void WriteVorkSpectrum(const std::filesystem::path& path, int count) {
    // The cast wraps above 65535: a count of 65536 would write zeros.
    WriteBytes(path,
               VorkBytes(std::vector<std::uint16_t>(3100, static_cast<std::uint16_t>(count))));
}

void WriteVorkSample(const std::filesystem::path& folder, const std::string& name) {
    for (char letter = 'A'; letter <= 'S'; ++letter) {
        for (int position = 0; position < 72; ++position) {
            // Letter plus two digits: 'B' and position 7 give "B07".
            char extension[4] = {letter, static_cast<char>('0' + position / 10),
                                 static_cast<char>('0' + position % 10), '\0'};
            WriteVorkSpectrum(folder / (name + "." + extension), 100 + position);
        }
    }
}

void Retype(QWidget& field, const char* keys) {
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(&field)) spin->selectAll();
    if (auto* edit = qobject_cast<QLineEdit*>(&field)) edit->selectAll();
    // Deletes the selection before typing, so empty `keys` leave the field empty.
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, keys);
}

void LeaveField(QWidget& field) {
    // Sent directly, so the handlers have finished on return.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&field, &leave);
}

std::vector<std::string> TextLines(const QString& text) {
    std::vector<std::string> lines;
    // Splitting an empty string would give one empty line instead of none.
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(ToStdString(line));
    return lines;
}

}  // namespace vdx::test
