/* The floor of the timeline command as a process: a program that depends on
   nothing but the C library and reads the container's snapshot and every
   file of its queue whole, as the command must, and then exits. */

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

static char* buffer;
static size_t capacity;

static size_t readWhole(int directory, const char* name)
{
    int file = openat(directory, name, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    struct stat status;
    if (fstat(file, &status) == 0 && (size_t)status.st_size + 1 > capacity) {
        capacity = (size_t)status.st_size + 1;
        free(buffer);
        buffer = malloc(capacity);
    }
    size_t total = 0;
    ssize_t count;
    while (buffer && (count = read(file, buffer, capacity)) > 0) {
        total += (size_t)count;
        if ((size_t)count < capacity)
            break;
    }
    close(file);
    return total;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s CONTAINER\n", argv[0]);
        return 2;
    }
    int container = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (container < 0)
        return 1;
    size_t total = readWhole(container, "widget-snapshot.json");
    int queue = openat(container, "pending-actions", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = queue < 0 ? NULL : fdopendir(queue);
    if (listing) {
        struct dirent* entry;
        while ((entry = readdir(listing)))
            if (entry->d_name[0] != '.')
                total += readWhole(dirfd(listing), entry->d_name);
        closedir(listing);
    }
    return total > 0 ? 0 : 1;
}
