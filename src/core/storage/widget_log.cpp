/*
 * Returns one shared logger; concurrent first calls still construct it once.
 */
#include "core/storage/widget_log.hpp"

namespace tavrin {

const Logger& widgetLog()
{
    static const Logger log{TAVRIN_APP_BUNDLE_IDENTIFIER, "widget"};
    return log;
}

} // namespace tavrin
