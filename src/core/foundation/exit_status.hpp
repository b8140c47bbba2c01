#pragma once

namespace tavrin {

// Exit statuses shared by every command of every program.
inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1;       // the command ran and the answer is no
inline constexpr int exitUsage = 2;         // a usage error, or an input that cannot be read
inline constexpr int exitSystemFailure = 3; // the system failed the command

} // namespace tavrin
