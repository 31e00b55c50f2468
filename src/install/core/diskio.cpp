/*
 * Wraps the POSIX calls for making, testing, reading and replacing files so that a failure comes
 * back as a value the caller can show. MakeDirectory hands back the errno itself, the read and
 * write functions a text that is empty on success. Both writers end in ReplaceFileContents, and no
 * state is kept between calls.
 */
#include "install/core/diskio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/replacefile.h"

namespace DiskIo {

int MakeDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno; }

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string ReadFile(const std::string& path, std::vector<uint8_t>& bytes, mode_t* mode) {
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer. The type is then tested
    // on the descriptor, so the file tested is the file read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "not a file";
    }
    if (mode) *mode = st.st_mode & 07777;
    bytes.clear();
    // The size only saves reallocations; the loop reads until read returns 0.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Taken before close, which may change errno.
            std::string why = std::strerror(errno);
            ::close(fd);
            return why;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buf, buf + n);
    }
    ::close(fd);
    return {};
}

std::string WriteFile(const std::string& path, std::span<const uint8_t> bytes, mode_t mode) {
    return ReplaceFileContents(path, bytes.data(), bytes.size(), mode);
}

std::string WriteFile(const std::string& path, const std::string& text, mode_t mode) {
    return WriteFile(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), mode);
}

}  // namespace DiskIo
