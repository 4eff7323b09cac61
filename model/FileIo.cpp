// The whole-file helpers: reading a file into memory, the atomic replace and appending.
#include "model/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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

bool ReadWholeFile(const std::string& path, std::string& out, std::string* pError,
                   std::uint64_t maxBytes)
{
    out.clear();
    // O_NONBLOCK: a FIFO given as a document must not hang the open; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (pError)
            *pError = ErrnoText("Cannot open", path);
        return false;
    }
    struct stat st{};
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
    ::close(fd);
    out.resize(done);
    return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* pError)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";

    // mkstemp makes the temporary file with a fresh name, exclusively, beside the target.
    // A file the user may not write stays as it is, as it would if it were opened for writing.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
        if (pError)
            *pError = ErrnoText("Cannot write", path);
        return false;
    }

    std::string name = ".";
    name.append(target.filename().string()).append(".XXXXXX");
    std::string tmpl = (dir / name).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        if (pError)
            *pError = ErrnoText("Cannot create a file in the folder of", path);
        return false;
    }
    const std::string tmp = tmpl;
    auto fail = [&](const char* what) {
        const int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        if (pError)
            *pError = ErrnoText(what, path);
        return false;
    };

    // Keep the permissions of the file being replaced; a new file gets the usual 0666 & umask.
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }

    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0)
        return fail("Cannot write");
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        if (pError)
            *pError = ErrnoText("Cannot write", path);
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        if (pError)
            *pError = ErrnoText("Cannot replace", path);
        return false;
    }
    // The rename itself is made durable by syncing the directory.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool AppendToFile(const std::string& path, std::string_view text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = WriteAll(fd, text);
    return ::close(fd) == 0 && ok;
}

bool MakePrivateDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    struct stat st{};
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
