#pragma once

// What must hold for any input at all, one check per reader of outside data.
// The fuzzers abort on a violation; the test suite replays the kept inputs of
// fuzz/regressions and fuzz/seeds through the same checks.

#include <optional>
#include <string>
#include <string_view>

namespace tavrin::fuzzing {

// What went wrong, or none when the input was handled soundly.
using Violation = std::optional<std::string>;

// The snapshot decoder: a decoded snapshot is valid JSON and survives encoding
// and decoding unchanged; a failure names a place.
Violation checkSnapshotDecoding(std::string_view input);

// The parked-press decoder: a reused decoder agrees with a fresh one, and a
// decoded press survives encoding, cut to the whole second.
Violation checkPendingActionDecoding(std::string_view input);

// The date reader: accepts exactly the internet date-time form, reads the
// instant an independent computation gives, and reads back what it writes.
Violation checkDateReading(std::string_view input);

// The Info.plist reading: the group is the plist's non-empty string or the
// default, and no group, read from the plist or given directly, names a
// container other than one directory directly inside the data directory.
Violation checkInfoPlistReading(std::string_view input);

// Formatting with the input as a hostile translation of the three format
// keys: an accepted translation formats as the C library's printf does, and
// anything else falls back to the key.
Violation checkHostileTranslation(std::string_view input);

} // namespace tavrin::fuzzing
