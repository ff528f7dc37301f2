/*
 * Reads whole files and replaces them by way of a temporary file in the same folder. A write
 * creates the temporary file, fills it, syncs and closes it, and then renames it over the target;
 * a guard object removes it if any of those steps fails. The naming pattern and the check that
 * recognises such names share the same constants, so the cleanup finds what an interrupted write
 * left behind. Failures come back as return values, with a message where the caller gave a place
 * for it.
 */
#include "engine/device/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace engine::device {

namespace {

// Used both to build temporary names and to recognise them, so a change here stops the cleanup
// from finding files written under the earlier naming.
constexpr std::string_view kTemporaryMarker = ".tmp-";
constexpr std::size_t kUniqueLength = 6;

std::string ErrnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

std::string Quoted(const std::filesystem::path& path) {
    std::string text = "'";
    text.append(path.string()).append("'");
    return text;
}

// Always returns false, so a failing step can set the message and leave in one statement.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

// Closes the descriptor and removes the temporary file unless the write got through.
class TempFile {
  public:
    TempFile(int fd, std::string path) : _fd(fd), _path(std::move(path)) {}
    ~TempFile() {
        // Close sets the descriptor to -1, which keeps it from being closed a second time here,
        // when its number may already belong to another file.
        if (_fd >= 0) ::close(_fd);
        if (!_committed) ::unlink(_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int Fd() const { return _fd; }
    const std::string& Path() const { return _path; }
    int Close() {
        const int result = ::close(_fd);
        _fd = -1;
        return result;
    }
    void Commit() { _committed = true; }

  private:
    int _fd;
    std::string _path;
    bool _committed = false;
};

// Loops because write may take fewer bytes than asked for. A call interrupted by a signal is
// repeated, and any other error is saved in errorCode before later calls can change errno.
bool WriteFully(int fd, std::string_view text, int& errorCode) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            errorCode = errno;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> AtomicFile::ReadAllText(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // Checks the descriptor that is already open, not the path, so the check and the reading
    // concern the same file even if the path is replaced in between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    // The size is just a hint for the allocation; the loop reads until the end of the file,
    // whatever size was reported.
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

bool AtomicFile::WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text,
                                    std::string* error) {
    // A path such as "saves/" ends in a separator and has no file name.
    if (!path.has_filename()) return Fail(error, Quoted(path) + " does not name a file");
    // A bare file name has an empty parent, so the current folder stands in. The temporary file
    // must share the target's folder because rename cannot cross file systems.
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

    std::string pattern = (folder / TemporaryPattern(path.filename().string())).string();
    // mkostemp replaces the X's in place, so it needs a writable buffer with a terminating zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return Fail(error,
                    "cannot create a temporary file in '" + folder.string() + "': " + ErrnoText(errno));
    }
    // From here on, an early return closes the descriptor and deletes the temporary file.
    TempFile temp(fd, name.data());

    // mkostemp makes the file private; keep the target's permissions, else the usual ones.
    struct stat targetInfo {};
    const mode_t mode = ::stat(path.c_str(), &targetInfo) == 0 && S_ISREG(targetInfo.st_mode)
                            ? (targetInfo.st_mode & 07777)
                            : 0644;
    ::fchmod(temp.Fd(), mode);

    int code = 0;
    if (!WriteFully(temp.Fd(), text, code))
        return Fail(error, "cannot write '" + temp.Path() + "': " + ErrnoText(code));
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (::fsync(temp.Fd()) != 0)
        return Fail(error, "cannot flush '" + temp.Path() + "': " + ErrnoText(errno));
    // Closing can still report a write error, so it happens while the old file is in place.
    if (temp.Close() != 0) return Fail(error, "cannot close '" + temp.Path() + "': " + ErrnoText(errno));
    if (::rename(temp.Path().c_str(), path.c_str()) != 0)
        return Fail(error, "cannot replace '" + path.string() + "': " + ErrnoText(errno));
    // The rename has used up the temporary name, so the destructor must no longer unlink it.
    temp.Commit();

    // The rename itself must reach the disk too, or a crash could bring back the old name.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool AtomicFile::Exists(const std::filesystem::path& path) {
    std::error_code error;
    // The overload with an error code makes a failed lookup read as false instead of throwing.
    return std::filesystem::is_regular_file(path, error);
}

std::string AtomicFile::TemporaryPattern(std::string_view fileName) {
    // Appended, not "." + name: g++ 12 warns falsely (-Wrestrict) on a literal prepended to a
    // temporary string.
    std::string pattern = ".";
    pattern.append(fileName).append(kTemporaryMarker).append(kUniqueLength, 'X');
    return pattern;
}

bool AtomicFile::IsTemporaryOf(std::string_view name, std::string_view fileName) {
    constexpr std::string_view marker = kTemporaryMarker;
    constexpr std::size_t uniqueLength = kUniqueLength;
    // For "save.dat" the length must be 1 + 8 + 5 + 6 = 20, as in ".save.dat.tmp-a1B2c3". Checking
    // it first also keeps the substr calls below in range.
    if (name.size() != 1 + fileName.size() + marker.size() + uniqueLength) return false;
    if (name[0] != '.' || name.substr(1, fileName.size()) != fileName) return false;
    if (name.substr(1 + fileName.size(), marker.size()) != marker) return false;
    for (const char c : name.substr(name.size() - uniqueLength)) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) return false;
    }
    return true;
}

std::vector<std::filesystem::path> AtomicFile::RemoveLeftoverTemporaries(
    const std::filesystem::path& folder, const std::vector<std::string>& fileNames) {
    std::vector<std::filesystem::path> removed;
    std::error_code error;
    // A folder that cannot be opened gives an empty result, and an error while advancing ends the
    // loop with what was removed so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool ours = std::any_of(fileNames.begin(), fileNames.end(), [&](const std::string& fileName) {
            return IsTemporaryOf(name, fileName);
        });
        std::error_code typeError;
        // is_regular_file follows links, so links need their own test to be left in place.
        if (!ours || !it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError)) removed.push_back(it->path());
    }
    return removed;
}

}  // namespace engine::device
