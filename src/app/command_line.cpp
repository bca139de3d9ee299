// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "notice/program_notice.h"

namespace vdx {

namespace {

constexpr const char* ProgramName = "veldranox";

struct ProgramOptions {
    QCommandLineOption help;
    QCommandLineOption version;
};

ProgramOptions DescribeOptions(QCommandLineParser& parser) {
    // Qt's own options are words after one dash (-reverse, -style, -stylesheet); read as
    // bundles of letters they would hold -v or -h and print the version or the help. One dash
    // before a word names one option, as Qt reads them too.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Converts the time-of-flight spectra of the VORK and HELMI neutron diffractometers into\n"
        "GSAS data files and MAUD script files, and sums the spectra of VORK samples.\n"
        "The same conversions run from scripts with veldranox-cli."));
    return {parser.addHelpOption(), parser.addVersionOption()};
}

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

}  // namespace

std::optional<int> AnswerOnTerminal(int argc, char** argv) {
    // A core application object names the program in the help text and loads no window system.
    // Qt's own options are not known here, so only a request for help or the version counts;
    // the rest is read once the application object has taken Qt's options.
    int count = argc;
    QCoreApplication core(count, argv);
    QCommandLineParser parser;
    const ProgramOptions options = DescribeOptions(parser);
    (void)parser.parse(QCoreApplication::arguments());
    if (parser.isSet(options.help)) {
        Print(stdout, parser.helpText() + QChar('\n') + QString::fromStdString(ContactNotice()));
        return 0;
    }
    if (parser.isSet(options.version)) {
        std::fputs(VersionNotice(ProgramName).c_str(), stdout);
        return 0;
    }
    return std::nullopt;
}

std::optional<int> RefuseUnknownArguments() {
    QCommandLineParser parser;
    DescribeOptions(parser);
    const QStringList arguments = QCoreApplication::arguments();
    QString error;
    if (!parser.parse(arguments)) {
        error = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Unexpected argument '%1': the program takes no files.")
                    .arg(parser.positionalArguments().constFirst());
    }
    // --help-all lists the window system's options too, which only the application object
    // knows; Qt prints them and ends the program.
    if (error.isEmpty() && parser.isSet(QStringLiteral("help-all"))) parser.process(arguments);
    if (error.isEmpty()) return std::nullopt;
    Print(stderr, QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                      .arg(QLatin1String(ProgramName), error));
    return 2;
}

}  // namespace vdx
