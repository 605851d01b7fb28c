#pragma once

#include <cerrno>
#include <string>

namespace orvalo {

// Why a call of the system failed, in the program's language: the C library's own texts are
// English in the locale the program runs in.
inline std::string SystemErrorText(int error) {
    switch (error) {
        case ENOSPC:
            return "kein Platz mehr auf dem Datenträger";
        case EDQUOT:
            return "das Kontingent auf dem Datenträger ist erschöpft";
        case EFBIG:
            return "die Datei wäre zu groß";
        case EACCES:
        case EPERM:
            return "keine Berechtigung";
        case EROFS:
            return "der Datenträger ist schreibgeschützt";
        case ENOENT:
            return "die Datei oder das Verzeichnis gibt es nicht";
        case ENOTDIR:
            return "ein Teil des Pfades ist kein Verzeichnis";
        case EISDIR:
            return "es ist ein Verzeichnis";
        case ENAMETOOLONG:
            return "der Name ist zu lang";
        case ELOOP:
            return "zu viele symbolische Verknüpfungen";
        case EEXIST:
            return "die Datei gibt es schon";
        case EBUSY:
        case ETXTBSY:
            return "die Datei ist in Gebrauch";
        case EXDEV:
            return "Quelle und Ziel liegen auf verschiedenen Datenträgern";
        case EIO:
            return "Ein-/Ausgabefehler";
        case EMFILE:
        case ENFILE:
            return "zu viele offene Dateien";
        case ENOMEM:
            return "nicht genug Speicher";
        case ENXIO:
        case ENODEV:
            return "das Gerät gibt es nicht";
        case EBADF:
        case EINVAL:
            return "ungültiger Aufruf";
        case EINTR:
            return "unterbrochen";
        default:
            return "Systemfehler " + std::to_string(error);
    }
}

}  // namespace orvalo
