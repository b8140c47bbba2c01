#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// A value of the bundle's Info.plist, as far as a reader needs to tell its
// type apart and take a string out of it.
struct PropertyListValue {
    enum class Type { string, integer, real, boolean, date, data, array, dictionary, other };

    Type type = Type::other;
    std::string string; // the text when `type` is string

    friend bool operator==(const PropertyListValue&, const PropertyListValue&) = default;
};

// The runnable bundle: bin/, libexec/, Info.plist and share/ under one root.
class Bundle {
public:
    // The bundle of the running executable: the parent of the directory that
    // holds it, resolved through /proc/self/exe so that a copied bundle works
    // wherever it lies. Resolved once.
    static const Bundle& main();

    explicit Bundle(std::filesystem::path bundlePath)
        : m_bundlePath(std::move(bundlePath))
    {
    }

    const std::filesystem::path& bundlePath() const { return m_bundlePath; }

    // The value of `key` in the top-level dictionary of "Info.plist" (XML or
    // binary), read afresh; none when the file, the dictionary or the key is
    // missing or unreadable.
    std::optional<PropertyListValue> objectForInfoDictionaryKey(std::string_view key) const;

private:
    std::filesystem::path m_bundlePath;
};

} // namespace tavrin
