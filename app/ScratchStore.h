#pragma once

#include <string>

// Stores that live for one run only (a replay's recorded start) are files in one folder,
// `$TMPDIR/bubblejars-scratch-UID` (or under /tmp), named after the process that made them:
// USE-PID.db. A run killed before it removed its own leaves the file behind; every start
// removes those of processes that have gone.
class ScratchStore {
public:
    static std::string folder();
    // This process's store for `use` ("replay"); the folder is made when missing.
    static std::string pathFor(const std::string& use);
    // Removes the files (and their -wal, -shm, -journal) of processes that have gone; how
    // many were removed.
    static int removeStale();
    // Removes the store at `path` and its companions.
    static void remove(const std::string& path);
};
