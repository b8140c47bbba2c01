/*
 * Judges a directory by its owner: it must belong to the effective user, and so must a symbolic
 * link that leads to it. Write permission for others does not fail the check but is reported in
 * the result.
 */
#include "core/foundation/directory_trust.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {

namespace {

constexpr mode_t othersWrite = S_IWGRP | S_IWOTH;

PlatformError notTrusted(const char* why)
{
    return PlatformError{EPERM, why};
}

} // namespace

Result<TrustedDirectory> trustDirectory(const std::filesystem::path& path)
{
    struct stat entry;
    // lstat looks at the entry itself, so the link's own owner is checked before the link is
    // followed.
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno == ENOENT)
            return TrustedDirectory{};
        return failed(platformError(errno));
    }
    const uid_t user = ::geteuid();
    if (S_ISLNK(entry.st_mode)) {
        if (entry.st_uid != user)
            return failed(notTrusted("a symbolic link another user made"));
        struct stat target;
        // A link that leads nowhere fails here, while a missing entry above does not.
        if (::stat(path.c_str(), &target) != 0)
            return failed(platformError(errno));
        if (!S_ISDIR(target.st_mode))
            return failed(platformError(ENOTDIR));
        if (target.st_uid != user)
            return failed(notTrusted("a symbolic link to a directory of another user"));
        // The permissions come from the target, since a link's own mode does not govern access.
        return TrustedDirectory{true, (target.st_mode & othersWrite) != 0};
    }
    if (!S_ISDIR(entry.st_mode))
        return failed(platformError(ENOTDIR));
    if (entry.st_uid != user)
        return failed(notTrusted("a directory of another user"));
    return TrustedDirectory{true, (entry.st_mode & othersWrite) != 0};
}

} // namespace tavrin
