#pragma once
// A full disk for tests, injected where the app writes: SQLite writes (through a VFS that wraps
// the default one) fail with SQLITE_FULL, and Files::WriteAll fails with "No space left on device".
// Reads go on as before, so the app sees what it sees when the disk fills up under it.
//
//   gv::test::FullDisk::Install();          // first, before any database connection is opened
//   ... start the app ...
//   { gv::test::FullDisk full; ...; }       // every write in this scope fails
//
// Install() makes the wrapping VFS the default; connections opened before it are not covered.
namespace gv::test {

class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    static void Install();
    // How many SQLite writes were refused since Install().
    static int RefusedWrites();
};

} // namespace gv::test
