/*
 * Replaces whole files by way of a marked temporary file in the target's folder. writeBeside fills
 * and syncs it, then replace renames it and syncs the folder; the content has to reach the disk
 * before the new name does. removeUnfinished goes by the mark alone, so it must not run while a
 * write is under way.
 */
#include "StoredFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace stored_files {

namespace {

// Written files carry this mark until they are renamed; whatever still carries it at start was
// cut short.
constexpr std::string_view kUnfinishedMark = ".part-";

[[noreturn]] void failOn(const std::string& what, const std::filesystem::path& path)
{
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    [[nodiscard]] int get() const { return m_fd; }
    // Gives up ownership: the destructor then sees -1 and doesn't close the descriptor a second
    // time.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

} // namespace

std::filesystem::path writeBeside(const std::filesystem::path& target, std::string_view bytes)
{
    std::filesystem::create_directories(target.parent_path());
    std::string name = target.string() + std::string(kUnfinishedMark) + "XXXXXX";
    // mkostemp writes the generated name into this buffer, so `written` can be built from it only
    // afterwards.
    FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.get() < 0)
        failOn("cannot create a file beside", target);
    const std::filesystem::path written(name);
    try {
        for (std::size_t done = 0; done < bytes.size();) {
            // One call may take only part of the bytes: of 10 it may take 6, and the next round
            // sends the other 4 from offset 6. A call interrupted by a signal is repeated.
            const ssize_t count = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                failOn("cannot write", written);
            done += static_cast<std::size_t>(count);
        }
        // mkostemp makes the file readable by the owner only; stored files are served as they are.
        if (::fchmod(fd.get(), 0644) != 0 || ::fsync(fd.get()) != 0 || ::close(fd.release()) != 0)
            failOn("cannot write", written);
    } catch (...) {
        // The removal's own error is ignored so that the original exception reaches the caller.
        std::error_code ignored;
        std::filesystem::remove(written, ignored);
        throw;
    }
    return written;
}

void syncFolder(const std::filesystem::path& folder)
{
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        failOn("cannot sync", folder);
}

void replace(const std::filesystem::path& written, const std::filesystem::path& target)
{
    // If the folder sync throws, the rename has already happened and the target holds the new
    // content.
    std::filesystem::rename(written, target);
    syncFolder(target.parent_path());
}

void writeAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    replace(writeBeside(target, bytes), target);
}

void removeUnfinished(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && entry.path().filename().string().find(kUnfinishedMark) != std::string::npos)
            std::filesystem::remove(entry.path(), error);
    }
}

// Null means the file couldn't be opened; an empty file gives an empty string.
std::optional<std::string> read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace stored_files
