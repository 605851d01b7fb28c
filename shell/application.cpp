#include "shell/application.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <string>
#include <vector>

#include "output/system_printer.h"
#include "shell/program.h"
#include "shell/qt_dialogs.h"

namespace orvalo {

int RunApplication(int, char** argv) {
    // The program reads no command line; Qt gets only the program name.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);

    QtDialogs dialogs;
    SystemPrinter printer(".");
    size_t filesTold = 0;
    PrinterHookup hookup;
    hookup.port = &printer;
    hookup.takeWrittenFiles = [&printer, &filesTold] {
        const std::vector<std::string>& all = printer.PdfFilesWritten();
        std::vector<std::string> fresh;
        for (; filesTold < all.size(); ++filesTold)
            fresh.push_back(
                QFileInfo(QString::fromStdString(all[filesTold])).absoluteFilePath().toStdString());
        return fresh;
    };

    hookup.productAboutToPrint = [&printer](int kind) { printer.SetFallbackKind(kind); };
    Program program(dialogs, hookup);
    if (!program.Start()) return 0;
    Event event;
    while (!program.Ended()) {
        if (dialogs.NextEvent(event)) program.Dispatch(event);
    }
    return 0;
}

}  // namespace orvalo
