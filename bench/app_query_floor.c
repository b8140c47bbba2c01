/* The least `tavrin today` or `tavrin publish` must do: open the store, read
 * the habits and, for each, its rows of the last days, then write the bytes
 * the command writes (to standard output, or durably to a file: a temporary
 * file, fsync, rename, fsync of its directory).
 *
 * app_query_floor DATABASE DAY DAYS BYTES_FILE [OUT_FILE] */

#include <sqlite3.h>

#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int writeAll(int descriptor, const char* bytes, size_t length)
{
    while (length > 0) {
        ssize_t written = write(descriptor, bytes, length);
        if (written <= 0)
            return 1;
        bytes += written;
        length -= (size_t)written;
    }
    return 0;
}

static int writeDurably(const char* path, const char* bytes, size_t length)
{
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.floor", path);
    int file = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0 || writeAll(file, bytes, length) || fsync(file) || close(file))
        return 1;
    if (rename(temporary, path))
        return 1;
    char copy[4096];
    snprintf(copy, sizeof copy, "%s", path);
    int folder = open(dirname(copy), O_RDONLY | O_DIRECTORY);
    if (folder < 0 || fsync(folder) || close(folder))
        return 1;
    return 0;
}

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        fprintf(stderr, "usage: app_query_floor DATABASE DAY DAYS BYTES_FILE [OUT_FILE]\n");
        return 2;
    }
    const long long day = atoll(argv[2]);
    const long long days = atoll(argv[3]);
    sqlite3* database = NULL;
    if (sqlite3_open_v2(argv[1], &database, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK)
        return 1;
    sqlite3_stmt* habits = NULL;
    sqlite3_stmt* rows = NULL;
    sqlite3_prepare_v2(database,
                       "SELECT id, name, icon, color_index, kind, target, unit, uses_timer, "
                       "weekdays, position, archived, created_day FROM habits WHERE archived = 0 "
                       "ORDER BY position",
                       -1, &habits, NULL);
    sqlite3_prepare_v2(database,
                       "SELECT day, value, state FROM progress WHERE habit_id = ? AND day BETWEEN "
                       "? AND ? ORDER BY day DESC",
                       -1, &rows, NULL);
    long long read = 0;
    while (sqlite3_step(habits) == SQLITE_ROW) {
        sqlite3_bind_text(rows, 1, (const char*)sqlite3_column_text(habits, 0), -1,
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(rows, 2, day - days);
        sqlite3_bind_int64(rows, 3, day);
        while (sqlite3_step(rows) == SQLITE_ROW)
            read += sqlite3_column_int64(rows, 1) + (long long)sqlite3_column_bytes(rows, 2);
        sqlite3_reset(rows);
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(habits);
    sqlite3_close(database);

    FILE* input = fopen(argv[4], "rb");
    if (!input)
        return 1;
    static char bytes[16 << 20];
    const size_t length = fread(bytes, 1, sizeof bytes, input);
    fclose(input);
    // Nothing read means the wrong store.
    if (read == 0)
        return 1;
    if (argc == 6)
        return writeDurably(argv[5], bytes, length);
    return writeAll(STDOUT_FILENO, bytes, length);
}
