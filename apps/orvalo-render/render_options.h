#pragma once

#include <optional>
#include <string>
#include <vector>

#include "print/planner_paper.h"

namespace orvalo {

// What one call of orvalo-render asks for.
struct RenderOptions {
    std::string input;
    std::string pdf;
    std::string trace;
    std::string png;
    std::string save;
    std::vector<std::string> imports;  // .ics/.vcf files, in the order given
    std::string par = "kalender.par";
    bool parGiven = false;
    bool preview = false;
    bool testCorner = false;
    bool days = false;
    int zoom = 2;
    double scrollX = 0;
    double scrollY = 0;
    int dpi = 600;
    std::string copies = "1";
    std::string state;   // a state preset applied for this run only, e.g. "BY"
    int startMonth = 0;  // "Beginn" for this run only (1..12); 0: the file's
    // "Monate von … bis …" of the print (months of the year, 3 = März); 0: all.
    int firstMonth = 0, lastMonth = 0;
    std::string photoPpi;  // photos made no finer than this for this run; empty: as they are
    // The planners' paper for this run, whatever kalender.par keeps.
    PlannerPaper paper = PlannerPaper::A5;
    // The printer's margin in millimetres for this run ("0": none); empty: kalender.par's.
    std::string margin;
};

// Parses the arguments after the program name; nullopt with error set for bad usage.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error);

extern const char* const kRenderUsage;

}  // namespace orvalo
