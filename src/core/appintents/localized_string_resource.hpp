#pragma once

#include <string>

namespace tavrin {

// A text the intent system shows, named by its key in the extension's default
// string table; the system looks it up when it shows it.
struct LocalizedStringResource {
    std::string key;

    friend bool operator==(const LocalizedStringResource&,
                           const LocalizedStringResource&) = default;
};

} // namespace tavrin
