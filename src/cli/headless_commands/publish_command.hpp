#pragma once

#include "cli/framework/command.hpp"
#include "core/storage/snapshot_publisher.hpp"

#include <string_view>

namespace tavrin::cli {

// `publish [--container DIR] FILE|-`: for the main application, checks a
// snapshot with the widget's decoder, places it in the container atomically
// and asks the widget to reload.
const Command& publishCommand();

// What `publish` and `sync` share: FILE, or standard input for "-", read as a
// snapshot document; and a failure told on stderr as `publish` tells it (a
// document the decoder refuses exactly as `check` does), answering the exit
// status.
[[nodiscard]] Result<std::string, PublishFailure> readDocumentOperand(std::string_view operand);
[[nodiscard]] int reportPublishFailure(const Command& command, const PublishFailure& failure);

} // namespace tavrin::cli
