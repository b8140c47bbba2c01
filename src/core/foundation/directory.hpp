#pragma once

#include "core/foundation/result.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// What a listing says an entry is; most file systems say, some do not.
enum class ListedKind : std::uint8_t { regularFile, link, unknown, other };

// Names of a directory's entries, kept in one buffer: a queue of thousands of
// files is listed at every timeline request. Every name is followed by a NUL
// in the buffer, so the data of a name is also a C string.
class EntryNames {
public:
    void add(std::string_view name, ListedKind kind = ListedKind::unknown)
    {
        m_starts.push_back(m_text.size());
        m_text.append(name);
        m_text.push_back('\0');
        m_kinds.push_back(kind);
    }
    std::size_t size() const { return m_starts.size(); }
    ListedKind kind(std::size_t index) const { return m_kinds[index]; }
    std::string_view operator[](std::size_t index) const
    {
        std::size_t end = index + 1 < m_starts.size() ? m_starts[index + 1] : m_text.size();
        return {m_text.data() + m_starts[index], end - m_starts[index] - 1};
    }

private:
    std::string m_text; // every name followed by a NUL
    std::vector<std::size_t> m_starts;
    std::vector<ListedKind> m_kinds;
};

// An open directory: its entries are listed and its files read relative to it,
// so a long listing does not resolve the directory's path once per file.
class Directory {
public:
    static Result<Directory> open(const std::filesystem::path& path);
    // For a caller that changes what is inside: a symbolic link as the last
    // component is refused (ELOOP, or ENOTDIR for a link to a directory), since it
    // could lead out of the place the caller means.
    static Result<Directory> openForChanges(const std::filesystem::path& path);

    Directory(Directory&& other) noexcept;
    Directory& operator=(Directory&& other) noexcept;
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    ~Directory();

    // The names of the entries, one level, in the platform's order; every name
    // but "." and "..", those beginning with a dot included. A listing that
    // fails part way is a failure.
    Result<EntryNames> entryNames() const;

    // Reads the entry `name` whole into `contents` when it is a regular file
    // of at most `sizeLimit` bytes (see file_reading).
    Result<void> readRegularFile(const char* name, std::string& contents,
                                 std::size_t sizeLimit) const;

    // Reads entry `index` of this directory's listing `names` whole, like
    // readRegularFile, into `buffer`, which is kept for the next file, so
    // reading thousands of small files allocates about once.
    // An entry listed as a regular file is read without fstat, saving a call
    // per file: it is opened without following a link, and a read that comes
    // back short is its end. One listed as neither a file nor a link is
    // refused without being opened.
    Result<std::string_view> readListedFile(const EntryNames& names, std::size_t index,
                                            std::vector<char>& buffer, std::size_t sizeLimit) const;

    // Removes the entry `name`; a symbolic link is removed itself, never what
    // it points to.
    Result<void> removeFile(const char* name) const;

    // Flushes the directory's entries, so that a removal survives a power cut.
    Result<void> synchronize() const;

private:
    explicit Directory(int descriptor)
        : m_descriptor(descriptor)
    {
    }

    int m_descriptor = -1;
};

} // namespace tavrin
