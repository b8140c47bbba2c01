/*
 * Sends a widget reload as a D-Bus signal and then counts the hosts that could have heard it. The
 * sd-bus functions are looked up at run time in a table shared by the process, and
 * emitReloadSignal checks that table before it opens a connection. From there the order is open,
 * emit, list the bus names, close. A failure up to the emit is returned as a ReloadFailure, while
 * a failed count travels inside ReloadSent, since the signal itself was accepted.
 */
#include "core/widgetkit/reload_signal_emitter.hpp"

#include "core/foundation/systemd_library.hpp"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

namespace tavrin {

namespace {

constexpr std::uint64_t busTimeoutMicroseconds = 5'000'000;

// The bus functions, looked up in libsystemd once.
struct SdBus {
// Each member has the name of the C function it points to; the leading :: in decltype picks the
// global declaration, not the member being declared.
#define TAVRIN_SD_BUS_FUNCTION(name)                                                               \
    decltype(::name)* name = systemdFunction<decltype(::name)>(#name)
    TAVRIN_SD_BUS_FUNCTION(sd_bus_open_user);
    TAVRIN_SD_BUS_FUNCTION(sd_bus_flush_close_unref);
    TAVRIN_SD_BUS_FUNCTION(sd_bus_emit_signal);
    TAVRIN_SD_BUS_FUNCTION(sd_bus_call);
    TAVRIN_SD_BUS_FUNCTION(sd_bus_error_free);
    TAVRIN_SD_BUS_FUNCTION(sd_bus_message_new_method_call);
    TAVRIN_SD_BUS_FUNCTION(sd_bus_message_unref);
    TAVRIN_SD_BUS_FUNCTION(sd_bus_message_enter_container);
    TAVRIN_SD_BUS_FUNCTION(sd_bus_message_read);
#undef TAVRIN_SD_BUS_FUNCTION

    // One missing symbol makes the whole table unusable, so the code after this check calls the
    // pointers without testing each one.
    bool loaded() const
    {
        return sd_bus_open_user && sd_bus_flush_close_unref && sd_bus_emit_signal && sd_bus_call &&
               sd_bus_error_free && sd_bus_message_new_method_call && sd_bus_message_unref &&
               sd_bus_message_enter_container && sd_bus_message_read;
    }
};

const SdBus& sdBus()
{
    // A function-local static is initialised once even when several threads arrive together, so
    // the lookups are not repeated.
    static const SdBus functions;
    return functions;
}

struct BusCloser {
    void operator()(sd_bus* bus) const { sdBus().sd_bus_flush_close_unref(bus); }
};
struct MessageReleaser {
    void operator()(sd_bus_message* message) const { sdBus().sd_bus_message_unref(message); }
};
using BusPointer = std::unique_ptr<sd_bus, BusCloser>;
using MessagePointer = std::unique_ptr<sd_bus_message, MessageReleaser>;

PlatformError busError(std::string_view step, int result)
{
    // sd-bus reports failure as a negative errno value, so the sign is flipped to get the plain
    // error number.
    PlatformError error = platformError(-result);
    // What sd-bus answers when the environment names no session bus at all.
    if (result == -ENOMEDIUM)
        error.description = "no session bus address is set";
    error.description = std::string(step) + ": " + error.description;
    return error;
}

// The names on the bus that start with the host prefix.
Result<std::size_t> countHosts(sd_bus* bus, const ReloadSignalAddress& address)
{
    const SdBus& library = sdBus();
    sd_bus_message* call = nullptr;
    int result = library.sd_bus_message_new_method_call(bus, &call, "org.freedesktop.DBus",
                                                        "/org/freedesktop/DBus",
                                                        "org.freedesktop.DBus", "ListNames");
    if (result < 0)
        return failed(busError("Could not list the bus names", result));
    const MessagePointer callOwner(call);

    // SD_BUS_ERROR_NULL, which is a C compound literal.
    sd_bus_error failure{};
    sd_bus_message* reply = nullptr;
    result = library.sd_bus_call(bus, call, busTimeoutMicroseconds, &failure, &reply);
    // Freed before the result check so that both outcomes release it; the reported error is built
    // from result, not from failure.
    library.sd_bus_error_free(&failure);
    if (result < 0)
        return failed(busError("Could not list the bus names", result));
    const MessagePointer replyOwner(reply);

    result = library.sd_bus_message_enter_container(reply, 'a', "s");
    if (result < 0)
        return failed(busError("Could not read the bus names", result));
    std::size_t hosts = 0;
    const char* name = nullptr;
    // A read gives a positive result for a name, 0 at the end of the array and a negative one on
    // error. name points into the reply, so it is compared while replyOwner still holds the
    // message.
    while ((result = library.sd_bus_message_read(reply, "s", &name)) > 0) {
        if (std::string_view(name).starts_with(address.hostNamePrefix))
            ++hosts;
    }
    if (result < 0)
        return failed(busError("Could not read the bus names", result));
    return hosts;
}

} // namespace

Result<ReloadSent, ReloadFailure> emitReloadSignal(std::string_view kind,
                                                   const ReloadSignalAddress& address)
{
    const SdBus& library = sdBus();
    if (!library.loaded())
        return failed(ReloadFailure{
            ReloadFailure::Kind::noSessionBus,
            PlatformError{ELIBACC, "Could not connect to the session bus: libsystemd.so.0 "
                                   "cannot be loaded"}});
    sd_bus* rawBus = nullptr;
    int result = library.sd_bus_open_user(&rawBus);
    if (result < 0)
        return failed(ReloadFailure{ReloadFailure::Kind::noSessionBus,
                                    busError("Could not connect to the session bus", result)});
    const BusPointer bus(rawBus);

    // A string_view need not end in a null byte, which the C call requires, hence the copy.
    const std::string kindText(kind);
    result = library.sd_bus_emit_signal(
        bus.get(), address.objectPath.c_str(), address.interfaceName.c_str(),
        std::string(reloadSignalMember).c_str(), "s", kindText.c_str());
    if (result < 0)
        return failed(ReloadFailure{ReloadFailure::Kind::refused,
                                    busError("Could not send the reload signal", result)});
    // Counting after sending also makes sure the signal has left: the bus
    // answers in order.
    return ReloadSent{countHosts(bus.get(), address)};
}

void sendReloadSignal(std::string_view kind)
{
    (void)emitReloadSignal(kind);
}

} // namespace tavrin
