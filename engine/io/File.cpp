#include "engine/io/File.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::atomic<int> g_failCountdown{0};
std::atomic<int> g_failRun{0}; // further failures after the armed one
std::atomic<std::uint64_t> g_operations{0};

// Every counted step goes through here; false means "fail this step" (the injected failure).
bool Step() {
    g_operations.fetch_add(1, std::memory_order_relaxed);
    int left = g_failCountdown.load();
    while (left > 0) {
        if (g_failCountdown.compare_exchange_weak(left, left - 1)) return left != 1;
    }
    int run = g_failRun.load();
    while (run > 0) {
        if (g_failRun.compare_exchange_weak(run, run - 1)) return false;
    }
    return true;
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

constexpr const char* INJECTED = "injected failure";

int SyncFolder(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

File::FolderSync g_syncFolder = SyncFolder;

// The temporary file of a write sits next to its target: "." + name + ".tmp" + six characters that
// mkostemp picks from letters and digits.
constexpr std::size_t TEMP_RANDOM = 6;
std::string TempPrefix(const std::string& name) { return "." + name + ".tmp"; }

bool IsTempOf(const std::string& candidate, const std::string& name) {
    const std::string prefix = TempPrefix(name);
    if (candidate.size() != prefix.size() + TEMP_RANDOM || candidate.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    return std::all_of(candidate.begin() + static_cast<std::ptrdiff_t>(prefix.size()), candidate.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Closes a descriptor, retrying on interruption; the result of the first real close counts.
int CloseFd(int fd) {
    int rc = ::close(fd);
    if (rc != 0 && errno == EINTR) return 0; // Linux releases the descriptor even then
    return rc;
}

bool WriteAllBytes(int fd, std::string_view bytes, int& error) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

std::optional<std::string> File::ReadAll(const fs::path& path) {
    if (!Step()) {
        Log::Error("File: cannot read " + path.string() + ": " + INJECTED);
        return std::nullopt;
    }
    // Non-blocking so that a pipe in the file's place cannot hang the game; regular files ignore it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            Log::Error("File: cannot open " + path.string() + ": " + ErrnoText(errno));
        }
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        int error = errno;
        CloseFd(fd);
        Log::Error("File: cannot read " + path.string() + ": " + ErrnoText(error));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        CloseFd(fd);
        Log::Error("File: cannot read " + path.string() + ": " +
                   (S_ISDIR(info.st_mode) ? "is a folder" : "not a regular file"));
        return std::nullopt;
    }
    std::string bytes;
    if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        if (!Step()) {
            CloseFd(fd);
            Log::Error("File: cannot read " + path.string() + ": " + INJECTED);
            return std::nullopt;
        }
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            CloseFd(fd);
            Log::Error("File: cannot read " + path.string() + ": " + ErrnoText(error));
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    CloseFd(fd);
    return bytes;
}

bool File::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool File::DirectoryExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool File::WriteAtomic(const fs::path& path, std::string_view bytes) {
    const std::string target = path.string();
    auto fail = [&](const std::string& what, const std::string& why) {
        Log::Error("File: cannot write " + target + ": " + what + ": " + why);
        return false;
    };
    if (path.filename().empty()) return fail("no file name", "invalid path");

    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    if (!Step()) return fail("create folder", INJECTED);
    {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            fs::create_directories(folder, ec);
            if (ec) return fail("create folder " + folder.string(), ec.message());
        }
    }

    // The temporary file sits next to the target so that the rename never crosses file systems.
    std::string tempName = TempPrefix(path.filename().string()) + std::string(TEMP_RANDOM, 'X');
    std::string temp = (folder / tempName).string();
    if (!Step()) return fail("create temporary file", INJECTED);
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail("create temporary file", ErrnoText(errno));
    // A replaced file keeps its permissions; a new one stays private to the player.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

    auto abandon = [&](const std::string& what, const std::string& why, bool open) {
        if (open) CloseFd(fd);
        ::unlink(temp.c_str());
        return fail(what, why);
    };

    int error = 0;
    if (!Step()) return abandon("write", INJECTED, true);
    if (!WriteAllBytes(fd, bytes, error)) return abandon("write", ErrnoText(error), true);
    if (!Step()) return abandon("sync", INJECTED, true);
    if (::fsync(fd) != 0) return abandon("sync", ErrnoText(errno), true);
    if (!Step()) return abandon("close", INJECTED, true);
    if (CloseFd(fd) != 0) return abandon("close", ErrnoText(errno), false);
    if (!Step()) return abandon("rename", INJECTED, false);
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("rename", ErrnoText(errno), false);

    // The rename is only durable once the folder entry itself reaches the disk. The new file is in
    // place whatever happens here, so a failure is a doubt about durability, not a failed write.
    std::string doubt;
    if (!Step()) {
        doubt = INJECTED;
    } else if (int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd < 0) {
        doubt = "cannot open the folder: " + ErrnoText(errno);
    } else {
        int syncError = g_syncFolder(dirFd);
        CloseFd(dirFd);
        // Some file systems cannot sync a folder at all; that casts no doubt on this write.
        if (syncError != 0 && syncError != EINVAL && syncError != EROFS) doubt = ErrnoText(syncError);
    }
    if (!doubt.empty()) {
        Log::Warning("File: wrote " + target +
                     ", but durability of the rename could not be confirmed: folder sync: " + doubt);
    }
    return true;
}

int File::RemoveStaleTemporaries(const fs::path& folder, const std::string& name) {
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_symlink(typeError) && it->is_regular_file(typeError) &&
            IsTempOf(it->path().filename().string(), name) && ::unlink(it->path().c_str()) == 0) {
            Log::Info("File: removed " + it->path().string() + ", left by a write that was cut short");
            ++removed;
        }
    }
    return removed;
}

bool File::Remove(const fs::path& path) {
    if (!Step()) return false;
    std::error_code ec;
    fs::remove(path, ec);
    return !ec;
}

bool File::RemoveDirectory(const fs::path& path) {
    if (!Step()) return false;
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return false;
    fs::remove_all(path, ec);
    return !ec;
}

bool File::Rename(const fs::path& from, const fs::path& to) {
    if (!Step()) return false;
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

fs::path File::FreeName(const fs::path& first) {
    auto taken = [](const fs::path& name) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(name, ec));
    };
    if (!taken(first)) return first;
    for (unsigned long n = 1;; ++n) {
        fs::path name = first;
        name += "." + std::to_string(n);
        if (!taken(name)) return name;
    }
}

std::optional<fs::path> File::MoveAside(const fs::path& path, const fs::path& first) {
    if (!Step()) return std::nullopt;
    // A bounded number of races: another run can only take so many names from under us.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path name = FreeName(first);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return name;
        if (errno == EEXIST) continue;
        // A file system without no-replace renames: the name was free a moment ago.
        if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
        std::error_code ec;
        fs::rename(path, name, ec);
        return ec ? std::nullopt : std::optional<fs::path>(name);
    }
    return std::nullopt;
}

bool File::CreateDirectories(const fs::path& path) {
    if (!Step()) return false;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    return !ec && fs::is_directory(path, ec);
}

std::vector<std::string> File::ListFiles(const fs::path& folder) {
    std::vector<std::string> names;
    if (!Step()) return names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // Stepping with an error code: a folder that vanishes mid-listing must not throw.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void File::SetFolderSyncForTest(FolderSync sync) { g_syncFolder = sync ? sync : SyncFolder; }

void File::FailNthOperation(int n, int count) {
    g_failRun.store(n > 0 && count > 1 ? count - 1 : 0);
    g_failCountdown.store(n > 0 ? n : 0);
}

bool File::FailurePending() { return g_failCountdown.load() > 0; }

std::uint64_t File::OperationCount() { return g_operations.load(); }

} // namespace engine
