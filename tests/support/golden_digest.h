#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "output/recording_canvas.h"

namespace orvalo {

// Which pages of a recording a digest covers, and which of them it shows operation by operation.
struct DigestPages {
    std::size_t count = static_cast<std::size_t>(-1);  // the first pages covered
    std::vector<std::size_t> full;                     // 0-based pages shown in full
};

// A golden digest a reviewer can read in a diff (tests/data/golden/README.md shows its form).
// For every page: the texts in drawing order with position, width, font and colour, the alerts
// and jobs where they happened, the other drawing counted per kind, pen, fill and colour with
// the area it covers, and a checksum of all of the page's operations, so that no change of a
// pixel goes unseen. The pages named full follow in the trace format.
std::string GoldenDigest(const Recording& recording, const DigestPages& pages = {});

// A checksum of every drawing and state operation of a page, as 16 hex digits.
std::string PageChecksum(const RecordedPage& page);

// Compares with tests/data/golden/<name>.digest and reports the first line that differs. With
// ORVALO_UPDATE_GOLDEN=1 in the environment it writes the file instead and passes.
void ExpectMatchesGolden(const std::string& actual, const std::string& name);

// The digest of the recording against its golden.
void ExpectGolden(const Recording& recording, const std::string& name,
                  const DigestPages& pages = {});

}  // namespace orvalo
