/*
 * Gives the application id, taken from a macro at compile time.
 */
#include "host/application_id.hpp"

namespace tavrin::host {

const char* applicationId()
{
    return TAVRIN_APPLICATION_ID;
}

} // namespace tavrin::host
