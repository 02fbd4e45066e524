// Messages and Tcl dialogs: qMsg, the exchange file and the dialog interpreters.
#pragma once
#include <string>
#include <vector>

enum {
  QMSG_DEBUG = 5,
  QMSG_ERROR = 17,
  QMSG_INFO = 18,
  QMSG_NON_MODAL = 64,
  QMSG_NON_MODAL_FLAG = 0x40,
  QMSG_REPORT_FLAG = 0x100,
  QMSG_REPORT = 0x111,
};

enum {
  TCL_ANSWER_SIZE = 100,             // an answer holds at most 99 characters
  TCL_PASSING_WRITE_FAILED = 20010815,
  TCL_PASSING_READ_FAILED = 20010816,
  TCL_PASSING_ANSWER_TOO_LONG = 20010817,
  TCL_BAD_ARGUMENT_COUNT = 20050317,
};

#define TCL_PASSING_FILE "tmp/tcl_passing"
#define TCL_INFO_FILE "tmp/info.txt"
#define TCL_REPORT_FILE "quoit.err"

struct Tcl_Interp;

typedef struct _XDisplay Display;
// The 3D window's display: X errors there keep the handlers they had. X errors on the dialogs'
// displays are dropped, and a lost dialog connection closes that thread's windows.
void setProgramDisplay(Display *display);
// True once the calling thread's dialog connection was lost (killed from outside): its windows
// count as closed, and it shows no more.
bool tkWindowsLost();

void qMsg(int level, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Keeps the first error message (QMSG_ERROR) that the calling thread says while the watch lives, so
// that the caller can show the user what went wrong in an action of theirs. Watches nest. A watch
// made with ERRORS_WITHOUT_DIALOG also holds back the modal dialog of those messages (they still go
// to the trace and stderr): for an action that runs unattended and says its failure itself.
enum { ERRORS_WITHOUT_DIALOG = 1 };
struct ErrorWatch {
  explicit ErrorWatch(int flags = 0);
  ~ErrorWatch();
  ErrorWatch(const ErrorWatch &) = delete;
  ErrorWatch &operator=(const ErrorWatch &) = delete;
  bool said = false;
  std::string first;
  bool withoutDialog;
  ErrorWatch *outer;
};
// A note for the trace file and stderr only: something the user should learn that stops nothing.
void qNote(const char *format, ...) __attribute__((format(printf, 1, 2)));
// A script runs only from a regular file, reached through links: Tcl's own open would wait for
// ever on a FIFO in its place. False, with errno set, for anything else.
bool isRunnableScript(const char *script);
// A dialog or thread script that could not run or failed: named with the first line of Tcl's
// reason, as an error message, once a script.
void reportFailedScript(const char *script, const std::string &reason);
// True, with the window closed, when a script that ran left its window empty with nothing to come.
bool showsNothing(Tcl_Interp *interp);
int InvokeTclCmd(const char *script, const char *request, int flags, char *answer);
int writeTclPassing(const char *text);
int readTclPassing(char *answer);
// Every line of an answer of many lines, read with the bound of a text file; false when unread.
bool readTclPassingLines(std::vector<std::string> &lines);
Tcl_Interp *createTclInterp();
// Tk's reason when it last failed to start in the calling thread (no display, say).
const std::string &tkStartFailure();
void reportTclError(Tcl_Interp *interp, int code);
// The question a with the answers b and c, each one line: 1 or 2 for the answer chosen, 0 when the
// window was closed without a choice, ASK_USER_NOT_ASKED when the dialog could not be shown.
enum { ASK_USER_NOT_ASKED = -1 };
int askUser(const char *a, const char *b, const char *c);
// The file requester: an open requester, or with FILE_REQ_SAVE a save requester, which also takes a
// name that names no file yet (whether to replace an existing one is the caller's question).
enum { FILE_REQ_SAVE = 1 };
int qStdFileReq(const char *directory, char *answer, int flags, const char *text, int number);
int waitForNonModalDialogs(int timeoutMs);
