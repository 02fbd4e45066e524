// Start-up and shutdown: main's steps with their exit codes, the command line, the temporary
// directory, the one-time initialisation and the release of everything at the end.
#include "app/startup.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/Tcl.h"
#include "app/framestep.h"
#include "core/localtext.h"
#include "core/native_windows.h"
#include "app/patternloop.h"
#include "app/wiring.h"
#include "core/prefs.h"
#include "core/random.h"
#include "core/viewrecords.h"
#include "core/tclthreads.h"
#include "core/userfiles.h"
#include "core/utils.h"
#include "pattern/catalogue.h"
#include "pattern/store.h"
#include "scene/classic_renderer.h"
#include "scene/objects.h"
#include "scene/textures.h"
#include "scene/vrml/modeltree.h"
#include "ui/camera.h"
#include "ui/glut_windows.h"
#include "ui/keyframes.h"
#include "ui/modes.h"
#include "ui/remote.h"

char converterOptions[100];
double randomInterval;
double orderInterval;
int checkLanguagesRequested;
int cleanUpDone;

static const char *const quoitVersion = "V14.8";
enum { MODEL_NAME_MAX = 95 };

// The standard output the program was started with; standard output itself becomes the trace file.
static int startOutput = -1;
// The temporary directory once it is set up: only this directory is ever emptied.
static std::string preparedTempDirectory;
// Set when the first pattern could not be loaded: the program then ends with EXIT_LOAD_FAILED.
static int firstLoadFailed;

bool openTraceFile() {
  fflush(stdout);
  FILE *trace = createOwnFile(TRACE_FILE);
  if (!trace) {
    fprintf(stderr, "cannot create the trace file %s (%s); debug texts go to standard output\n", TRACE_FILE,
            fileErrorReason(errno));
    return false;
  }
  if (startOutput < 0) startOutput = dup(STDOUT_FILENO);
  dup2(fileno(trace), STDOUT_FILENO);
  fclose(trace);
  return true;
}

// The home's folder of the exchange files, made when missing, its old information file removed.
// A link or a file at its name is refused and left as it is. The errno of a refusal, else 0.
static int prepareExchangeFolder() {
  if (!makeRealDirectory("tmp")) return errno;
  removeOwnFile(TCL_INFO_FILE);
  return 0;
}

// Says that a folder for temporary files was refused, and why: once a run for each folder, named
// by its name that is refused (a link, a file), not by the folder below it.
static void reportTemporaryFolder(const std::string &path, int error) {
  static std::vector<std::string> refused;
  std::string name = refusedFolderName(path.c_str());
  if (std::find(refused.begin(), refused.end(), name) != refused.end()) return;
  refused.push_back(name);
  qMsg(QMSG_ERROR, localText(2740), name.c_str(), fileErrorReason(error));
}

// A signal that ends the program leaves no temporary file of a save behind; the signal then ends
// the program as it would have.
static void endOnSignal(int signal) {
  removePendingTemporaries();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void removeTemporariesOnSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction action = {};
    action.sa_handler = endOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

int quoitMain(int argc, char **argv) {
  connectLayers();
  // A second run in the directory it starts in, or in the same home, would share the trace file,
  // the exchange files and the temporary folder with the first: it touches none of them and ends.
  std::string busy = directoryHeldByAnotherRun(".") ? qGetcwd() : "";
  if (busy.empty()) openTraceFile();
  removeTemporariesOnSignals();
  qArgc = argc;
  qArgv = argv;
  if (qInitWindowSystem() != 0) return 11;
  // The texts come before the preferences file, so that its messages can use them.
  enterHomeDirectory();
  if (busy.empty() && directoryHeldByAnotherRun(".")) busy = qPrefs.homeDirectory;
  int exchangeError = busy.empty() ? prepareExchangeFolder() : 0;
  if (readLocalTexts() != 0) return 12;
  if (!busy.empty()) {
    qMsg(QMSG_ERROR, localText(2920), busy.c_str());
    return EXIT_HOME_IN_USE;
  }
  if (exchangeError != 0) reportTemporaryFolder("tmp", exchangeError);
  readPreferences(0);
  if (!qPrefs.notcl) {
    if (qStartTclThread(2) != 0) return 17;
    atexit(exitHandler);
  }
  if (parseCommandLine(argc, argv) == 1) {
    cleanUp(0);
    return 13;
  }
  setupTempDirectory();
  readShirtList();
  if ((qPrefs.displayFlags & 1) && InitNothing(argv[0]) != 0) {
    cleanUp(0);
    return 15;
  }
  if (checkLanguagesRequested) {
    CheckLanguages();
    cleanUp(0);
    return 0;
  }
  int error = InitOnce();
  if (error != 0) {
    qMsg(QMSG_ERROR, "InitOnce died with error #%d\n", error);
    cleanUp(0);
    return 16;
  }
  do {
    nextPatternAction = loadFirstPatternAndRun(nextPatternAction);
  } while (cleanUp(nextPatternAction) == 1);
  return firstLoadFailed ? EXIT_LOAD_FAILED : 0;
}

// The seconds after a show's word; 10 when there is none, or when the number does not fit (said).
static double intervalWord(int i, int argc, char **argv) {
  if (i + 1 >= argc) return 10.0;
  double seconds = fabs(atof(argv[i + 1]));
  if (std::isfinite(seconds)) return seconds;
  qMsg(QMSG_ERROR, localText(2960), argv[i + 1]);
  return 10.0;
}

static void addConverterOption(const char *word) {
  size_t used = strlen(converterOptions);
  size_t length = strlen(word + 1);
  if (used + length + 1 < sizeof converterOptions) {
    snprintf(converterOptions + used, sizeof converterOptions - used, "%s ", word + 1);
  } else {
    qMsg(QMSG_ERROR, localText(14), word);
  }
}

int parseCommandLine(int argc, char **argv) {
  objectOptionKind = 0;
  converterOptions[0] = '\0';
  patternDebugLevel = 0;
  int modelWord = -1717;
  for (int i = 1; i < argc; i++) {
    const char *word = argv[i];
    if (strcmp(word, "benchmark1") == 0 || strcmp(word, "benchmark2") == 0 || strcmp(word, "benchmark3") == 0) {
      qMode.benchmark = word[9] - '0';
      return 0;
    }
    if (strcmp(word, "random") == 0) {
      randomInterval = intervalWord(i, argc, argv);
      nextPatternAction = ACTION_RANDOM;
      return 0;
    }
    if (strcmp(word, "order") == 0) {
      orderInterval = intervalWord(i, argc, argv);
      if (i + 2 < argc) {
        std::string start = argv[i + 2];
        GetAllPatterns(qPrefs.patterndir.c_str(), 6, &start);
      }
      nextPatternAction = ACTION_NEXT;
      return 0;
    }
    if (strcmp(word, "checkl") == 0) {
      checkLanguagesRequested = 1;
    } else if (strcmp(word, "debug") == 0) {
      patternDebugLevel = 3;
      glStageChecks = 1;
    } else if (word[0] == '+') {
      scanPreferenceLine(word + 1);
      catalogueFollowsPreferences();
    } else if (strcmp(word, "--?") == 0 || word[0] == '?') {
      printAbout();
      return 1;
    } else if (word[0] == '-' && word[1] == '-') {
      addConverterOption(word);
    } else if (word[0] == '-' && word[1] >= '0' && word[1] <= '9') {
      if (readWholeNumber(word + 1, objectCountOption) == NUMBER_OUT_OF_RANGE)
        qMsg(QMSG_ERROR, localText(2960), word);
      else
        objectOptionKind = 1;
    } else if (word[0] == '-') {
      modelWord = i;
      objectOptionKind = 2;
    } else {
      currentPatternFile = patternFileArgument(word);
      nextPatternAction = ACTION_NAMED_FILE;
    }
  }
  if (modelWord >= 0) {
    std::string name = argv[modelWord] + 1;
    if (name.size() > MODEL_NAME_MAX) {
      qMsg(QMSG_DEBUG, "model name %s cut to %d characters\n", name.c_str(), int(MODEL_NAME_MAX));
      name.resize(MODEL_NAME_MAX);
    }
    modelFileArgument = qPrefs.vrml ? "v/" + name + ".wrl" : "o/" + name;
  }
  return 0;
}

void setupTempDirectory() {
  std::string temp = backslashToSlash(qPrefs.temp);
  if (temp.empty()) temp = "tmp/";
  if (temp != "tmp/" && temp.back() != '/') temp += '/';
  // The home's tmp is the program's own folder; a folder the user named is reached as the system
  // follows its links, and only the QuoitParab folder below it is the program's own.
  followedTemporaryFolder = temp == "tmp/" ? "" : temp;
  temp += "QuoitParab";
  if (!makeOwnDirectory(temp.c_str())) reportTemporaryFolder(temp, errno);
  temp += '/';
  qPrefs.temp = temp;
  preparedTempDirectory = temp;
  if (qPrefs.displayFlags & 1) {
    if (qPrefs.height < 480) qPrefs.height = 480;
    if (qPrefs.width < 640) qPrefs.width = 640;
    remoteState = 2;
  }
  if (qArgc > 1) qPrefs.donotcheck = 0;
}

static void setBenchmarkWindowSize() {
  struct BenchmarkSetting {
    int width, height, shadowKind, detail;
  };
  static const BenchmarkSetting settings[4] = {{0, 0, 0, 0}, {320, 240, 0, -1}, {640, 480, 5, 0}, {1024, 768, 4, 5}};
  int n = qMode.benchmark;
  if (n == 0) {
    schatten_auswerten();
    return;
  }
  if (n < 0 || n > 3) {
    qMsg(QMSG_ERROR, localText(43), n, "setBenchmarkWindowSize");
    return;
  }
  qPrefs.width = settings[n].width;
  qPrefs.height = settings[n].height;
  qPrefs.sh_kind = settings[n].shadowKind;
  qPrefs.detail = settings[n].detail;
  if (n == 2) qSetModeValue(9, 0, 1, 0);
  qPrefs.vrml = 0;
  remoteState = 1;
}

int InitOnce() {
  setBenchmarkWindowSize();
  int error = allocObjectBuffers();
  if (error != 0) return error;
  if (qPrefs.vrml && allocVRMLBuffers() != 0) {
    qMsg(QMSG_ERROR, "%s", localText(212));
    return 121199;
  }
  if (!qPrefs.vrml) qPrefs.displayFlags &= ~8;
  qSeedRandom(uint32_t(time(nullptr)) ^ uint32_t(getpid()));
  patternLoadCounter = -1;
  qPrefs.trans_in.clear();
  qPrefs.trans_out.clear();
  lightState.xOffset = lightState.yOffset = 0;
  lightState.spotRadius = 350;
  walkControlFromMouse();
  qDisplay.timeMeter = 1;
  qDisplay.help = 0;
  qDisplay.statusline = 0;
  qDisplay.speedMeter = 1;
  qDisplay.fifth = 45;
  qMode.speed = 100;
  qMode.move = 0x100;
  qMode.flags |= 0x200000;
  if (qOpenWindows() != 0) return 23;
  if (remoteState == 1 && qGlutqrcOpen() != 0) return 24;
  qSetMode(0x4000, 0);
  passingFilter = bounceFilter = multiplexFilter = 0;
  qMsg(QMSG_INFO, "see '%s' for debug texts\n", TRACE_FILE);
  return 0;
}

int loadFirstPatternAndRun(int) {
  int code = loadNextPattern();
  if (code == 0) {
    qGlutMainLoopStart();
    qMsg(QMSG_DEBUG, "-------------- hier ist das Ende. -------------\n");
  } else if (code == LOAD_NOTHING_CHOSEN) {
    qMsg(QMSG_DEBUG, "the pattern dialog was cancelled\n");
  } else {
    qMsg(QMSG_DEBUG, "loading the first pattern failed with code %d\n", code);
    firstLoadFailed = 1;
  }
  return 0;
}

int cleanUp(int action) {
  if (cleanUpDone) return 0;
  stopWatch(frameCounter);
  freeObjectSlots();
  if (action == 0) qQuitHook();
  freePatternData();
  KeyframeList(KEYFRAMES_FREE, nullptr);
  if (action != 0) {
    Mustertitel[0] = '\0';
    return 1;
  }
  qShutdownHook();
  std::string none;
  GetAllPatterns("m", 4, &none);
  if (!qPrefs.notcl) qKill(qTclThreadIndex, 3);
  clearTempDirectory();
  if (qPrefs.vrml) freeVRMLAll();
  freeTextureImages();
  freeObjectBuffers();
  freeLocalTexts();
  cleanUpDone = 1;
  return 0;
}

// The Tcl threads stop first: their windows use the local texts and the files that cleanUp frees.
void exitHandler() {
  stopTclThreads();
  cleanUp(0);
}

void clearTempDirectory() {
  if (preparedTempDirectory.empty()) return;
  if (!clearOwnDirectory(preparedTempDirectory.c_str()) && errno != ENOENT)
    reportTemporaryFolder(preparedTempDirectory, errno);
}

void printAbout() {
  char build[80];
  snprintf(build, sizeof build, "\ndeveloper build %s - %s", __DATE__, __TIME__);
  char about[600];
  snprintf(about, sizeof about,
           "\nQUOIT %s  %s\n\n%s\n"
           "quoit is written and kept by its developers.\n"
           "Questions and bug reports: the project's issue tracker.\n",
           quoitVersion, build, localText(0));
  if (startOutput >= 0) {
    if (write(startOutput, about, strlen(about)) < 0) fputs(about, stderr);
  } else {
    fputs(about, stdout);
    fflush(stdout);
  }
  qMsg(QMSG_INFO, "%s", about);
}
