#pragma once

#include "toolkit/text/text_measurer.hpp"

#include <pango/pango.h>

#include <optional>
#include <string>

namespace tavrin::ui {

// Pango limits the lines of each paragraph, but a line limit counts the lines
// of the whole text. For a `layout` set for `request`, with a line limit, the
// text that shows no more lines than the limit: the lines before the last one
// kept, then the rest of the last one's paragraph cut to the wrapping width
// with an ellipsis. None when the text keeps within its limit. The layout's
// text and settings are left changed.
std::optional<std::string> textWithinLineLimit(PangoLayout* layout, const TextRequest& request);

} // namespace tavrin::ui
