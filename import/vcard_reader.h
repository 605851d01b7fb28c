#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/day_note.h"

namespace orvalo {

// One contact of a vCard file (versions 2.1, 3.0 and 4.0) as far as a calendar needs it.
struct VCardContact {
    std::string name;  // FN, else built from N; UTF-8
    int birthDay = 0;  // 0 when the contact has no usable BDAY
    int birthMonth = 0;
    int birthYear = 0;  // 0 when unknown ("--0712")
};

// Every contact between BEGIN:VCARD and END:VCARD. Lines that make no sense are skipped.
std::vector<VCardContact> ReadVCards(std::string_view bytes);

// "Geburtstag NAME (NN)" for every contact with a birthday and a name, NN being the age
// reached in the year (left out when the birth year is unknown or not before the year; a
// contact born after the year gets no note). A 29 February birthday falls on 28 February in
// other years.
std::vector<DayNote> BirthdayNotes(const std::vector<VCardContact>& contacts, int year);

}  // namespace orvalo
