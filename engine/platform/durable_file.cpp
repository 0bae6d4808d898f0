#include "engine/platform/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace Engine {

namespace {

std::string Failure(std::string_view what, const std::filesystem::path& path, int err) {
    return std::string(what) + " \"" + path.string() + "\": " + std::strerror(err);
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closing can report a failed deferred write, so it is checked where it matters.
    int Close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::span<const uint8_t> data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string SyncFolder(const std::filesystem::path& folder) {
    Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return Failure("Could not open folder", folder, errno);
    // Some file systems cannot sync a folder; their renames are as durable as they get.
    if (::fsync(dir.get()) != 0 && errno != EINVAL)
        return Failure("Could not flush folder", folder, errno);
    return {};
}

}  // namespace

std::filesystem::path DurableTempPath(const std::filesystem::path& target) {
    std::filesystem::path tmp = target;
    tmp += ".tmp";
    return tmp;
}

FileWriteResult WriteFileDurably(const std::filesystem::path& target,
                                 std::span<const uint8_t> data) {
    FileWriteResult result;
    const std::filesystem::path tmp = DurableTempPath(target);
    auto fail = [&](std::string why) {
        ::unlink(tmp.c_str());
        result.ok = false;
        result.error = std::move(why);
        return result;
    };

    // A file left by a killed write is stale; a link planted there is removed, never followed,
    // and one planted between the two calls makes the create fail rather than write through it.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT)
        return fail(Failure("Could not remove the stale", tmp, errno));
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.get() < 0) return fail(Failure("Could not create", tmp, errno));
    if (!WriteAll(fd.get(), data)) return fail(Failure("Could not write", tmp, errno));
    if (::fsync(fd.get()) != 0) return fail(Failure("Could not flush", tmp, errno));
    if (fd.Close() != 0) return fail(Failure("Could not close", tmp, errno));
    if (::rename(tmp.c_str(), target.c_str()) != 0)
        return fail(Failure("Could not replace", target, errno));
    if (std::string why = SyncFolder(target.parent_path()); !why.empty()) {
        // The new contents are in place but may not survive a power cut.
        result.ok = false;
        result.error = std::move(why);
    }
    return result;
}

std::string RenameDurably(const std::filesystem::path& flushed,
                          const std::filesystem::path& target) {
    if (::rename(flushed.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(flushed.c_str());
        return Failure("Could not replace", target, err);
    }
    return SyncFolder(target.parent_path());
}

FileWriteResult AppendFile(const std::filesystem::path& target, std::span<const uint8_t> data) {
    FileWriteResult result;
    auto fail = [&](std::string why) {
        result.ok = false;
        result.error = std::move(why);
        return result;
    };
    // No flush: a flush per line would hold up the durable writes queued behind it.
    Fd fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (fd.get() < 0) return fail(Failure("Could not open", target, errno));
    if (!WriteAll(fd.get(), data)) return fail(Failure("Could not write", target, errno));
    if (fd.Close() != 0) return fail(Failure("Could not close", target, errno));
    return result;
}

std::string CopyFileDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return Failure("Could not open", from, errno);
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(in.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Failure("Could not read", from, errno);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    FileWriteResult written = WriteFileDurably(to, bytes);
    return written.ok ? std::string() : written.error;
}

}  // namespace Engine
