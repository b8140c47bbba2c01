#pragma once

#include <cstddef>

namespace tavrin {

// The largest snapshot document any reader takes, 16 MiB, so that the
// widget, `check` and `publish` agree on what can be shown. A day of a
// thousand habits takes well under 1 MiB; reading without a limit would let
// one sparse file exhaust the widget's memory.
inline constexpr std::size_t maximumSnapshotDocumentSize = std::size_t{16} << 20;

// The largest press file read, 64 KiB. A press takes about 200 bytes; a
// larger file is skipped as one that cannot be decoded.
inline constexpr std::size_t maximumPendingActionFileSize = std::size_t{64} << 10;

} // namespace tavrin
