#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// A compiled GNU gettext catalogue (a ".mo" file as msgfmt writes it), read by
// ourselves: the C library's gettext only honours a language whose system
// locale is generated, and ignores LANGUAGE under the C locale.
class MessageCatalog {
public:
    // Checks the header and every table entry against the size of `contents`;
    // none for anything that is not a well-formed catalogue.
    static std::optional<MessageCatalog> parse(std::string contents);
    static std::optional<MessageCatalog> load(const std::filesystem::path& path);

    // The translation of `messageID`, none when the catalogue has no usable one:
    // no entry, an empty translation, or one that is not valid UTF-8. Of a
    // plural entry the singular forms are used.
    std::optional<std::string_view> translation(std::string_view messageID) const;

private:
    struct Entry {
        std::uint32_t originalOffset;
        std::uint32_t originalLength;
        std::uint32_t translationOffset;
        std::uint32_t translationLength;
    };

    std::string m_contents;
    std::vector<Entry> m_entries;
};

} // namespace tavrin
