#pragma once

#include <array>
#include <string_view>

namespace orvalo {

// One entry of kalender.par that has a meaning: its number (the line of the file and the index
// of HolidayChoices), its name (the label the program shows for it, where it has one), what it
// keeps, and what the empty entry, a file without it or a first start, means.
struct ParameterEntry {
    int number;
    std::string_view name;
    std::string_view meaning;
    std::string_view whenEmpty;
};

// Every entry of kalender.par with a meaning, and the one place that gives it its number: the
// code asks ParameterEntryNumber by name. A new entry takes the next free number here (24 to
// 29, then from 39 on, and from 49 on); a test refuses two names on one number. Every other
// entry of lines 1 to 200 is kept as read and written back.
inline constexpr auto kParameterEntries = std::to_array<ParameterEntry>({
    {1, "Neujahr", "holiday switch: \"nein\" leaves the holiday unmarked", "marked"},
    {2, "Hl. drei Könige", "holiday switch, as entry 1", "marked"},
    {3, "Karfreitag", "holiday switch, as entry 1", "marked"},
    {4, "Karsamstag", "holiday switch, as entry 1", "marked"},
    {5, "Ostersonntag", "holiday switch, as entry 1", "marked"},
    {6, "Ostermontag", "holiday switch, as entry 1", "marked"},
    {7, "Maifeiertag", "holiday switch, as entry 1", "marked"},
    {8, "Christi Himmelfahrt", "holiday switch, as entry 1", "marked"},
    {9, "Pfingssonntag", "holiday switch, as entry 1", "marked"},
    {10, "Pfingstmontag", "holiday switch, as entry 1", "marked"},
    {11, "Fronleichnam", "holiday switch, as entry 1", "marked"},
    {12, "Maria Himmelfahrt", "holiday switch, as entry 1", "marked"},
    {13, "Tag der dt. Einheit", "holiday switch, as entry 1", "marked"},
    {14, "Allerheiligen", "holiday switch, as entry 1", "marked"},
    {15, "Buß- und Bettag", "holiday switch, as entry 1", "marked"},
    {16, "Totensonntag", "holiday switch, as entry 1", "marked"},
    {17, "Adventstage", "holiday switch of the four Sundays of Advent, as entry 1", "marked"},
    {18, "Heiliger Abend", "holiday switch, shown and kept; no lookup reads it", "marked"},
    {19, "Weihnachten", "holiday switch of both days, as entry 1", "marked"},
    {20, "Frauentag", "8 March marked, on only when exactly \"ja\" (a state's law may decide)",
     "off, or the remembered state's law"},
    {21, "Reformationstag", "31 October marked, on only when exactly \"ja\"",
     "off, or the remembered state's law"},
    {22, "Weltkindertag", "20 September marked, on only when exactly \"ja\"",
     "off, or the remembered state's law"},
    {23, "Friedensfest", "8 August marked (Augsburg), on only when exactly \"ja\"",
     "off, or the remembered state's law"},
    {30, "Wochen nach DIN 1355",
     "the week rule: \"Montage\" counts the Mondays printed, anything else DIN 1355 / ISO 8601",
     "DIN 1355 / ISO 8601 weeks"},
    {31, "Bundesland", "the code of the state whose preset was chosen last (\"BY\", \"BY-A\" ...)",
     "no state: only the switches decide"},
    {32, "Mondphasen", "the moon's main phases on their days, on only when exactly \"ja\"", "off"},
    {33, "Weitere Gedenktage",
     "further named days (Valentinstag, Muttertag, the clock changes ...) where no other stands, "
     "on only when exactly \"ja\"",
     "off"},
    {34, "Papier", "the planners' paper: \"a4-2\", \"a4-2-duplex\", \"tablet\"; anything else A5",
     "A5"},
    {35, "Bilder füllen den Rahmen",
     "the pictures cover their frame, cut to it, on only when exactly \"ja\"",
     "off: a picture fits inside its frame"},
    {36, "Fotos bis", "the photo resolution limit in pixels per inch of paper (50 to 1200)",
     "the photos as they are"},
    {37, "Druckrand",
     "the printer margin in mm: each page scaled about its centre to stay that far from the edge",
     "no margin: the pages as they are"},
    {38, "Feiertag und Notiz",
     "a day with a holiday and a note shows both, the holiday first, on only when exactly \"ja\"",
     "off: a day shows one of them"},
    {41, "Eigener Tag 1", "the first user day (UserDay) is on only when exactly \"ja\"", "off"},
    {42, "Eigener Tag 1: Name", "the name the first user day prints", "nothing printed"},
    {43, "Eigener Tag 1: Tag", "its day of the month, read as a number", "day 0: never"},
    {44, "Eigener Tag 1: Monat", "its month, read as a number", "month 0: never"},
    {45, "Eigener Tag 2",
     "the second user day (UserDay) is on only when exactly \"ja\" and the first is off", "off"},
    {46, "Eigener Tag 2: Name", "the name the second user day prints", "nothing printed"},
    {47, "Eigener Tag 2: Tag", "its day of the month, read as a number", "day 0: never"},
    {48, "Eigener Tag 2: Monat", "its month, read as a number", "month 0: never"},
});

// The number of the entry of that name; a name missing from the table does not compile.
consteval int ParameterEntryNumber(std::string_view name) {
    for (const ParameterEntry& entry : kParameterEntries)
        if (entry.name == name) return entry.number;
    throw "kalender.par has no entry of this name";
}

}  // namespace orvalo
