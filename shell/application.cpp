#include "shell/application.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pdf/system_printer.h"
#include "platform_qt/qt_picture_decoder.h"
#include "platform_qt/qt_text.h"
#include "shell/qt_dialogs.h"
#include "windows/program.h"

namespace orvalo {

namespace {

constexpr int kStartError = 2;

constexpr const char* kNoDisplay =
    "orvalo-planer: Es ist keine Anzeige da, auf der sich die Fenster öffnen könnten.\n"
    "Ohne Anzeige startet scripts/start.sh das Programm auf einer virtuellen Anzeige;\n"
    "orvalo-render druckt Kalender ganz ohne Anzeige (orvalo-render --help).\n";

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Neither an X server nor a Wayland compositor is named, and no platform is chosen: Qt would
// abort with a text about reinstalling.
bool NoDisplayAtAll() {
    return !Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM");
}

// A display named but not reachable ends in Qt's fatal message while the application object is
// made: said the same way, with the same exit status, instead of an abort.
void StartUpMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    std::fputs(kNoDisplay, stderr);
    std::fflush(stderr);
    std::_Exit(kStartError);
}

PrintFileReport ReportOf(const PdfPrintOutcome& outcome) {
    PrintFileReport report;
    report.path = ToStdString(QFileInfo(ToQString(outcome.path)).absoluteFilePath());
    switch (outcome.result) {
        case PdfResult::Empty:
            report.outcome = PrintFileOutcome::None;
            break;
        case PdfResult::Written:
            report.outcome = PrintFileOutcome::Written;
            break;
        case PdfResult::Failed:
            switch (outcome.failure) {
                case PdfFailure::NoFreeName:
                    report.outcome = PrintFileOutcome::NoFreeName;
                    break;
                case PdfFailure::Incomplete:
                    report.outcome = PrintFileOutcome::Incomplete;
                    break;
                case PdfFailure::None:
                case PdfFailure::CannotCreate:
                    report.outcome = PrintFileOutcome::CannotCreate;
                    break;
            }
            break;
    }
    return report;
}

}  // namespace

int RunApplication(const char* programName, const std::string& startFile) {
    // Qt gets only the program name: the command line is the program's own.
    int qtArgc = 1;
    std::string name(programName);
    char* qtArgv[] = {name.data(), nullptr};
    if (NoDisplayAtAll()) {
        std::fputs(kNoDisplay, stderr);
        return kStartError;
    }
    const QtMessageHandler previous = qInstallMessageHandler(&StartUpMessages);
    QApplication app(qtArgc, qtArgv);
    qInstallMessageHandler(previous);
    QApplication::setQuitOnLastWindowClosed(false);

    // "kalender.par", pictures with relative names and the PDF stand-in work beside the file,
    // as they do beside "default.kal".
    std::string start;
    if (!startFile.empty()) {
        const QFileInfo given(ToQString(startFile));
        if (!QDir::setCurrent(given.absolutePath())) {
            std::fprintf(stderr,
                         "orvalo-planer: In das Verzeichnis von %s lässt sich nicht wechseln.\n",
                         startFile.c_str());
            return kStartError;
        }
        start = ToStdString(given.absoluteFilePath());
    }
    QApplication::setApplicationName(QStringLiteral("orvalo-planer"));
    QApplication::setApplicationVersion(QStringLiteral(ORVALO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("de.orvalo.planer"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("de.orvalo.planer")));

    QtDialogs dialogs;
    SystemPrinter printer(".");
    PrinterHookup hookup;
    hookup.port = &printer;
    PrintChoice choice;
    hookup.printChoice = [&choice](const PrintChoice& c) { choice = c; };
    hookup.printStarting = [&printer, &choice](int kind, const std::string& calendarFile,
                                               const Document& doc) {
        printer.BeginPrint(kind, calendarFile, doc, choice.paper, choice.pdfFile);
        choice = PrintChoice{};
    };
    hookup.printEnded = [&printer] {
        PrintFileReport report = ReportOf(printer.EndPrint());
        report.printer = printer.PrinterUsed();
        return report;
    };
    QtPictureDecoder pictureDecoder;
    Program program(dialogs, hookup, pictureDecoder);
    if (!program.Start(start)) return 0;
    Event event;
    while (!program.Ended()) {
        if (dialogs.NextEvent(event)) program.Dispatch(event);
    }
    return 0;
}

}  // namespace orvalo
