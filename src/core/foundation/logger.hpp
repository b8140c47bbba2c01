#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tavrin {

// One line written to a log.
struct LogRecord {
    std::string subsystem;
    std::string category;
    std::string message;

    friend bool operator==(const LogRecord&, const LogRecord&) = default;
};

// A log handle with a subsystem and a category. By default it writes to the
// systemd journal at priority error, with the identifier "tavrin-widget" and
// the fields SUBSYSTEM and CATEGORY; where no journal socket exists
// (containers, CI) the message goes to stderr as one line instead. A test can
// hand it a sink that receives every record in place of both.
class Logger {
public:
    using Sink = std::function<void(const LogRecord&)>;

    Logger(std::string subsystem, std::string category);
    Logger(std::string subsystem, std::string category, Sink sink);

    void error(std::string_view message) const;

    const std::string& subsystem() const { return m_subsystem; }
    const std::string& category() const { return m_category; }

private:
    std::string m_subsystem;
    std::string m_category;
    Sink m_sink;
};

} // namespace tavrin
