// orvalo-planer: the program's windows, started on a calendar file or on "default.kal".

#include <cstdio>
#include <string>
#include <string_view>

#include "shell/application.h"

namespace {

constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: orvalo-planer [CALENDAR.kal]\n"
    "Designs and prints German paper calendars and planners.\n"
    "Without a file it starts on default.kal in the current directory, or asks for a\n"
    "calendar file when there is none. With a file it starts on that file, and the file's\n"
    "folder becomes the current directory (kalender.par, pictures, PDF output).\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n";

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
            std::fprintf(stderr, "orvalo-planer: unknown option %s\n%s", argv[i], kUsage);
            return kUsageError;
        } else if (startFile.empty()) {
            startFile = a;
        } else {
            std::fprintf(stderr, "orvalo-planer: more than one calendar file given\n%s", kUsage);
            return kUsageError;
        }
    }
    return orvalo::RunApplication(argv[0], startFile);
}
