// Pattern loop: resets the per-pattern state, finds the next pattern (a named file, the pattern
// dialog, the catalogue, a reload), turns siteswap text into a pattern file with the outside
// converters, loads the pattern and prepares the view.
#include "app/patternloop.h"

#include <GL/freeglut.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/Tcl.h"
#include "app/framestep.h"
#include "core/localtext.h"
#include "core/native_windows.h"
#include "core/prefs.h"
#include "app/startup.h"
#include "core/userfiles.h"
#include "core/utils.h"
#include "pattern/catalogue.h"
#include "pattern/clock.h"
#include "pattern/siteswaps.h"
#include "pattern/store.h"
#include "scene/figures.h"
#include "scene/geometry.h"
#include "scene/objects.h"
#include "scene/pathdisplay.h"
#include "scene/placements.h"
#include "scene/textures.h"
#include "scene/vrml/modeltree.h"
#include "ui/camera.h"
#include "ui/glut_windows.h"
#include "ui/keys.h"
#include "ui/menus.h"
#include "ui/modes.h"
#include "ui/remote.h"
#include "ui/screens.h"

extern char **environ;

int patternLoadCounter = -1;
int firstLoad = 1;
int converterTimeLimitMs = 10000;

static const char *const quoitVersion = "V14.8";
enum { SHOW_COMMAND_LEVEL = 82, MAX_SITESWAP_TEXT = SITESWAP_TEXT_SIZE - 1 };

// Local text n without its line end, filled with one text argument.
static std::string localTextWith(int n, const char *argument) {
  std::string format = localTextLine(n);
  return formatText(format.c_str(), argument);
}

static void copySiteswap(char *target, const std::string &text) {
  snprintf(target, SITESWAP_TEXT_SIZE, "%s", text.c_str());
}

static void resetPerPatternState() {
  frameCounter = 0;
  clockBeatValue = -12345;
  keyTableState = 0;
  wrapFlag = WRAP_NONE;
  simTime = 0.0;
  restartRequest = 0;
  if (qDisplay.statusline == 9) qDisplay.statusline = 1;
  qDisplay.help = 0;
  resetFigureState();
  cameraState.lookAt[0] = UNSET_DOUBLE;
  shownSiteswap[0] = '\0';
  convertedSiteswap = ConvertedSiteswap();
  patternLoadCounter++;
  qMode.move = 0x100;
  qMode.view = 0x400;
  setStatusLineTitle();
  patternKindFilter(nullptr, 1);
  stopCameraRotation();
  resetPathDisplay();
  resetObjectTable();
  resetPatternValues();
}

static bool timedShow() { return orderInterval > 0 || randomInterval > 0; }

// A catalogue step that wraps ends a timed show: once a pattern is showing nothing more is loaded
// (LOAD_NOTHING_CHOSEN), else after the wrapped-to pattern. A manual walk loads the wrapped-to file
// once more, without the dialog.
static int catalogueStep(int operation) {
  if (GetAllPatterns(qPrefs.patterndir.c_str(), operation, &currentPatternFile) != 1) return 0;
  qMsg(QMSG_DEBUG, "\n* * * Displayed all patterns. * * *\n");
  if (operation == CATALOGUE_NEXT)
    reportListWrapToFirst();
  else
    reportListWrapToLast();
  if (timedShow() && !firstLoad) return LOAD_NOTHING_CHOSEN;
  nextPatternAction = timedShow() ? ACTION_QUIT : ACTION_NAMED_FILE;
  restartRequest = 1;
  return 0;
}

static bool converterListMode() { return qPrefs.current == 2 && patternStepped && qPrefs.thlist; }

static int showPatternDialog() {
  std::string request = formatText("Quoit %s\nNO\n\n%d\n%d\n", quoitVersion, qPrefs.q2_at, patternLoadCounter);
  return InvokeTclCmd(PATTERN_DIALOG_SCRIPT, request.c_str(), 0, nullptr);
}

// The pattern dialog answers its choice and options as preference lines; they hold for this run
// whether or not the preferences file could keep them. Only the dialog's own keys are taken, each
// once: an answer with anything else is no answer of the dialog, and nothing is chosen. Read at
// once: any message after the dialog reuses the exchange file.
static std::vector<std::string> patternDialogAnswer() {
  static const char *const keys[] = {"jugglingfile", "objects", "sym", "hold", "multihand", "fre_ratio"};
  std::vector<std::string> lines;
  if (!readTclPassingLines(lines)) return {};
  std::set<std::string> seen;
  for (const std::string &line : lines) {
    if (line.empty()) continue;
    std::string key = line.substr(0, line.find('='));
    bool known = std::any_of(std::begin(keys), std::end(keys), [&](const char *k) { return key == k; });
    if (key == line || !known || !seen.insert(key).second) {
      qMsg(QMSG_DEBUG, "the pattern dialog's answer holds the line '%s': not taken\n", line.c_str());
      return {};
    }
  }
  return lines;
}

// In converter-list mode the dialog names the siteswap of the current list line; otherwise it
// is the file-name part of the pattern name, so a directory in front never reaches the converter.
static std::string siteswapText() {
  if (converterListMode()) {
    const char *name = currentPatternFile.c_str();
    std::string request = formatText("Quoit %s\n%s\n%s\n%d\n0\n", quoitVersion, name, name, qPrefs.q2_at);
    char answer[TCL_ANSWER_SIZE] = "";
    if (InvokeTclCmd(PATTERN_DIALOG_SCRIPT, request.c_str(), 0, answer) == 0 && answer[0]) return answer;
    return currentPatternFile;
  }
  return qGetFileNode(currentPatternFile.c_str(), 0);
}

// True when the user's own converter words (the "--" words) name the hands: "-m<n>" or "-p<n>".
static bool userNamesTheHands() {
  const char *word = converterOptions;
  while ((word = strchr(word, '-')) != nullptr) {
    if ((word == converterOptions || word[-1] == ' ') && (word[1] == 'm' || word[1] == 'p')) return true;
    word++;
  }
  return false;
}

std::string converterOptionText(int action, const char *siteswap) {
  std::string options = formatText(" -r%f ", qPrefs.fre_ratio);
  if (action != ACTION_NAMED_FILE && (qPrefs.current == 1 || qPrefs.current == 2)) {
    if (qPrefs.ss_opt == 1) options += "-H" + qPrefs.ss_hfile;
    if (qPrefs.ss_opt == 2) options += "-S" + qPrefs.ss_sfile;
    if (objectCountOption != -1) options += formatText(" -o%d", objectCountOption);
  }
  options += " ";
  options += converterOptions;
  if (qPrefs.sym) options += " -s";
  // The converter takes the last hand option it is given, so the preferences' hand and person
  // counts are left out when the user named the hands on the command line ("quoit --m4 531").
  bool preferredHands = !userNamesTheHands();
  if (preferredHands && qPrefs.multihand > 2)
    options += formatText(" -m%d", qPrefs.multihand);
  else if (preferredHands && qPrefs.multihand == 2)
    options += " -p1";
  if (preferredHands && qPrefs.q2_persons > 1 && qPrefs.current == 2)
    options += formatText(" -p%d", qPrefs.q2_persons);
  if (strchr(siteswap, '2') && !strchr(siteswap, '1') && qPrefs.hold && qPrefs.multihand <= 2) options += " -l";
  return options;
}

std::string converterCommandLine(const std::string &options, const char *siteswap) {
  return formatText("%s %s %s \"%s\" %s", "kovex", "-n -q ", options.c_str(), siteswap, SITESWAP_FILE);
}

std::vector<std::string> converterArguments(const std::string &options, const char *siteswap) {
  std::vector<std::string> arguments = {"-n", "-q"};
  size_t at = 0;
  while ((at = options.find_first_not_of(' ', at)) != std::string::npos) {
    size_t end = options.find(' ', at);
    arguments.push_back(options.substr(at, end - at));
    at = end;
  }
  arguments.push_back("--");
  arguments.push_back(siteswap);
  arguments.push_back(SITESWAP_FILE);
  return arguments;
}

static bool isExecutable(const std::string &path) { return access(path.c_str(), X_OK) == 0; }

std::string converterProgram(const char *name) {
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    self[length] = '\0';
    std::string beside = std::string(directoryOfPath(self)) + name;
    if (isExecutable(beside)) return beside;
  }
  std::string home = qPrefs.homeDirectory;
  if (!home.empty() && home.back() != '/') home += '/';
  home += name;
  return isExecutable(home) ? home : std::string();
}

enum { MAX_CONVERTER_ERRORS = 4096 };

// Moves what the converter has written to its error pipe so far into `errors`, up to the limit;
// the rest is read and dropped, so that the converter never blocks on a full pipe.
static void drainErrorPipe(int fd, std::string *errors) {
  char buffer[512];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) {
    size_t room = errors->size() < MAX_CONVERTER_ERRORS ? MAX_CONVERTER_ERRORS - errors->size() : 0;
    errors->append(buffer, std::min(size_t(n), room));
  }
}

// Starts the program, its standard error into the pipe's write end when there is one.
static int spawnConverter(const std::string &program, std::vector<char *> &argv, int errorFd, pid_t *child) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (errorFd >= 0) posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
  int error = posix_spawn(child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

int runConverter(const std::string &program, const std::vector<std::string> &arguments, std::string *errors) {
  std::vector<char *> argv{const_cast<char *>(program.c_str())};
  for (const std::string &a : arguments) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  fflush(nullptr);
  int pipeFds[2] = {-1, -1};
  if (errors && pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) pipeFds[0] = pipeFds[1] = -1;
  pid_t child = -1;
  int error = spawnConverter(program, argv, pipeFds[1], &child);
  if (pipeFds[1] >= 0) close(pipeFds[1]);
  if (error != 0) {
    if (pipeFds[0] >= 0) close(pipeFds[0]);
    qMsg(QMSG_ERROR, "starting %s returned -1: Error %d: %s\n", program.c_str(), error, strerror(error));
    return -1;
  }
  int status = 0, code = -1;
  for (int waited = 0;; waited += 10) {
    if (pipeFds[0] >= 0) drainErrorPipe(pipeFds[0], errors);
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (done < 0 && errno != EINTR) break;
    if (waited >= converterTimeLimitMs) {
      kill(child, SIGKILL);
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      qMsg(QMSG_ERROR, localText(238), program.c_str(), converterTimeLimitMs / 1000);
      break;
    }
    qSleep(10);
  }
  if (pipeFds[0] >= 0) {
    drainErrorPipe(pipeFds[0], errors);
    close(pipeFds[0]);
    fputs(errors->c_str(), stderr);
  }
  if (code != -1) qMsg(QMSG_DEBUG, "%s exited with status %d\n", program.c_str(), code);
  return code;
}

std::string converterReason(const std::string &errors, const std::string &siteswap) {
  static const std::string mark = "kovex: ";
  std::string reason;
  size_t at = 0;
  while (at < errors.size()) {
    size_t end = errors.find('\n', at);
    if (end == std::string::npos) end = errors.size();
    if (errors.compare(at, mark.size(), mark) == 0) reason = errors.substr(at + mark.size(), end - at - mark.size());
    at = end + 1;
  }
  if (reason.compare(0, siteswap.size() + 2, siteswap + ": ") == 0) reason.erase(0, siteswap.size() + 2);
  return reason;
}

// Runs a converter found by name; its exit status, or -1 after a report when it is missing.
static int runNamedConverter(const char *name, const std::vector<std::string> &arguments,
                             std::string *errors = nullptr) {
  std::string program = converterProgram(name);
  if (program.empty()) {
    qMsg(QMSG_ERROR, "%s\n", localTextWith(40, name).c_str());
    return -1;
  }
  return runConverter(program, arguments, errors);
}

// The Boston-Mess pass over the converted file; when it fails the unconverted file is kept.
static void runPatconv() {
  std::string phase = std::to_string(qPrefs.bophase);
  if (qPrefs.show_bcmd) qMsg(SHOW_COMMAND_LEVEL, "%s %s %d\n", "patconv", SITESWAP_FILE, qPrefs.bophase);
  int code = runNamedConverter("patconv", {SITESWAP_FILE, phase});
  if (code == 0 && fileExists(PATCONV_FILE)) {
    currentPatternFile = PATCONV_FILE;
  } else if (code != -1) {
    qMsg(QMSG_ERROR, localText(236), "patconv", code);
  }
}

// A siteswap the converter refused, with its reason when it gave one, after the note in front.
static void notJuggleable(const std::string &note, const std::string &text, const std::string &reason) {
  if (reason.empty())
    qMsg(QMSG_ERROR, "%s%s\n", note.c_str(), localTextWith(210, text.c_str()).c_str());
  else
    qMsg(QMSG_ERROR, "%s%s\n", note.c_str(),
         formatText(localTextLine(2685).c_str(), text.c_str(), reason.c_str()).c_str());
}

// Exit statuses of kovex besides 0.
enum { KOVEX_NOT_JUGGLEABLE = 1, KOVEX_BAD_OPTIONS = 2, KOVEX_WRITE_FAILED = 3 };

// Converts the siteswap text; true when the converter wrote its pattern file. A failure is
// reported by what went wrong: the siteswap, the converter's options or files, or the run.
static bool convertSiteswap(int action, const std::string &text, const std::string &note) {
  remove(SITESWAP_FILE);
  remove(PATCONV_FILE);
  std::string options = converterOptionText(action, text.c_str());
  if (qPrefs.show_scmd) qMsg(SHOW_COMMAND_LEVEL, "%s\n", converterCommandLine(options, text.c_str()).c_str());
  std::string errors;
  int code = runNamedConverter("kovex", converterArguments(options, text.c_str()), &errors);
  if (code == 0 && fileExists(SITESWAP_FILE)) {
    currentPatternFile = SITESWAP_FILE;
    if (qPrefs.ss_opt == 3) runPatconv();
    copySiteswap(converterListMode() ? listSiteswap : shownSiteswap, text);
    convertedSiteswap = {text, currentPatternFile};
    return true;
  }
  std::string reason = converterReason(errors, text);
  if (code == KOVEX_WRITE_FAILED)
    qMsg(QMSG_ERROR, "%s\n", localTextWith(41, SITESWAP_FILE).c_str());
  else if (code == KOVEX_NOT_JUGGLEABLE)
    notJuggleable(note, text, reason);
  else if (code == KOVEX_BAD_OPTIONS && !reason.empty())
    qMsg(QMSG_ERROR, "%s\n", localTextWith(2686, reason.c_str()).c_str());
  else if (code == 0)
    qMsg(QMSG_ERROR, "%s - %s\n", localTextWith(40, SITESWAP_FILE).c_str(), localTextWith(210, text.c_str()).c_str());
  else if (code != -1)
    qMsg(QMSG_ERROR, localText(15), code, "kovex");
  return false;
}

// A pattern file is opened by its resolved name ("m/" in front of a name that starts with a digit);
// that name becomes currentPatternFile, so every later writer rewrites the file that was read.
static bool isPatternFile() {
  if (qPrefs.donotcheck) return false;
  std::string resolved = patternFileArgument(currentPatternFile.c_str());
  if (!fileExists(resolved.c_str())) return false;
  currentPatternFile = resolved;
  return true;
}

// A name that stands in the file system but cannot be read as a pattern file is reported with
// the reason, not handed to the converter as a siteswap; a link that leads nowhere stands there
// too. A directory is no pattern file: its name is siteswap text (the home holds directories
// named like the one-letter siteswaps b, l, m, o, v).
static bool unreadablePatternFile() {
  if (qPrefs.donotcheck) return false;
  std::string name = patternFileArgument(currentPatternFile.c_str());
  struct stat status;
  if (!nameTaken(name.c_str()) || (stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode))) return false;
  FILE *file = openRegularFile(name.c_str());
  if (file) {
    fclose(file);
    return false;
  }
  qMsg(QMSG_ERROR, localText(33), name.c_str(), fileErrorReason(errno));
  return true;
}

// True when the text holds only what a siteswap is written with; a name with anything else in it
// ('/', '.', '_', '-') can only name a file.
static bool canBeSiteswap(const std::string &text) {
  for (char c : text)
    if (!isalnum((unsigned char)c) && !strchr(" []()<>|,*", c)) return false;
  return !text.empty();
}

static bool holdsLetter(const std::string &text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return isalpha((unsigned char)c) != 0; });
}

// A name that is no pattern file goes to the converter only when it can be a siteswap. A name
// with letters may as well be a mistyped file name: its siteswap reason then follows the note that
// no such file exists.
static bool convertTypedName(int action) {
  std::string missing = localTextWith(2962, patternFileArgument(currentPatternFile.c_str()).c_str());
  if (converterListMode()) return convertSiteswap(action, siteswapText(), "");
  std::string text = siteswapText();
  if (!canBeSiteswap(text)) {
    qMsg(QMSG_ERROR, "%s\n", missing.c_str());
    return false;
  }
  return convertSiteswap(action, text, holdsLetter(text) ? missing + " " : "");
}

// Asks for patterns until one is found: a pattern file, or siteswap text that the converter
// turns into one. Made once for a named file.
static int patternDialogLoop(int action, int *dialog) {
  for (;;) {
    if (action != ACTION_NAMED_FILE) {
      int code = showPatternDialog();
      *dialog = 0;
      if (code != 0) return LOAD_DIALOG_FAILED;
      std::vector<std::string> answer = patternDialogAnswer();
      readPreferences(1);
      currentPatternFile.clear();  // only the dialog's answer chooses
      for (const std::string &line : answer) scanPreferenceLine(line.c_str());
      if (currentPatternFile.empty()) return LOAD_NOTHING_CHOSEN;
    }
    currentPatternFile = typedFileName(currentPatternFile);
    if (isPatternFile()) break;
    if (currentPatternFile.size() > MAX_SITESWAP_TEXT) {
      qMsg(QMSG_ERROR, localText(237), currentPatternFile.c_str(), int(MAX_SITESWAP_TEXT));
    } else if (!unreadablePatternFile() && convertTypedName(action)) {
      break;
    }
    if (firstLoad) return LOAD_CONVERSION_FAILED;
    if (action == ACTION_NAMED_FILE) break;
  }
  GetAllPatterns(qPrefs.patterndir.c_str(), CATALOGUE_AFTER_NAME, &currentPatternFile);
  return 0;
}

// Where the pattern comes from, by nextPatternAction. The dialog flag stays set for the sources
// that do not show the dialog, so the dialog is told about the new pattern afterwards.
static int choosePatternSource(int *dialog) {
  int action = nextPatternAction;
  switch (action) {
    case ACTION_RANDOM:
      GetAllPatterns(qPrefs.patterndir.c_str(), CATALOGUE_RANDOM, &currentPatternFile);
      *dialog = 0;
      return 0;
    case ACTION_NEXT:
      return catalogueStep(CATALOGUE_NEXT);
    case ACTION_PREVIOUS:
      return catalogueStep(CATALOGUE_PREVIOUS);
    case ACTION_RELOAD:
      *dialog = 0;
      return 0;
    default:
      return patternDialogLoop(action, dialog);
  }
}

static void tellDialogNewPattern() {
  std::string request = formatText("Quoit %s\n%s\n%s\n%d\n0\n", "NO_TRANS", shownSiteswap, currentPatternFile.c_str(),
                                   qPrefs.q2_at);
  char answer[TCL_ANSWER_SIZE] = "";
  InvokeTclCmd(PATTERN_DIALOG_SCRIPT, request.c_str(), 0, answer);
}

// The scene totals of the status screen are counted once the pattern has loaded its models.
static int loadPattern() {
  if (qPrefs.vrml) {
    resetVRMLScene();
    int code = Muster_laden();
    if (code == 0) vrmlNodeTotals();
    return code;
  }
  sceneObjectList(nullptr, 1);
  int code = Muster_laden();
  if (code != 0) return code;
  vrmlNodeTotals();
  return qPlaceJugglers() != 0 ? LOAD_PLACEMENT_FAILED : 0;
}

// The window shows the new pattern: its title, the remote control's panel and the menus are
// renewed, and the window gets the size of the preferences.
static void prepareView() {
  mouseCamera(2);
  schatten_auswerten();
  for (TShirt &shirt : qTShirt) shirt.flags &= ~SHIRT_READY;
  clearTempDirectory();
  keepWindowSizeOpenable();
  viewState.width = int16_t(qPrefs.width);
  viewState.height = int16_t(qPrefs.height);
  int window = qWindowIds[WIN_3D];
  if (window && qGlutSetWindow(window)) {
    glutShowWindow();
    qGlutSetTitle();
    qGlutqrcsubDisplay();
    qGlutRemakeMenu();
    qGlutSetWindow(window);
    glutReshapeWindow(qPrefs.width, qPrefs.height);
    glutPostRedisplay();
  }
  arrowObject = ARROW_ENTRY;
  if (objekt_geladen) objekt_geladen[arrowObject].flags |= OBJ_NEW_LIST;
  qRaiseWindow(2);
}

// Chooses the next pattern by nextPatternAction and loads it; the pattern dialog is told about a
// pattern that loaded.
static int chooseAndLoadPattern() {
  resetPerPatternState();
  if (qMode.benchmark != 0) {
    currentPatternFile = formatText("%s%ld", "b/benchmark", long(qMode.benchmark));
    return loadPattern();
  }
  int dialog = 1;
  int code = choosePatternSource(&dialog);
  if (code != 0) return code;
  firstLoad = 0;
  code = loadPattern();
  if (code == 0 && dialog) tellDialogNewPattern();
  return code;
}

// What names the pattern that is showing, so that it can be loaded again.
struct ShowingPattern {
  std::string file;
  std::string shown;
  ConvertedSiteswap converted;
};

static ShowingPattern showingPattern() { return {currentPatternFile, shownSiteswap, convertedSiteswap}; }

// A converted siteswap whose file a failed conversion has removed is converted again.
static int loadShowingPattern(const ShowingPattern &showing) {
  nextPatternAction = ACTION_RELOAD;
  currentPatternFile = showing.file;
  if (!showing.converted.text.empty() && !fileExists(showing.file.c_str()))
    convertSiteswap(ACTION_NAMED_FILE, showing.converted.text, "");
  int code = chooseAndLoadPattern();
  copySiteswap(shownSiteswap, showing.shown);
  convertedSiteswap = showing.converted;
  if (code == 0) tellDialogNewPattern();
  return code;
}

// A step that failed while a pattern was showing: said on the message line, with the first
// reason the load gave, and in the trace.
static void sayFailedStep(const ErrorWatch &failed, int code) {
  qMsg(QMSG_DEBUG, "loading %s failed with code %d\n", currentPatternFile.c_str(), code);
  std::string reason = failed.said ? failed.first.substr(0, failed.first.find('\n')) : std::string();
  std::string notice = formatText(localTextLine(2961).c_str(), currentPatternFile.c_str(), reason.c_str());
  qGlutStatusText(notice.c_str(), 3, STATUS_NOTICE);
}

// The converter's files stay while their pattern shows: a step that fails goes back to it.
static void patternLoaded() {
  if (currentPatternFile != SITESWAP_FILE && currentPatternFile != PATCONV_FILE) {
    remove(SITESWAP_FILE);
    remove(PATCONV_FILE);
  }
  prepareView();
}

// Once a pattern is showing a pattern that fails to load never ends the run. The pattern dialog is
// asked again (its failures are said in their dialogs, as at the start); a timed show goes on to
// its next pattern, any other step keeps the pattern that was showing. Neither opens a dialog.
int loadNextPattern() {
  qMsg(QMSG_DEBUG, "\n\n----------------------------------------------------------------------------\n");
  qMsg(QMSG_DEBUG, "----------------------------------------------------------------------------\n\n\n");
  if (firstLoad || qMode.benchmark != 0) {
    int code = chooseAndLoadPattern();
    if (code == 0) patternLoaded();
    return code;
  }
  ShowingPattern showing = showingPattern();
  int action = nextPatternAction;
  bool unattended = timedShow() && (action == ACTION_NEXT || action == ACTION_RANDOM);
  for (int tries = 1;; tries++) {
    nextPatternAction = action;
    ErrorWatch failed(action == ACTION_DIALOG ? 0 : ERRORS_WITHOUT_DIALOG);
    int code = chooseAndLoadPattern();
    if (code == 0) break;
    if (code == LOAD_NOTHING_CHOSEN || code == LOAD_DIALOG_FAILED) return code;
    if (action == ACTION_DIALOG) continue;
    sayFailedStep(failed, code);
    if (!unattended || tries >= catalogueCount()) {
      code = loadShowingPattern(showing);
      if (code != 0) return code;
      break;
    }
  }
  patternLoaded();
  return 0;
}
