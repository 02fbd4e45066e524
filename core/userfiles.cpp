// Regular files read with a bound, user files written through a synced temporary file.
#include "core/userfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// The temporary file of a write is named after its file, this mark and six letters or digits (of
// either case, as mkostemp makes them too).
static const char TEMPORARY_MARK[] = ".quoit-";
static const char TEMPORARY_LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
enum { TEMPORARY_LETTER_COUNT = 6, TEMPORARY_LETTER_CHOICE = sizeof TEMPORARY_LETTERS - 1 };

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

std::string followedTemporaryFolder;

// Makes the missing directories of a folder the user named, its links followed as the system
// follows them.
static void makeFollowedDirectories(const std::string &folder) {
  for (size_t end = folder.find('/', 1); end != std::string::npos; end = folder.find('/', end + 1))
    mkdir(folder.substr(0, end).c_str(), 0777);
  mkdir(folder.c_str(), 0777);
}

// Opens the directory one name at a time, none of them followed when it is a link, so what is
// opened is what the names say; only the folder the user named for temporary files, where the
// directory lies in it, is opened as the system follows it. Missing names are made when asked
// (mode 0777 before the umask). A descriptor, or -1 with errno set (ELOOP: a name is a link;
// ENOTDIR: not a directory) and, when asked, the path up to the name that was refused.
static int openRealDirectory(const std::string &directory, bool make, std::string *refused = nullptr) {
  const std::string &followed = followedTemporaryFolder;
  bool below = !followed.empty() && directory.compare(0, followed.size(), followed) == 0;
  if (below && make) makeFollowedDirectories(followed);
  const char *start = below ? followed.c_str() : !directory.empty() && directory[0] == '/' ? "/" : ".";
  int fd = open(start, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && refused) *refused = start;
  for (size_t at = below ? followed.size() : 0; fd >= 0 && at < directory.size();) {
    size_t end = directory.find('/', at);
    if (end == std::string::npos) end = directory.size();
    std::string name = directory.substr(at, end - at);
    at = end + 1;
    if (name.empty() || name == ".") continue;
    if (make && mkdirat(fd, name.c_str(), 0777) != 0 && errno != EEXIST) {
      if (refused) *refused = directory.substr(0, end);
      closeKeepingErrno(fd);
      return -1;
    }
    int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int error = next < 0 ? notRealDirectory(fd, name.c_str(), errno) : 0;
    if (next < 0 && refused) *refused = directory.substr(0, end);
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

bool directoryHeldByAnotherRun(const char *path) {
  static std::vector<int> held;  // kept open, so the locks last until the process ends
  int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status, other;
  bool known = false;
  if (fstat(fd, &status) == 0)
    for (int lock : held) known = known || (fstat(lock, &other) == 0 && other.st_dev == status.st_dev && other.st_ino == status.st_ino);
  if (!known && flock(fd, LOCK_EX | LOCK_NB) == 0) {
    held.push_back(fd);
    return false;
  }
  bool busy = !known && errno == EWOULDBLOCK;
  close(fd);
  return busy;
}

FILE *createOwnFileInFolder(const char *path) {
  std::string directory, name;
  splitPath(path, directory, name);
  int at = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
  std::string temporary = linkTarget(path) + TEMPORARY_MARK + "XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  unlink(temporary.c_str());
  return true;
}

bool isSaveTemporaryName(const char *name) {
  const char *mark = strstr(name, TEMPORARY_MARK);
  if (!mark || mark == name) return false;
  const char *letters = mark + strlen(TEMPORARY_MARK);
  return strlen(letters) == TEMPORARY_LETTER_COUNT && strspn(letters, TEMPORARY_LETTERS) == TEMPORARY_LETTER_COUNT;
}

// The temporary files of saves under way, so that a signal that ends the program removes them.
// A signal handler reads the slots, so they hold plain descriptors and fixed buffers.
struct PendingTemporary {
  std::atomic<int> state{0};  // 0 free, 1 taken, 2 holds a file
  int at = -1;
  char name[NAME_MAX + 1] = {};
};
enum { PENDING_TEMPORARY_SLOTS = 8 };
static PendingTemporary pendingTemporaries[PENDING_TEMPORARY_SLOTS];

static PendingTemporary *notePendingTemporary(int at, const std::string &name) {
  if (name.size() > NAME_MAX) return nullptr;
  for (PendingTemporary &slot : pendingTemporaries) {
    int free = 0;
    if (!slot.state.compare_exchange_strong(free, 1)) continue;
    slot.at = at;
    memcpy(slot.name, name.c_str(), name.size() + 1);
    slot.state = 2;
    return &slot;
  }
  return nullptr;
}

static void forgetPendingTemporary(PendingTemporary *slot) {
  if (slot) slot->state = 0;
}

void removePendingTemporaries() {
  for (PendingTemporary &slot : pendingTemporaries)
    if (slot.state.load() == 2) unlinkat(slot.at, slot.name, 0);
}

// A temporary file of a new name beside name in the directory: created, never found through a
// link; its name is given back in temporary.
static int createTemporary(int at, const std::string &name, std::string &temporary) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; attempt++) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long mix = (unsigned long)now.tv_nsec * 2654435761u ^ (unsigned long)getpid() << 16 ^ ++counter * 40503u;
    temporary = name + TEMPORARY_MARK;
    for (int i = 0; i < TEMPORARY_LETTER_COUNT; i++, mix /= TEMPORARY_LETTER_CHOICE)
      temporary += TEMPORARY_LETTERS[mix % TEMPORARY_LETTER_CHOICE];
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
  PendingTemporary *pending = notePendingTemporary(at, temporary);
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
    forgetPendingTemporary(pending);
    fsync(at);
    return true;
  }
  if (ok) error = errno;
  unlinkat(at, from, 0);
  forgetPendingTemporary(pending);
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
  if (fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    made = mkdirat(at, name.c_str(), 0700) == 0;
  } else if (S_ISLNK(status.st_mode)) {
    made = unlinkat(at, name.c_str(), 0) == 0 && mkdirat(at, name.c_str(), 0700) == 0;
  } else if (!S_ISDIR(status.st_mode)) {
    made = false;
    errno = ENOTDIR;
  }
  closeKeepingErrno(at);
  return made && realDirectory(path);
}

std::string refusedFolderName(const char *path) {
  std::string refused = path;
  int fd = openRealDirectory(path, false, &refused);
  if (fd >= 0) close(fd);
  while (refused.size() > 1 && refused.back() == '/') refused.pop_back();
  return refused;
}

bool ownFileThere(const char *path) {
  std::string name;
  int at = openParentDirectory(path, name);
  if (at < 0) return false;
  struct stat status;
  bool there = fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode);
  close(at);
  return there;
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
