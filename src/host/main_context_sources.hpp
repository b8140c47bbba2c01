#pragma once

#include <cstddef>
#include <vector>

namespace tavrin::host {

// How many sources the default main context holds, for `--trace`: GLib keeps
// no public count, so each count asks after the ids live at the last one and
// those handed out since, a handful of lookups between two counts.
class MainContextSources {
public:
    std::size_t count();

private:
    std::vector<unsigned> m_live;
    unsigned m_newest = 0;
};

} // namespace tavrin::host
