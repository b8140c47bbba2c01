/*
 * Passes each error message, with the subsystem and category fixed at construction, to the
 * logger's sink. The default sink tries the journal first and turns to standard error when that
 * does not succeed; a sink given by the caller replaces both.
 */
#include "core/foundation/logger.hpp"

#include "core/foundation/systemd_library.hpp"

#include <cstdio>
#include <syslog.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

namespace tavrin {

namespace {

constexpr const char* journalSocket = "/run/systemd/journal/socket";

bool sendToJournal(const LogRecord& record)
{
    // Checked for every record, so a socket that appears or goes away changes the route from the
    // next message on.
    if (::access(journalSocket, W_OK) != 0)
        return false;
    // Looked up once, by the first record that finds the socket writable; the result, null
    // included, is kept from then on.
    static auto* const send =
        systemdFunction<decltype(sd_journal_send_with_location)>("sd_journal_send_with_location");
    if (!send)
        return false;
    // The message is an argument to "%s", not the format, so a percent sign in it stays as it is.
    // The closing nullptr ends the field list.
    int result = send("CODE_FILE=" __FILE__, "CODE_LINE=" _SD_STRINGIFY(__LINE__), __func__,
                      "MESSAGE=%s", record.message.c_str(), "PRIORITY=%i", LOG_ERR,
                      "SYSLOG_IDENTIFIER=tavrin-widget", "SUBSYSTEM=%s", record.subsystem.c_str(),
                      "CATEGORY=%s", record.category.c_str(), nullptr);
    return result >= 0;
}

// One line, whatever the message holds.
void writeToStandardError(const LogRecord& record)
{
    std::string line = "tavrin-widget[" + record.subsystem + ":" + record.category + "] error: ";
    for (char c : record.message)
        line += (c == '\n' || c == '\r' || c == '\0') ? ' ' : c;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace

Logger::Logger(std::string subsystem, std::string category)
    : Logger(std::move(subsystem), std::move(category), [](const LogRecord& record) {
        if (!sendToJournal(record))
            writeToStandardError(record);
    })
{
}

Logger::Logger(std::string subsystem, std::string category, Sink sink)
    : m_subsystem(std::move(subsystem))
    , m_category(std::move(category))
    , m_sink(std::move(sink))
{
}

void Logger::error(std::string_view message) const
{
    m_sink(LogRecord{m_subsystem, m_category, std::string(message)});
}

} // namespace tavrin
