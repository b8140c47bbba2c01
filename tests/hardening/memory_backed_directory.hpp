#pragma once

#include "support/scoped_environment_variable.hpp"
#include "support/temporary_directory.hpp"

#include <filesystem>
#include <memory>
#include <sys/statfs.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace tavrin::testing {

// A temporary directory on /dev/shm when that is a memory file system with
// room to spare, elsewhere the usual one. Every park flushes its file and the
// directory to the disk, which on a disk costs milliseconds; scenarios that
// park thousands of presses test the queue's atomicity, not the disk.
inline std::unique_ptr<TemporaryDirectory> memoryBackedDirectory()
{
    constexpr long tmpfsMagic = 0x01021994;
    constexpr unsigned long long roomNeeded = 256ull << 20;
    struct statfs status {};
    bool memory = ::statfs("/dev/shm", &status) == 0 && status.f_type == tmpfsMagic &&
                  static_cast<unsigned long long>(status.f_bavail) * status.f_bsize >= roomNeeded &&
                  ::access("/dev/shm", W_OK) == 0;
    if (!memory)
        return std::make_unique<TemporaryDirectory>();
    ScopedEnvironmentVariable temporary("TMPDIR", "/dev/shm");
    return std::make_unique<TemporaryDirectory>();
}

} // namespace tavrin::testing
