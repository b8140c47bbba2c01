/* The least a service that applies parked presses must be: one process that
 * watches a directory with inotify and sleeps until something happens.
 *
 * inotify_idle_floor DIRECTORY */

#include <stdio.h>
#include <sys/inotify.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: inotify_idle_floor DIRECTORY\n");
        return 2;
    }
    const int watcher = inotify_init1(IN_CLOEXEC);
    if (watcher < 0 || inotify_add_watch(watcher, argv[1], IN_CLOSE_WRITE | IN_MOVED_TO) < 0)
        return 1;
    char events[4096];
    while (read(watcher, events, sizeof events) > 0) {
    }
    return 0;
}
