/*
 * Writes a temporary file beside the target, syncs it and renames it over the target. The first
 * failure is kept in why and skips the later steps, except closing and removing the temporary
 * file. An empty why means success.
 */
#include "platform/replacefile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/paths.h"

std::string ReplaceFileContents(const std::string& path, const void* data, std::size_t size, mode_t mode) {
    std::string dir = ".", base = path;
    if (std::size_t slash = path.rfind('/'); slash != std::string::npos) {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        base = path.substr(slash + 1);
    }
    // Same folder, as rename cannot cross file systems: "/a/b.cfg" gives "/a/.b.cfg.XXXXXX".
    std::string tmpl = Paths::Join(dir, "." + base + ".XXXXXX");
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return std::strerror(errno);
    std::string why;
    // mkstemp creates the file as 0600, and fchmod is not cut by the umask.
    if (::fchmod(fd, mode) != 0) why = std::strerror(errno);
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (why.empty() && done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "nothing written";
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Synced before the rename, or a crash could leave the new name on missing data.
    if (why.empty() && ::fsync(fd) != 0) why = std::strerror(errno);
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    if (why.empty() && ::rename(name.data(), path.c_str()) != 0) why = std::strerror(errno);
    if (!why.empty()) ::unlink(name.data());
    return why;
}
