#pragma once

namespace tavrin {

// libsystemd, loaded when first asked for: only the log line of a press that
// could not be parked and a reload request use it, so a headless command that
// does neither starts without it and the libraries it pulls in.

// The function `name` of libsystemd; null when the library or it is missing.
void* systemdSymbol(const char* name);

template <typename Function> Function* systemdFunction(const char* name)
{
    return reinterpret_cast<Function*>(systemdSymbol(name));
}

} // namespace tavrin
