#pragma once

#include "core/foundation/date.hpp"
#include "core/foundation/result.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::host {

// One widget's remembered place: the family it was started with and its
// container's identity (bytes) say whose it is.
struct PlaceEntry {
    std::string container;
    std::string started;
    std::optional<int> x;
    std::optional<int> y;
    std::optional<std::string> family;
    Date lastUsed;
    // The monitor x and y count from; none: from the screen's corner (the
    // output's on Wayland), as before monitors had names.
    std::optional<std::string> monitor;
};

// The places file, version 3:
//   {"version": 3, "places": [{"container": TEXT, "containerBase64": BYTES,
//     "started": FAMILY, "monitor": NAME, "x": INT, "y": INT,
//     "family": FAMILY, "lastUsed": DATE}, ...]}
// "containerBase64" is there only for a path that is not UTF-8 ("container"
// then has U+FFFD for each stray byte); x, y and family only once known;
// "monitor" only with x and y, which then count from that monitor's corner.
// Version 2 is the same without "monitor". A file without "version" is the
// first format (no base64, no lastUsed) and is read as if each entry was used
// at `now`. Entries that are not ours are passed
// over; a file that is not a places file at all, or from a later version, is a
// failure whose text says why.
inline constexpr int placesFormatVersion = 3;

struct PlacesDocument {
    std::vector<PlaceEntry> entries;
};

struct PlacesFailure {
    std::string reason;
    // A later widget's file, to be left as it is.
    bool laterVersion = false;
};

[[nodiscard]] Result<PlacesDocument, PlacesFailure> decodePlaces(std::string_view text, Date now);
[[nodiscard]] std::string encodePlaces(const PlacesDocument& document);

} // namespace tavrin::host
