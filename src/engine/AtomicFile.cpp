/*
 * Replaces a file by filling a temporary one beside it and renaming that over the target. Both
 * public functions pass replaceWith() a callback that only writes bytes to a descriptor, while
 * replaceWith() does the creating, syncing, renaming and cleaning up. Errors travel back as text
 * through the error argument.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "engine/Paths.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Reads errno as it is now, so call it straight after the failed call, before anything else can
// change it.
std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// Closes the descriptor and removes the temporary file unless the rename went through.
struct TempFile {
    int fd = -1;
    std::string path;
    bool keep = false;
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        // The path is filled in only once the file exists, so a failed creation removes nothing.
        if (!keep && !path.empty()) ::unlink(path.c_str());
    }
};

// write() may take fewer bytes than offered: if 60 of 100 go through, the loop goes on with the
// other 40. A signal before any byte was written just repeats the call. Zero bytes succeed at
// once.
bool writeAll(int fd, const char* p, size_t left) {
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool replaceWith(const fs::path& file, const std::function<bool(int fd, std::string& error)>& fill,
                 std::string& error) {
    fs::path dir = file.parent_path();
    // A bare name such as "a.json" has no parent, so the current directory is used.
    if (dir.empty()) dir = ".";
    if (!Paths::ensureDir(dir, &error)) return false;

    // Each early return below relies on this object's destructor for cleanup.
    TempFile tmp;
    // Built in steps: GCC 12 at -O3 reports a false -Wrestrict on the chained concatenation.
    std::string leaf = ".";
    leaf += file.filename().string();
    leaf += ".XXXXXX";
    std::string pattern = (dir / leaf).string();
    // mkostemp overwrites the X's in place, so pattern holds the real name afterwards.
    tmp.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (tmp.fd < 0) return error = errnoText("cannot create a temporary file in " + dir.string()), false;
    tmp.path = pattern;
    // Replacing means the target ends up with this mode, whatever mode the old file had.
    if (::fchmod(tmp.fd, 0600) != 0) return error = errnoText("chmod"), false;
    if (!fill(tmp.fd, error)) return false;
    // Synced before the rename, or a crash could leave the new name on a file whose data never
    // reached the disk.
    if (::fsync(tmp.fd) != 0) return error = errnoText("fsync"), false;
    int fd = tmp.fd;
    // Cleared before closing so that the destructor cannot close the same number a second time,
    // even when close() reports an error.
    tmp.fd = -1;
    if (::close(fd) != 0) return error = errnoText("close"), false;
    if (::rename(tmp.path.c_str(), file.c_str()) != 0) return error = errnoText("rename"), false;
    tmp.keep = true;

    // The rename itself is only durable once the directory is on disk.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const fs::path& file, std::string_view text, std::string& error) {
    return replaceWith(
        file,
        [&](int fd, std::string& err) {
            if (writeAll(fd, text.data(), text.size())) return true;
            err = errnoText("write");
            return false;
        },
        error);
}

bool copyFileAtomically(const fs::path& from, const fs::path& to, std::string& error) {
    return replaceWith(
        to,
        [&](int out, std::string& err) {
            // A missing source shows up only here, with the temporary file already made; returning
            // false removes it and leaves the target as it was.
            int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
            if (in < 0) return err = errnoText("cannot open " + from.string()), false;
            char buf[1 << 16];
            bool ok = true;
            for (;;) {
                ssize_t n = ::read(in, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    // The message is built before the source is closed, since close() could change
                    // errno.
                    err = errnoText("read " + from.string());
                    ok = false;
                    break;
                }
                if (n == 0) break;
                if (!writeAll(out, buf, static_cast<size_t>(n))) {
                    err = errnoText("write");
                    ok = false;
                    break;
                }
            }
            ::close(in);
            return ok;
        },
        error);
}

}  // namespace eng
