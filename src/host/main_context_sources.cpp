#include "host/main_context_sources.hpp"

#include <glib.h>

namespace tavrin::host {

namespace {

// The id the context hands out next, less one: a source attached and
// destroyed at once takes it.
unsigned newestSourceId()
{
    GSource* marker = g_idle_source_new();
    const unsigned id = g_source_attach(marker, nullptr);
    g_source_destroy(marker);
    g_source_unref(marker);
    return id;
}

bool attached(unsigned id)
{
    return g_main_context_find_source_by_id(nullptr, id) != nullptr;
}

} // namespace

std::size_t MainContextSources::count()
{
    // A context hands out its ids in order and takes one again only after
    // wrapping round 2^32, so no source escapes these two ranges.
    const unsigned newest = newestSourceId();
    std::vector<unsigned> live;
    for (const unsigned id : m_live)
        if (attached(id))
            live.push_back(id);
    for (unsigned id = m_newest + 1; id < newest; ++id)
        if (attached(id))
            live.push_back(id);
    m_live = std::move(live);
    m_newest = newest;
    return m_live.size();
}

} // namespace tavrin::host
