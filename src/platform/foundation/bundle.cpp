/*
 * Derives the bundle's directory from the running executable and looks up single values in its
 * Info.plist. The path is kept, but the file is read and parsed again for each lookup, so an edit
 * shows at the next call. A failure on the way gives no value.
 */
#include "platform/foundation/bundle.hpp"

#include "platform/foundation/file_reading.hpp"

#include <cstdint>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <system_error>

namespace tavrin {

namespace {

// /opt/demo/bin/tool gives /opt/demo. An unreadable link gives an empty path, which the lookup
// takes as having no bundle.
std::filesystem::path executableBundlePath()
{
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty())
        return {};
    return executable.parent_path().parent_path();
}

PropertyListValue::Type typeOf(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_STRING:
        return PropertyListValue::Type::string;
    case PLIST_UINT:
        return PropertyListValue::Type::integer;
    case PLIST_REAL:
        return PropertyListValue::Type::real;
    case PLIST_BOOLEAN:
        return PropertyListValue::Type::boolean;
    case PLIST_DATE:
        return PropertyListValue::Type::date;
    case PLIST_DATA:
        return PropertyListValue::Type::data;
    case PLIST_ARRAY:
        return PropertyListValue::Type::array;
    case PLIST_DICT:
        return PropertyListValue::Type::dictionary;
    default:
        return PropertyListValue::Type::other;
    }
}

} // namespace

const Bundle& Bundle::main()
{
    static const Bundle bundle{executableBundlePath()};
    return bundle;
}

std::optional<PropertyListValue> Bundle::objectForInfoDictionaryKey(std::string_view key) const
{
    if (m_bundlePath.empty())
        return std::nullopt;
    auto contents = readRegularFile(m_bundlePath / "Info.plist");
    // The parser takes a 32-bit length; a larger size would be cut by the cast below.
    if (!contents || contents->empty() ||
        contents->size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;

    plist_t root = nullptr;
    plist_from_memory(contents->data(), static_cast<std::uint32_t>(contents->size()), &root);
    // Frees the whole tree on each return from here on. `node` belongs to that tree and must not
    // be freed by itself.
    std::unique_ptr<void, decltype(&plist_free)> owner{root, &plist_free};
    if (!root || plist_get_node_type(root) != PLIST_DICT)
        return std::nullopt;
    plist_t node = plist_dict_get_item(root, std::string(key).c_str());
    if (!node)
        return std::nullopt;

    PropertyListValue value{typeOf(node), {}};
    // Strings alone carry their content; for other types the caller learns just the type.
    if (value.type == PropertyListValue::Type::string) {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        if (text)
            value.string.assign(text, length);
    }
    return value;
}

} // namespace tavrin
