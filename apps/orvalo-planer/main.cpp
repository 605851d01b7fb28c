// orvalo-planer: the program's windows, started on a calendar file or on "default.kal".

#include <cstdio>
#include <string>
#include <string_view>

#include "shell/application.h"

namespace {

constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "Aufruf: orvalo-planer [KALENDER.kal]\n"
    "Entwirft und druckt deutsche Papierkalender und Terminplaner.\n"
    "Ohne Datei öffnet das Programm default.kal im aktuellen Verzeichnis oder fragt\n"
    "nach einer Kalenderdatei, wenn es keine gibt. Mit einer Datei öffnet es diese,\n"
    "und ihr Verzeichnis wird das aktuelle (kalender.par, Bilder, PDF-Ausgabe).\n"
    "  --help      diese Hilfe anzeigen und beenden\n"
    "  --version   die Version anzeigen und beenden\n";

}  // namespace

int main(int argc, char** argv) {
    std::string startFile;
    bool filesOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (!filesOnly && a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!filesOnly && a == "--version") {
            std::printf("orvalo-planer %s\n", ORVALO_VERSION);
            return 0;
        }
        if (!filesOnly && a == "--") {
            filesOnly = true;
        } else if (!filesOnly && a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "orvalo-planer: Unbekannte Option %s.\n%s", argv[i], kUsage);
            return kUsageError;
        } else if (startFile.empty()) {
            startFile = a;
        } else {
            std::fprintf(stderr, "orvalo-planer: Es ist mehr als eine Kalenderdatei angegeben.\n%s",
                         kUsage);
            return kUsageError;
        }
    }
    return orvalo::RunApplication(argv[0], startFile);
}
