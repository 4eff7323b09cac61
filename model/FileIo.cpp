// The whole-file helpers: reading a file into memory, the atomic replace and appending.
#include "model/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tickora {

namespace {

// write(2) until every byte is out; false on an error other than an interruption.
bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string ErrnoText(const char* what, const std::string& path)
{
    return std::string(what) + " '" + path + "': " + std::strerror(errno);
}

}  // namespace

namespace {

CFileStamp StampOf(const struct stat& st)
{
    CFileStamp s;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return s;
}

}  // namespace

std::optional<CFileStamp> GetFileStamp(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return StampOf(st);
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string* pError,
                   std::uint64_t maxBytes, CFileStamp* pStamp)
{
    out.clear();
    // O_NONBLOCK: a FIFO given as a document must not hang the open; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (pError)
            *pError = ErrnoText("Cannot open", path);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (pError)
            *pError = "'" + path + "' is not a file";
        ::close(fd);
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        if (pError)
            *pError = "'" + path + "' is too large";
        ::close(fd);
        return false;
    }
    // Room for the look past the end below, so a file read whole is not copied to a larger
    // buffer only to find that nothing follows.
    out.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(maxBytes, static_cast<std::uint64_t>(st.st_size) + 65536)));
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (true) {
        if (done == out.size()) {
            // The file may have grown since fstat; read what was added, up to the limit.
            if (out.size() >= maxBytes)
                break;
            out.resize(std::min<std::uint64_t>(maxBytes, out.size() + 65536));
        }
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (pError)
                *pError = ErrnoText("Cannot read", path);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    if (pStamp && ::fstat(fd, &st) == 0)
        *pStamp = StampOf(st);
    ::close(fd);
    out.resize(done);
    return true;
}

std::string ResolveLinks(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path p(path);
    // A bound on the chain, as the kernel has: a loop of links ends here as it is.
    for (int i = 0; i < 40; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec)
            break;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p.lexically_normal().string();
}

namespace {

constexpr char kSuffixChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The temporaries of a target are ".<name>.XXXXXX" beside it.
bool IsTemporaryOf(std::string_view entry, std::string_view name)
{
    return entry.size() == name.size() + 8 && entry[0] == '.' &&
           entry.substr(1, name.size()) == name && entry[name.size() + 1] == '.';
}

// Temporaries a killed or crashed save left behind. One that is still being written is locked
// by its writer and stays.
void RemoveStaleTemporaries(const std::filesystem::path& dir, const std::string& name)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!IsTemporaryOf(entry, name))
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

// A temporary file for the target's new contents, locked for as long as it is written. Where
// the file system can, the file has no name until it is complete (O_TMPFILE), so a save that
// is killed leaves nothing behind; Name() gives it its name at the end.
class CTemporaryFile {
public:
    CTemporaryFile(const std::filesystem::path& dir, const std::string& name)
        : m_dir(dir), m_name(name)
    {
#ifdef O_TMPFILE
        m_fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        m_bUnnamed = m_fd >= 0;
#endif
        if (m_fd < 0) {
            std::string tmpl = (dir / ("." + name + ".XXXXXX")).string();
            m_fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
            if (m_fd >= 0)
                m_path = tmpl;
        }
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~CTemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

    int Fd() const
    {
        return m_fd;
    }
    // The path of the finished file, linked into the directory now if it had no name; empty
    // when that fails. The lock stays until the file is closed.
    std::string Name()
    {
        if (!m_bUnnamed)
            return m_path;
        const std::string procPath = "/proc/self/fd/" + std::to_string(m_fd);
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            // linkat refuses a name that is taken, so any fresh suffix will do.
            std::string suffix(6, '0');
            for (char& c : suffix)
                c = kSuffixChars[random() % (sizeof kSuffixChars - 1)];
            const std::string tmpl = (m_dir / ("." + m_name + "." + suffix)).string();
            if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, tmpl.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                m_bUnnamed = false;
                m_path = tmpl;
                return m_path;
            }
            if (errno != EEXIST)
                return {};
        }
        return {};
    }
    // After the rename: the name belongs to the target now.
    void Release()
    {
        m_path.clear();
    }
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    std::filesystem::path m_dir;
    std::string m_name;
    std::string m_path;
    int m_fd = -1;
    bool m_bUnnamed = false;
};

}  // namespace

bool WriteFileAtomic(const std::string& requestedPath, std::string_view bytes, std::string* pError,
                     CFileStamp* pStamp)
{
    namespace fs = std::filesystem;
    // Through a symbolic link the link stays and its target gets the new contents.
    const std::string path = ResolveLinks(requestedPath);
    const fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";

    // A file the user may not write stays as it is, as it would if it were opened for writing.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
        if (pError)
            *pError = ErrnoText("Cannot write", path);
        return false;
    }
    const std::string name = target.filename().string();
    RemoveStaleTemporaries(dir, name);

    CTemporaryFile tmp(dir, name);
    if (tmp.Fd() < 0) {
        if (pError)
            *pError = ErrnoText("Cannot create a file in the folder of", path);
        return false;
    }
    auto fail = [&](const char* what) {
        if (pError)
            *pError = ErrnoText(what, path);
        return false;
    };

    // Keep the permissions of the file being replaced; a new file gets the usual 0666 & umask.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        ::fchmod(tmp.Fd(), st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(tmp.Fd(), 0666 & ~mask);
    }

    if (!WriteAll(tmp.Fd(), bytes) || ::fsync(tmp.Fd()) != 0)
        return fail("Cannot write");
    // The inode keeps its time and size through the rename.
    if (pStamp && ::fstat(tmp.Fd(), &st) == 0)
        *pStamp = StampOf(st);
    const std::string named = tmp.Name();
    if (named.empty())
        return fail("Cannot write");
    if (::rename(named.c_str(), path.c_str()) != 0)
        return fail("Cannot replace");
    tmp.Release();
    if (!tmp.Close())
        return fail("Cannot write");
    // The rename itself is made durable by syncing the directory.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool AppendToFile(const std::string& path, std::string_view text, std::string* pError)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (pError)
            *pError = ErrnoText("Cannot open", path);
        return false;
    }
    // A failed append is cut off again, so the file keeps exactly what it held before.
    struct stat st {};
    const bool bRegular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!WriteAll(fd, text) || (bRegular && ::fsync(fd) != 0)) {
        const int saved = errno;
        if (bRegular && ::ftruncate(fd, st.st_size) != 0) {
            // The reason reported stays the write's.
        }
        ::close(fd);
        errno = saved;
        if (pError)
            *pError = ErrnoText("Cannot write", path);
        return false;
    }
    if (::close(fd) != 0) {
        if (pError)
            *pError = ErrnoText("Cannot write", path);
        return false;
    }
    return true;
}

bool MakePrivateDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // Each missing level from the top down; one that another process made meanwhile is fine.
    std::size_t pos = path.find_first_not_of('/');
    while (pos != std::string::npos) {
        const std::size_t slash = path.find('/', pos);
        const std::string level = path.substr(0, slash);
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        pos = slash == std::string::npos ? slash : path.find_first_not_of('/', slash);
    }
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace tickora
