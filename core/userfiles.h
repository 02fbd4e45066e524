// Safe file access for outside and user files: regular files only, bounded reads, writes
// through a unique temporary file that is synced and renamed, and the program's own files made
// without following a link. Uses only the C library, so the converters link it too.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Results of readRegularFile.
enum {
  READ_FILE_OK = 0,
  READ_FILE_CANNOT_OPEN = 1,
  READ_FILE_NOT_REGULAR = 2,  // a directory, FIFO, device or socket
  READ_FILE_TOO_LARGE = 3,
  READ_FILE_FAILED = 4,
};

// Bound of every read of a pattern, header or style file.
const size_t MAX_TEXT_FILE_SIZE = 1 << 20;

// Opens a file for reading only when it is a regular file; a FIFO never blocks the open.
// nullptr with errno set otherwise (EINVAL: not a regular file).
FILE *openRegularFile(const char *path);
// Opens a regular file as openRegularFile does when it holds at most limit bytes; a larger one
// is refused: nullptr with errno EFBIG.
FILE *openBoundedFile(const char *path, size_t limit);
// Reads past a UTF-8 byte-order mark at the start of a file just opened; without one the file
// stays at its start.
void skipByteOrderMark(FILE *file);
// The whole of a regular file of at most limit bytes; errno is EFBIG when it is larger.
int readRegularFile(const char *path, std::string &text, size_t limit);
// The lines of a regular text file of at most limit bytes, their LF or CR LF ends removed; a last
// line without an end is a line too, and a leading UTF-8 byte-order mark is no text. False when
// the file cannot be read.
bool readRegularLines(const char *path, std::vector<std::string> &lines, size_t limit);
// Replaces the file with the text: a unique temporary file in the same directory, the mode of
// the old file, fsync, rename, fsync of the directory. A symbolic link is kept and its target
// written. A file whose permission bits do not let this user write it is refused (errno EACCES),
// also for the super-user. The file's other hard links, if any, keep the old text: the name gets
// a new file. False with errno set when any step fails; the old file then stays as it was.
bool writeFileAtomically(const char *path, const std::string &text);
// Writes one of the program's own files (in the temporary directory, a dump) the same way, but a
// symbolic link in its place is replaced, never followed, and the file gets the default mode.
bool replaceOwnFileAtomically(const char *path, const std::string &text);
// Writes a file of the temporary directory the same way; besides, no directory of the path below
// the folder the user named may be a symbolic link (false with errno ELOOP), so the file lands
// where its names say.
bool replaceTemporaryFile(const char *path, const std::string &text);
// Writes a new file the same way, linked into place only when no file of that name exists (not
// even a dangling link): false with errno EEXIST then, and nothing is changed.
bool writeNewFileAtomically(const char *path, const std::string &text);
// Whether anything stands at the name: a symbolic link is not followed, so a dangling one counts.
bool nameTaken(const char *path);
// Creates a file of a new name for writing. Refused (nullptr, errno EEXIST) when anything stands
// there, a dangling link included, so no link is ever followed.
FILE *createNewFile(const char *path);
// Opens one of the program's own files of a fixed name (the trace, the exchange files) for
// writing, emptied or made. A symbolic link, FIFO, directory or device there, or a link among the
// directories of the path, is refused, never followed nor waited on: nullptr with errno ELOOP (a
// link), EISDIR, ENOTDIR or EINVAL (not regular). A regular file that has other names too (hard
// links) is replaced by a new file, not written into.
FILE *createOwnFile(const char *path);
// Opens one of the program's own files of a fixed name in a folder the user named (the export's)
// as createOwnFile does, but the folders of the path are reached as the system follows their
// links; only what stands at the file's own name is refused.
FILE *createOwnFileInFolder(const char *path);
// Whether the name is one of the temporary files these functions write a file through.
bool isSaveTemporaryName(const char *name);
// Removes the temporary files of the writes under way; safe in a signal handler, so that a signal
// that ends the program leaves none behind.
void removePendingTemporaries();
// Locks the directory for the rest of the run, so that a second run of the program there learns
// of the first. True only when another process holds the lock; a directory that cannot be opened
// or locked at all, or that this process holds already, gives false.
bool directoryHeldByAnotherRun(const char *path);
// A short reason for the errno of a failed open, read or write of these functions.
const char *fileErrorReason(int error);
// Whether writeFileAtomically could make its temporary file for the path; nothing is left behind.
bool canWriteBeside(const char *path);
// The folder the user named for temporary files, ending in '/' (empty when the home's own tmp
// serves). Its names are followed as the system follows them, since users link their folders on
// purpose; the names below it are the program's own, made and cleared by it, and never followed
// by the functions here.
extern std::string followedTemporaryFolder;
// Whether every name of the path is a real directory, none of them a symbolic link.
bool realDirectory(const char *path);
// The path up to its first name that is refused as a directory (a symbolic link, another kind of
// file, or missing), its ending '/' left out; the path itself when no single name is at fault.
std::string refusedFolderName(const char *path);
// Makes every missing directory of the path; false (errno ELOOP or ENOTDIR) when one of its names
// is a symbolic link or another kind of file, which stays as it is.
bool makeRealDirectory(const char *path);
// Makes path a real directory of ours: a symbolic link at its last name is removed first; another
// kind of file there is kept and refused (ENOTDIR). The directories above it are made as
// makeRealDirectory does. False when it cannot be made.
bool makeOwnDirectory(const char *path);
// Whether a regular file of the program's own stands at the path: neither it nor a directory of
// the path is reached through a symbolic link.
bool ownFileThere(const char *path);
// Removes one of the program's own files; a link among the directories of the path is not
// followed (false, errno ELOOP). A name that does not exist counts as removed.
bool removeOwnFile(const char *path);
// Removes the regular files of this user and the symbolic links (never what they point to) in
// the directory. False, nothing removed, when a name of the path is a link or no directory.
bool clearOwnDirectory(const char *path);
// The path up to and with its last '/' (empty for none); a '\' is a character of a name, as the
// file system has it.
std::string directoryOfPath(const std::string &path);
