/*
 * Finds the bundle's root from the running executable and looks up one key at a time in its
 * Info.plist. A lookup reads the file whole, has libplist parse it, translates the node's type and
 * copies the text out when the value is a string. The raw bytes of a string value are then
 * examined a second time by a small reader of the binary format, which checks each offset and
 * count against the file's size before following it. Nothing is cached but the path of the main
 * bundle.
 */
#include "core/foundation/bundle.hpp"

#include "core/foundation/file_reading.hpp"

#include <cstdint>
#include <memory>
#include <plist/plist.h>
#include <system_error>

namespace tavrin {

namespace {

// Far beyond any bundle's Info.plist; the file is read whole.
constexpr std::size_t largestInfoPlist = std::size_t{1} << 20;

// Dropping two components turns /opt/app/bin/tool into /opt/app. A link that cannot be read gives
// an empty path, which objectForInfoDictionaryKey answers with none.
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
    // A node kind without an enumerator of its own still yields a value, so a key that is present
    // is not taken for a missing one.
    default:
        return PropertyListValue::Type::other;
    }
}

// Reads `size` bytes at `offset` as a big-endian number, within `bytes`.
std::optional<std::uint64_t> bigEndian(std::string_view bytes, std::uint64_t offset,
                                       std::uint64_t size)
{
    // The offset is compared first, so the subtraction cannot wrap; eight bytes are the most the
    // result can hold.
    if (size == 0 || size > 8 || offset > bytes.size() || bytes.size() - offset < size)
        return std::nullopt;
    std::uint64_t value = 0;
    // The cast keeps a byte above 0x7F from being sign-extended. Bytes 01 02 give 0x0102, which is
    // 258.
    for (std::uint64_t index = 0; index < size; ++index)
        value = value << 8 | std::uint8_t(bytes[offset + index]);
    return value;
}

// libplist ends every string at its first NUL, so a binary plist's string
// holding one would read as its first part, naming something else. Whether
// the string under `key` of the top dictionary holds a NUL, read from the
// binary form itself: the trailer, the offset table, the dictionary's
// references and the string's own bytes (ASCII, or UTF-16 units).
bool binaryPlistStringHoldsNul(std::string_view plist, std::string_view key)
{
    constexpr std::size_t trailerSize = 32;
    // An XML plist stops here. The length check leaves room for header and trailer, so the
    // subtraction below cannot wrap.
    if (!plist.starts_with("bplist00") || plist.size() < 8 + trailerSize)
        return false;
    std::uint64_t trailer = plist.size() - trailerSize;
    // Bytes 6 and 7 of the trailer give the width of an offset and of an object reference. Three
    // 8-byte numbers follow: the object count, the index of the top object and the position of the
    // offset table.
    std::uint64_t offsetSize = std::uint8_t(plist[trailer + 6]),
                  referenceSize = std::uint8_t(plist[trailer + 7]);
    auto objectCount = bigEndian(plist, trailer + 8, 8), top = bigEndian(plist, trailer + 16, 8);
    auto table = bigEndian(plist, trailer + 24, 8);
    // Dividing instead of multiplying keeps a huge count from overflowing the check. With 10 bytes
    // of table and 2-byte offsets, at most 5 objects pass, so any index below the count has its
    // entry before the trailer.
    if (!objectCount || !top || !table || offsetSize == 0 || offsetSize > 8 || *table > trailer ||
        *objectCount > (trailer - *table) / offsetSize)
        return false;
    auto objectAt = [&](std::optional<std::uint64_t> index) -> std::optional<std::uint64_t> {
        if (!index || *index >= *objectCount)
            return std::nullopt;
        auto offset = bigEndian(plist, *table + *index * offsetSize, offsetSize);
        // Objects lie before the offset table, so an accepted offset can be used to index the
        // marker byte directly.
        return offset && *offset < *table ? offset : std::nullopt;
    };
    // An object's marker, its element count and where its elements start.
    struct Object {
        std::uint8_t type;
        std::uint64_t count;
        std::uint64_t start;
    };
    auto objectFor = [&](std::optional<std::uint64_t> index) -> std::optional<Object> {
        auto offset = objectAt(index);
        if (!offset)
            return std::nullopt;
        auto marker = std::uint8_t(plist[*offset]);
        // The high four bits are the type and the low four the count: 0x53 is an ASCII string of 3
        // characters. A low half of 0xF says that the count follows as an integer object.
        Object object{std::uint8_t(marker >> 4), std::uint64_t(marker & 0xF), *offset + 1};
        if (object.count == 0xF) {
            auto sizeMarker = bigEndian(plist, *offset + 1, 1);
            if (!sizeMarker || *sizeMarker >> 4 != 0x1 || (*sizeMarker & 0xF) > 3)
                return std::nullopt;
            // The low bits of the integer's marker are a power of two. For 5F 10 14 the size is 1
            // byte, the count 0x14 is 20, and the text starts three bytes after the string's
            // marker.
            std::uint64_t size = 1u << (*sizeMarker & 0xF);
            auto count = bigEndian(plist, *offset + 2, size);
            if (!count)
                return std::nullopt;
            object.count = *count;
            object.start = *offset + 2 + size;
        }
        return object;
    };
    auto dictionary = objectFor(top);
    // An entry takes two references, one for the key and one for the value, hence the division by
    // 2. All of them must end before the offset table.
    if (!dictionary || dictionary->type != 0xD || referenceSize == 0 || referenceSize > 8 ||
        dictionary->start > *table ||
        dictionary->count > (*table - dictionary->start) / referenceSize / 2)
        return false;
    auto contents = [&](const Object& string,
                        std::uint64_t unit) -> std::optional<std::string_view> {
        // The count is in units, so a UTF-16 string needs twice as many bytes; dividing by the
        // unit avoids an overflow here too.
        if (string.start > *table || string.count > (*table - string.start) / unit)
            return std::nullopt;
        return plist.substr(string.start, string.count * unit);
    };
    for (std::uint64_t entry = 0; entry < dictionary->count; ++entry) {
        auto name =
            objectFor(bigEndian(plist, dictionary->start + entry * referenceSize, referenceSize));
        // Only names stored as ASCII are compared; an entry whose name is anything else is passed
        // over.
        auto nameText = name && name->type == 0x5 ? contents(*name, 1) : std::nullopt;
        if (!nameText || *nameText != key)
            continue;
        // All key references come first, then all value references in the same order. With 3
        // entries and 1-byte references, the value of entry 1 is at start + 4.
        auto value = objectFor(bigEndian(
            plist, dictionary->start + (dictionary->count + entry) * referenceSize, referenceSize));
        if (value && value->type == 0x5)
            if (auto text = contents(*value, 1))
                return text->find('\0') != std::string_view::npos;
        // A UTF-16 NUL is two zero bytes in one unit. "A" is stored as 00 41, so a single zero
        // byte proves nothing.
        if (value && value->type == 0x6)
            if (auto units = contents(*value, 2))
                for (std::size_t unit = 0; unit < units->size(); unit += 2)
                    if ((*units)[unit] == '\0' && (*units)[unit + 1] == '\0')
                        return true;
        return false;
    }
    return false;
}

} // namespace

const Bundle& Bundle::main()
{
    // A function-local static is initialized once even when several threads call this at the same
    // time.
    static const Bundle bundle{executableBundlePath()};
    return bundle;
}

std::optional<PropertyListValue> Bundle::objectForInfoDictionaryKey(std::string_view key) const
{
    if (m_bundlePath.empty())
        return std::nullopt;
    auto contents = readRegularFile(m_bundlePath / "Info.plist", largestInfoPlist);
    if (!contents || contents->empty())
        return std::nullopt;

    plist_t root = nullptr;
    // The limit of 1 MiB on the file also keeps the size within the 32 bits libplist takes.
    plist_from_memory(contents->data(), static_cast<std::uint32_t>(contents->size()), &root);
    // Frees the tree on every return below. Nodes taken from it belong to it, so the text has to
    // be copied out before this goes out of scope.
    std::unique_ptr<void, decltype(&plist_free)> owner{root, &plist_free};
    if (!root || plist_get_node_type(root) != PLIST_DICT)
        return std::nullopt;
    // The copy supplies the terminating NUL that a string_view need not have.
    plist_t node = plist_dict_get_item(root, std::string(key).c_str());
    if (!node)
        return std::nullopt;

    PropertyListValue value{typeOf(node), {}};
    if (value.type == PropertyListValue::Type::string) {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        if (text)
            value.string.assign(text, length);
        // The NUL stays, so that nobody takes the first part for the value.
        if (binaryPlistStringHoldsNul(*contents, key))
            value.string += '\0';
    }
    return value;
}

} // namespace tavrin
