// Regular files read with a bound, user files written through a synced temporary file.
#include "core/userfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

// Closes a descriptor without losing the errno of the step that failed before.
static void closeKeepingErrno(int fd) {
  int error = errno;
  close(fd);
  errno = error;
}

FILE *openRegularFile(const char *path) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE *file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

FILE *openBoundedFile(const char *path, size_t limit) {
  FILE *file = openRegularFile(path);
  if (!file) return nullptr;
  struct stat status;
  if (fstat(fileno(file), &status) == 0 && uint64_t(status.st_size) <= limit) return file;
  fclose(file);
  errno = EFBIG;
  return nullptr;
}

void skipByteOrderMark(FILE *file) {
  char mark[3];
  if (fread(mark, 1, sizeof mark, file) != sizeof mark || memcmp(mark, "\xEF\xBB\xBF", sizeof mark) != 0) rewind(file);
}

int readRegularFile(const char *path, std::string &text, size_t limit) {
  text.clear();
  FILE *file = openRegularFile(path);
  if (!file) return errno == EINVAL ? READ_FILE_NOT_REGULAR : READ_FILE_CANNOT_OPEN;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (text.size() + n > limit) {
      fclose(file);
      text.clear();
      errno = EFBIG;
      return READ_FILE_TOO_LARGE;
    }
    text.append(buffer, n);
  }
  bool failed = ferror(file) != 0;
  fclose(file);
  return failed ? READ_FILE_FAILED : READ_FILE_OK;
}

bool readRegularLines(const char *path, std::vector<std::string> &lines, size_t limit) {
  std::string text;
  if (readRegularFile(path, text, limit) != READ_FILE_OK) return false;
  size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return true;
}

bool nameTaken(const char *path) {
  struct stat status;
  return lstat(path, &status) == 0;
}

FILE *createNewFile(const char *path) {
  int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  FILE *file = fdopen(fd, "w");
  if (!file) close(fd);
  return file;
}

std::string directoryOfPath(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Splits a path into its directory (empty for none) and its last name.
static void splitPath(const std::string &path, std::string &directory, std::string &name) {
  directory = directoryOfPath(path);
  name = path.substr(directory.size());
}

// Why a name could not be opened as a real directory: ELOOP for a link, ENOTDIR for another kind.
static int notRealDirectory(int at, const char *name, int error) {
  struct stat status;
  if (fstatat(at, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return error;
  return S_ISLNK(status.st_mode) ? ELOOP : S_ISDIR(status.st_mode) ? error : ENOTDIR;
}

// Opens the directory one name at a time, none of them followed when it is a link, so what is
// opened is what the names say. Missing names are made when asked (mode 0777 before the umask).
// A descriptor, or -1 with errno set (ELOOP: a name is a link; ENOTDIR: not a directory).
static int openRealDirectory(const std::string &directory, bool make) {
  int fd = open(!directory.empty() && directory[0] == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (size_t at = 0; fd >= 0 && at < directory.size();) {
    size_t end = directory.find('/', at);
    if (end == std::string::npos) end = directory.size();
    std::string name = directory.substr(at, end - at);
    at = end + 1;
    if (name.empty() || name == ".") continue;
    if (make && mkdirat(fd, name.c_str(), 0777) != 0 && errno != EEXIST) {
      closeKeepingErrno(fd);
      return -1;
    }
    int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int error = next < 0 ? notRealDirectory(fd, name.c_str(), errno) : 0;
    close(fd);
    fd = next;
    errno = error;
  }
  return fd;
}

// The directory of the path opened as openRealDirectory does, and the path's last name.
static int openParentDirectory(const char *path, std::string &name) {
  std::string directory;
  splitPath(path, directory, name);
  return openRealDirectory(directory, false);
}

bool realDirectory(const char *path) {
  int fd = openRealDirectory(path, false);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool makeRealDirectory(const char *path) {
  int fd = openRealDirectory(path, true);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool removeOwnFile(const char *path) {
  std::string name;
  int at = openParentDirectory(path, name);
  if (at < 0) return false;
  bool removed = unlinkat(at, name.c_str(), 0) == 0 || errno == ENOENT;
  closeKeepingErrno(at);
  return removed;
}

// A regular file with a second name elsewhere (a hard link) is not written into, since that would
// change the other file: its name here is removed and a new file made in its place.
static int openUnsharedFile(int at, const char *name, int fd, const struct stat &status) {
  if (status.st_nlink <= 1) return fd;
  close(fd);
  if (unlinkat(at, name, 0) != 0) return -1;
  return openat(at, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
}

// Without O_NONBLOCK the open of a FIFO would wait for a reader; with it, a FIFO without one
// gives ENXIO, and one with a reader is refused by the check of its kind.
static FILE *createOwnFileIn(int at, const char *name) {
  int fd = openat(at, name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == ENXIO) errno = EINVAL;
    return nullptr;
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  fd = openUnsharedFile(at, name, fd, status);
  if (fd < 0) return nullptr;
  FILE *file = nullptr;
  if (ftruncate(fd, 0) == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) file = fdopen(fd, "w");
  if (!file) closeKeepingErrno(fd);
  return file;
}

FILE *createOwnFile(const char *path) {
  std::string name;
  int at = openParentDirectory(path, name);
  if (at < 0) return nullptr;
  FILE *file = createOwnFileIn(at, name.c_str());
  closeKeepingErrno(at);
  return file;
}

const char *fileErrorReason(int error) {
  switch (error) {
    case EINVAL: return "not a regular file";
    case ELOOP: return "a symbolic link";
    case EFBIG: return "too large";
    default: return strerror(error);
  }
}

// The file a path names after following its symbolic links (at most 40 of them).
static std::string linkTarget(const std::string &path) {
  std::string target = path;
  for (int hops = 0; hops < 40; hops++) {
    struct stat status;
    if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
    char link[PATH_MAX];
    ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
    if (n <= 0) return target;
    link[n] = '\0';
    size_t slash = target.rfind('/');
    if (link[0] == '/' || slash == std::string::npos)
      target = link;
    else
      target = target.substr(0, slash + 1) + link;
  }
  return target;
}

static bool writeAll(int fd, const std::string &text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

bool canWriteBeside(const char *path) {
  std::string temporary = linkTarget(path) + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  unlink(temporary.c_str());
  return true;
}

// A temporary file of a new name beside name in the directory: created, never found through a
// link; its name is given back in temporary.
static int createTemporary(int at, const std::string &name, std::string &temporary) {
  static std::atomic<unsigned> counter{0};
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; attempt++) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long mix = (unsigned long)now.tv_nsec * 2654435761u ^ (unsigned long)getpid() << 16 ^ ++counter * 40503u;
    temporary = name + ".";
    for (int i = 0; i < 6; i++, mix /= 36) temporary += letters[mix % 36];
    int fd = openat(at, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The text into a unique temporary file beside name in the directory at, with the mode given,
// synced; then moved into place: renamed over the name, or (keep) linked only when no file of
// that name exists. The directory is synced after.
static bool writeThroughTemporary(int at, const std::string &name, const std::string &text, mode_t mode, bool keep) {
  std::string temporary;
  int fd = createTemporary(at, name, temporary);
  if (fd < 0) return false;
  // The reason of a failure is taken right after the step that failed.
  bool ok = fchmod(fd, mode) == 0 && writeAll(fd, text) && fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  const char *from = temporary.c_str(), *to = name.c_str();
  if (ok && (keep ? linkat(at, from, at, to, 0) : renameat(at, from, at, to)) == 0) {
    if (keep) unlinkat(at, from, 0);
    fsync(at);
    return true;
  }
  if (ok) error = errno;
  unlinkat(at, from, 0);
  errno = error;
  return false;
}

// The same, in the directory of the path as its names lead, links in it followed (strict: not).
static bool writeBeside(const std::string &path, const std::string &text, mode_t mode, bool keep, bool strict) {
  std::string directory, name;
  splitPath(path, directory, name);
  int at = strict ? openRealDirectory(directory, false)
                  : open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (at < 0) return false;
  bool ok = writeThroughTemporary(at, name, text, mode, keep);
  closeKeepingErrno(at);
  return ok;
}

static mode_t newFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Whether the permission bits of the file let this user write it. They are asked, not the system,
// since the super-user may write any file, and a file made read-only must stay as it is.
static bool writableByMode(const struct stat &status) {
  if (status.st_uid == geteuid()) return status.st_mode & S_IWUSR;
  int size = getgroups(0, nullptr);
  std::vector<gid_t> groups(size > 0 ? size_t(size) : 0);
  int count = groups.empty() ? 0 : getgroups(size, groups.data());
  bool member = status.st_gid == getegid();
  for (int i = 0; i < count && !member; i++) member = groups[i] == status.st_gid;
  return status.st_mode & (member ? S_IWGRP : S_IWOTH);
}

bool writeFileAtomically(const char *path, const std::string &text) {
  std::string target = linkTarget(path);
  struct stat status;
  bool exists = stat(target.c_str(), &status) == 0;
  if (exists && !writableByMode(status)) {
    errno = EACCES;
    return false;
  }
  return writeBeside(target, text, exists ? status.st_mode & 07777 : newFileMode(), false, false);
}

bool replaceOwnFileAtomically(const char *path, const std::string &text) {
  return writeBeside(path, text, newFileMode(), false, false);
}

bool replaceTemporaryFile(const char *path, const std::string &text) {
  return writeBeside(path, text, newFileMode(), false, true);
}

bool writeNewFileAtomically(const char *path, const std::string &text) {
  return writeBeside(path, text, newFileMode(), true, false);
}

// The last name of a directory path, its ending '/' left out, and the path before it.
static void splitDirectoryPath(const char *path, std::string &directory, std::string &name) {
  std::string whole = path;
  while (whole.size() > 1 && whole.back() == '/') whole.pop_back();
  splitPath(whole, directory, name);
}

bool makeOwnDirectory(const char *path) {
  std::string directory, name;
  splitDirectoryPath(path, directory, name);
  int at = openRealDirectory(directory, true);
  if (at < 0) return false;
  struct stat status;
  bool made = true;
  if (fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode)) {
    unlinkat(at, name.c_str(), 0);
    made = mkdirat(at, name.c_str(), 0700) == 0;
  }
  closeKeepingErrno(at);
  return made && realDirectory(path);
}

bool clearOwnDirectory(const char *path) {
  int fd = openRealDirectory(path, false);
  if (fd < 0) return false;
  DIR *directory = fdopendir(fd);
  if (!directory) {
    close(fd);
    return false;
  }
  while (const dirent *entry = readdir(directory)) {
    struct stat status;
    if (fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    bool ours = S_ISREG(status.st_mode) && status.st_uid == getuid();
    if (S_ISLNK(status.st_mode) || ours) unlinkat(fd, entry->d_name, 0);
  }
  closedir(directory);
  return true;
}
