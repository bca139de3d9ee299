// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_ui_host.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QUrl>

#include "core/system_locale.h"
#include "ui/error_box.h"
#include "ui/name_only_icon_provider.h"
#include "ui/qt_text.h"

namespace vdx {

namespace {

// Puts the program's questions and messages to the user in modal Qt dialogs and turns the answers
// into plain C++ values. The file choosers set up a QFileDialog, run it with exec() and convert
// the chosen paths with ToStdPath, so callers receive UTF-8 with the system's own separators. A
// cancelled dialog gives an empty vector where several paths may come back, and nullopt where one
// path is expected. Text going the other way passes through ToQString. Each call blocks until its
// dialog is closed and keeps nothing for the next one.
const QString ProgramTitle = QStringLiteral("VELDRANOX");

// Qt reads a filter's patterns from the parentheses that end it, split at blanks, so a text
// such as "Script files (*.py, *.txt)" would filter for names ending in "py,". A text given
// apart from its patterns ("text|*.py;*.txt") gets its patterns appended in Qt's form, and
// the dialog hides them, so the user sees the text as written.
void SetNameFilter(QFileDialog& dialog, std::string_view filter) {
    // Without a filter the dialog keeps Qt's default and shows every file.
    if (filter.empty()) return;
    const QString given = ToQString(filter);
    const qsizetype bar = given.indexOf(QLatin1Char('|'));
    // The first bar is the one that counts, so the descriptive text must not hold a bar itself.
    // Text without a bar is taken to be in Qt's own form already.
    if (bar < 0) {
        dialog.setNameFilter(given);
        return;
    }
    // "Script files (*.py, *.txt)|*.py; *.txt" gives the patterns "*.py" and "*.txt" and in the
    // end the filter "Script files (*.py, *.txt) (*.py *.txt)", of which Qt reads only the last
    // parentheses. Blanks are trimmed because Qt parts the patterns at them, and a trailing
    // semicolon adds no empty pattern.
    QStringList patterns = given.mid(bar + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns) pattern = pattern.trimmed();
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(given.left(bar) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                         QLatin1Char(')'));
}

// The program's file dialogs tell a file's icon and type from its name alone, so that
// listing a folder reads no file: a folder of thousands of spectra on a slow share shows at
// once, and a pipe in it stalls nothing.
void ReadNoFileContents(QFileDialog& dialog) {
    dialog.setIconProvider(&FileDialogIconProvider());
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
}

}  // namespace

std::vector<std::string> QtUiHost::ChooseDataFiles(bool severalFiles,
                                                   const std::string& startFolder) {
    // An empty note means that no name filter is set at all.
    return ChooseRunDataFiles(severalFiles, startFolder, {});
}

std::vector<std::string> QtUiHost::ChooseRunDataFiles(bool severalFiles,
                                                      const std::string& startFolder,
                                                      std::string_view note) {
    QFileDialog dialog(DialogOwner(), ToQString(DataFileDialogTitle));
    ReadNoFileContents(dialog);
    dialog.setObjectName(QString::fromLatin1(file_dialog_names::OpenFile));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(severalFiles ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // The note stands where the file types are shown, the one place every file dialog, also
    // the desktop's own, shows a text of the program's; its pattern lets every file through.
    if (!note.empty()) SetNameFilter(dialog, std::string(note) + "|*");
    if (!startFolder.empty()) dialog.setDirectory(ToQString(startFolder));
    std::vector<std::string> chosen;
    if (dialog.exec() != QDialog::Accepted) return chosen;
    for (const QString& path : dialog.selectedFiles()) chosen.push_back(ToStdPath(path));
    return chosen;
}

std::optional<std::string> QtUiHost::ChooseOutputFolder(const std::string& startFolder) {
    QFileDialog dialog(DialogOwner(), ToQString(OutputFolderDialogTitle));
    ReadNoFileContents(dialog);
    dialog.setObjectName(QString::fromLatin1(file_dialog_names::OpenFiles));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!startFolder.empty()) dialog.setDirectory(ToQString(startFolder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return ToStdPath(dialog.selectedFiles().front());
}

void QtUiHost::ShowMessage(std::string_view text) {
    // The program's multi-line texts end their lines with CR LF; a label wants line feeds.
    QString shown = ToQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox::information(DialogOwner(), ProgramTitle, shown);
}

std::optional<std::string> QtUiHost::BrowseForFolder(std::string_view caption) {
    QFileDialog dialog(DialogOwner(), ToQString(caption));
    ReadNoFileContents(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return ToStdPath(dialog.selectedFiles().front());
}

std::string QtUiHost::CurrentTimeText() {
    return LocalTimeText();
}
std::string QtUiHost::CurrentDateText() {
    return LocalDateText();
}
char QtUiHost::DecimalSeparator() {
    return LocaleDecimalSeparator();
}

std::optional<std::string> QtUiHost::ChooseOpenFile(std::string_view title,
                                                    std::string_view filter) {
    QFileDialog dialog(DialogOwner(), ToQString(title));
    ReadNoFileContents(dialog);
    dialog.setObjectName(QString::fromLatin1(file_dialog_names::OpenFile));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    SetNameFilter(dialog, filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return ToStdPath(dialog.selectedFiles().front());
}

std::vector<std::string> QtUiHost::ChooseOpenFiles(std::string_view title) {
    QFileDialog dialog(DialogOwner(), ToQString(title));
    ReadNoFileContents(dialog);
    dialog.setObjectName(QString::fromLatin1(file_dialog_names::OpenFiles));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    std::vector<std::string> chosen;
    if (dialog.exec() != QDialog::Accepted) return chosen;
    for (const QString& path : dialog.selectedFiles()) chosen.push_back(ToStdPath(path));
    return chosen;
}

void QtUiHost::ShowError(std::string_view text) {
    ShowErrorBox(text);
}

void QtUiHost::ShowWarning(std::string_view text) {
    QMessageBox::warning(DialogOwner(), ProgramTitle, ToQString(text));
}

// Shows the lines as one text and maps the pressed button to a choice. Whatever is neither of the
// two action buttons, including no button at all, counts as Close.
CompletionChoice QtUiHost::ShowCompletionBox(const CompletionBox& box) {
    QMessageBox message(box.warns ? QMessageBox::Warning : QMessageBox::Information, ProgramTitle,
                        JoinedText(box.lines, QStringLiteral("\n")), QMessageBox::Ok,
                        DialogOwner());
    QPushButton* openFolder =
        message.addButton(QStringLiteral("Open folder"), QMessageBox::ActionRole);
    QPushButton* firstError =
        box.offersFirstError
            ? message.addButton(QStringLiteral("Show first error"), QMessageBox::ActionRole)
            : nullptr;
    // Escape and the close box answer as OK does; without an escape button they would do
    // nothing, with the two action buttons beside OK.
    message.setDefaultButton(QMessageBox::Ok);
    message.setEscapeButton(QMessageBox::Ok);
    // The value exec() returns says nothing useful for buttons added with addButton(text, role),
    // so the answer is read from clickedButton() and compared by pointer.
    message.exec();
    QAbstractButton* pressed = message.clickedButton();
    if (pressed == openFolder) return CompletionChoice::OpenFolder;
    // The null check matters: firstError is null when the box does not offer it, and a null
    // `pressed` would then compare equal and be reported as ShowFirstError.
    if (pressed != nullptr && pressed == firstError) return CompletionChoice::ShowFirstError;
    return CompletionChoice::Close;
}

bool QtUiHost::OpenDocument(const std::string& path) {
    // fromLocalFile escapes what would have a meaning in a URL: a "#" in a file name would
    // otherwise start a fragment and cut the path short. The result tells whether the desktop took
    // the request, not whether the document could be read.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(path)));
}

std::vector<std::string> QtUiHost::ChooseFilesToView(std::string_view title, bool several,
                                                     const std::string& startFolder) {
    QFileDialog dialog(DialogOwner(), ToQString(title));
    ReadNoFileContents(dialog);
    dialog.setObjectName(QString::fromLatin1(file_dialog_names::ViewFiles));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!startFolder.empty()) dialog.setDirectory(ToQString(startFolder));
    std::vector<std::string> chosen;
    if (dialog.exec() != QDialog::Accepted) return chosen;
    for (const QString& path : dialog.selectedFiles()) chosen.push_back(ToStdPath(path));
    return chosen;
}

std::optional<std::string> QtUiHost::ChooseSaveFile(std::string_view title, std::string_view filter,
                                                    const std::string& suggestedPath) {
    QFileDialog dialog(DialogOwner(), ToQString(title));
    ReadNoFileContents(dialog);
    dialog.setObjectName(QString::fromLatin1(file_dialog_names::SaveFile));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(ToQString(filter));
    if (!suggestedPath.empty()) dialog.selectFile(ToQString(suggestedPath));
    // The suffix of the chosen filter when the name has none, so that the file's type follows.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        const qsizetype star = f.indexOf(QStringLiteral("*."));
        if (star < 0) return;
        qsizetype end = star + 2;
        while (end < f.size() && f[end].isLetterOrNumber()) ++end;
        dialog.setDefaultSuffix(f.mid(star + 2, end - star - 2));
    });
    emit dialog.filterSelected(dialog.selectedNameFilter());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return ToStdPath(dialog.selectedFiles().front());
}

// Returns the index in `buttons` of the pressed one, or -1 when none of them was pressed, as with
// an empty list. For {"Yes", "No"} Enter gives 0 and Escape gives 1, so callers should put the
// harmless answer last.
int QtUiHost::AskWithButtons(std::string_view text, const std::vector<std::string>& buttons) {
    QMessageBox box(QMessageBox::Question, ProgramTitle, ToQString(text), QMessageBox::NoButton,
                    DialogOwner());
    // Holds the buttons in the caller's order. The box may place them differently on screen, so
    // the index must come from this list and not from their position. The box owns the buttons.
    std::vector<QAbstractButton*> added;
    for (const std::string& caption : buttons) {
        added.push_back(box.addButton(ToQString(caption), QMessageBox::AcceptRole));
    }
    if (!added.empty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(added.front()));
        box.setEscapeButton(added.back());
    }
    box.exec();
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (box.clickedButton() == added[i]) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace vdx
