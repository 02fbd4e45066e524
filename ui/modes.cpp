// Mode machine: every user action ends in qSetMode, which changes qMode or runs a one-shot trigger.
#include "ui/modes.h"

#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "core/Tcl.h"
#include "core/localtext.h"
#include "core/native_windows.h"
#include "core/runstate.h"
#include "core/prefs.h"
#include "core/utils.h"
#include "pattern/catalogue.h"
#include "pattern/clock.h"
#include "pattern/fitting.h"
#include "pattern/objectpaths.h"
#include "pattern/rewriter.h"
#include "pattern/siteswaps.h"
#include "pattern/store.h"
#include "scene/classic_renderer.h"
#include "scene/figures.h"
#include "scene/objects.h"
#include "scene/pathdisplay.h"
#include "scene/povexport.h"
#include "ui/camera.h"
#include "ui/editor.h"
#include "ui/glut_windows.h"
#include "ui/menus.h"
#include "ui/remote.h"
#include "ui/screens.h"

int clockBeatValue = -12345;

// The camera distance before the close follow view, put back when it is left.
static double closeViewDistance = 17.17;

// Reached through modeCalls.clearAccumulation when the motion-blur flag is switched on, so the
// accumulation starts empty instead of holding what was in it before.
static void clearAccumulationBuffer() { glClear(GL_ACCUM_BUFFER_BIT); }
// The temporary directory belongs to the start-up, which puts its own clearing here.
static void keepTempDirectory() {}

// The export of the current pattern as the camera shows it.
static void exportPovScene() {
  PovView view;
  view.patternFile = currentPatternFile;
  // All three components of the look-at point and of the view direction are copied, so the
  // exported scene keeps the camera as it is at this moment.
  for (int i = 0; i < 3; i++) {
    view.lookAt[i] = cameraState.lookAt[i];
    view.viewDir[i] = cameraState.viewDir[i];
  }
  view.distance = cameraState.distance;
  view.zoom = cameraState.zoom;
  view.lightDistance = lightState.distance;
  view.lightAngle = lightState.angle;
  view.time = simTime;
  qPovExport(view);
}

// The entries are matched to the ModeCalls members by position, so their order must follow the
// struct: the third entry, qGlutqrcsubDisplay, becomes redrawPanel, and Flugbahnen_anpassen
// becomes adjustFlights.
ModeCalls modeCalls = {
    qGlutRemakeMenu,      qGlutShowWindows,   qGlutqrcsubDisplay,        qGlutSetTitle,
    toggleFlightPathDisplay, toggleHandPathDisplay, placeRandomObject, leaveObjectChooser,
    restoreObjectShapes,  keepTempDirectory,  Flugbahnen_anpassen,       StartEditor,
    EndEditor,            SelectNextEditorObject, qGlutSaveImageAfterFrame, exportPovScene,
    saveSiteswap,         writeStartNotation, rewritePatternFile,         qStatusText,
    clearAccumulationBuffer, setStatusLineTitle,
};

// Example: low 0x1000 and high 0 give 0x1000, while low 0 and high 1 give 0x100000000.
static int64_t joinHalves(uint32_t low, uint32_t high) { return int64_t((uint64_t(high) << 32) | low); }

// The debug line shows all 64 bits in hex, but the error text gets only the value converted to
// int, which keeps the low 32 bits.
static void unknownValue(int64_t value, const char *function) {
  qMsg(QMSG_DEBUG, "%s: value 0x%llx\n", function, (unsigned long long)value);
  qMsg(QMSG_ERROR, localText(45), int(value), function);
}

// This always returns 0, so every animationRecording call stops at the status-line notice and
// never changes qPrefs.animationFlags.
int gifRecordingAvailable(int) { return 0; }

// Sets or clears all of the given bits at once. Unlike toggleFlag, it does not touch the meters,
// the status line or the accumulation buffer.
static void setFlagBits(int64_t bits, bool on) {
  if (on) qMode.flags |= bits;
  else qMode.flags &= ~bits;
}

// A mode change that is refused now says why on the message line.
static void refuseModeChange(int text) { modeCalls.statusText(localTextLine(text).c_str(), 3, 0x202); }

// Display mode 2 draws in its own colours, which the mirror floor's pass sets back: it is refused
// while the mirror is on.
static void SetDisplayMode(int64_t mode) {
  // With VRML on, display mode 6 is ignored entirely.
  if (qPrefs.vrml && mode == 6) return;
  if (mode == 2 && mode != qMode.display && (qMode.flags & FLAG_MIRROR)) {
    refuseModeChange(2964);
    return;
  }
  // Asking for the display that is already shown goes back to display 1. For example, a second
  // qSetMode(3) while display 3 is shown gives display 1.
  if (mode == qMode.display) {
    qMode.display = 1;
  } else {
    qMode.display = mode;
    // Display 6 turns the mirror off, and toggleFlag refuses the mirror and the shadows while
    // display 6 is shown.
    if (mode == 6) setFlagBits(FLAG_MIRROR, false);
  }
  // Any display whose class is not 0 drops the shadow kind and the shadow flag, just as
  // schatten_auswerten leaves those classes without shadows.
  if (displayModeClass(qMode.display)) {
    qPrefs.sh_kind = 0;
    setFlagBits(FLAG_SHADOWS, false);
  }
}

static void chooserOn() {
  std::string message = std::string(localText(218)) + localText(219);
  qMsg(QMSG_INFO, "%s", message.c_str());
  chooserState = 1;
  // The display and flags are kept in savedChooserDisplay before the steps below change them.
  savedChooserDisplay[0] = qMode.display;
  savedChooserDisplay[1] = qMode.flags;
  qSetModeValue(MOVE_WALK, 0, 0, 0);
  setFlagBits(FLAG_SHADOWS, false);
  // Displays 7 and 2 are not kept while choosing: the chooser shows display 1 without shadows.
  if (qMode.display == 7 || qMode.display == 2) {
    qMode.display = 1;
    qPrefs.sh_kind = 0;
  }
  modeCalls.flightPaths(2);
  modeCalls.clearTemp();
  modeCalls.restoreShapes();
  sceneObjectList(nullptr, 6);
  qDisplay.help = 0;
  setFlagBits(FLAG_FULL_STATUS | FLAG_LETTERS, false);
  // The main mode is set last, after the scene has been prepared for choosing.
  qMode.main = MAIN_CHOOSER;
}

static void chooserOff() {
  modeCalls.leaveChooser();
  sceneObjectList(nullptr, 5);
  qMode.main = 0;
  modeCalls.redrawPanel();
}

// Unlike chooserOff, this also refits the flight paths and rebuilds the menu instead of redrawing
// the panel.
static void leavePick() {
  modeCalls.leaveChooser();
  sceneObjectList(nullptr, 5);
  modeCalls.adjustFlights();
  qMode.main = 0;
  modeCalls.remakeMenu();
}

static bool inEditor() { return qMode.main == MAIN_SCENE_EDITOR || qMode.main == MAIN_WALKING_EDITOR; }

// An editor is left through its own ending, which may ask the user and keep it running.
int leaveMainMode() {
  if (qMode.main == MAIN_CHOOSER || chooserState == 1) {
    chooserOff();
    modeCalls.remakeMenu();
  } else if (qMode.main == MAIN_CHOOSER_PICK) {
    leavePick();
  } else if (inEditor()) {
    modeCalls.endEditor();
    // The return value of endEditor does not show whether the editor ended; qMode.main does.
    // EndEditor returns 0 but leaves qMode.main unchanged when the user cancels the save question.
    // The 1 returned here then stops callers such as the pattern-dialog case.
    if (inEditor()) {
      qMsg(QMSG_DEBUG, "the editor stays: the command waits until it is left\n");
      return 1;
    }
  }
  return 0;
}

static void startEditor(int64_t value) {
  // The main mode is set before the call because StartEditor reads qMode.main to decide between
  // the walking and the scene editor. Any nonzero result clears it again.
  qMode.main = value;
  if (int result = modeCalls.startEditor()) {
    qMsg(QMSG_DEBUG, "StartEditor()=%d: the editor is not started\n", result);
    qMode.main = 0;
  }
}

static void SetMainMode(int64_t value) {
  switch (value) {
    case MAIN_PATTERN_DIALOG:
      // The pattern dialog is refused while the chooser is the main mode, and also while an editor
      // refuses to end.
      if (qMode.main == MAIN_CHOOSER || leaveMainMode()) return;
      nextPatternAction = ACTION_DIALOG;
      restartRequest = 2;
      patternStepped = 0;
      modeCalls.showWindows(0);
      return;
    case MAIN_CHOOSER:
      // The chooser command given inside an editor only leaves the editor; it does not open the
      // chooser.
      if (inEditor()) {
        leaveMainMode();
      } else if (chooserState == 0) {
        chooserOn();
      } else {
        chooserOff();
      }
      modeCalls.remakeMenu();
      return;
    case MAIN_QUIT:
      nextPatternAction = ACTION_QUIT;
      restartRequest = 1;
      return;
    case MAIN_SCENE_EDITOR:
    case MAIN_WALKING_EDITOR:
      // EndEditor leaves through qSetMode with its own mode, which lands here with qMode.main
      // equal to value and only clears it. From another main mode, the first command only leaves
      // that mode, so the editor starts on the next command.
      if (qMode.main == value) qMode.main = 0;
      else if (qMode.main == 0) startEditor(value);
      else leaveMainMode();
      modeCalls.remakeMenu();
      return;
    case MAIN_CHOOSER_PICK:
      if (qMode.main == MAIN_CHOOSER_PICK) {
        leavePick();
        return;
      }
      // Coming from the chooser, the display kept on entering the chooser is put back before
      // picking starts.
      if (qMode.main == MAIN_CHOOSER) restoreChooserDisplay();
      qMode.main = MAIN_CHOOSER_PICK;
      return;
    default:
      unknownValue(value, "SetMainMode()");
  }
}

static void SetMoveMode(int64_t value) {
  if (value == MOVE_WALK) {
    // Walk toggles between walk and rotate. Pan below also falls back to rotate when asked for a
    // second time.
    qMode.move = qMode.move == MOVE_WALK ? MOVE_ROTATE : MOVE_WALK;
    modeCalls.redrawPanel();
  } else if (value == MOVE_PAN) {
    if (qMode.move == MOVE_PAN) {
      qMode.move = MOVE_ROTATE;
      return;
    }
    qMode.move = MOVE_PAN;
    // On entering pan mode the camera rotation is stopped and the pan instructions are shown.
    stopCameraRotation();
    std::string message = localTextLine(206) + " :\n" + localText(220) + localText(221);
    qMsg(QMSG_INFO, "%s", message.c_str());
  } else {
    qMode.move = value;
  }
}

static void SetViewMode(int64_t value) {
  // View changes are ignored while the chooser is active.
  if (chooserState == 1) return;
  if (value == VIEW_CLOSE) {
    if (qMode.view != VIEW_CLOSE) {
      // Example: at distance 3.34, entering the close view keeps 3.34 and moves to 0.5. Asking for
      // the close view again restores 3.34 and goes back to VIEW_FREE.
      closeViewDistance = cameraState.distance;
      cameraState.distance = 0.5;
    } else {
      cameraState.distance = closeViewDistance;
    }
  }
  qMode.view = qMode.view == value ? VIEW_FREE : value;
}

static void cycleStatusLine() {
  // The status line cycles 0, 1, 2, 0. The title is set only in states 1 and 2.
  qDisplay.statusline = (qDisplay.statusline + 1) % 3;
  if (qDisplay.statusline) modeCalls.statusLineTitle();
}

// Toggles one flag bit with what goes with it; false when the bit is refused now.
static bool toggleFlag(int64_t bit) {
  // Shadows and mirror are refused in display 6, which drops the mirror itself in SetDisplayMode.
  if ((bit == FLAG_SHADOWS || bit == FLAG_MIRROR) && qMode.display == 6) {
    refuseModeChange(2963);
    return false;
  }
  if (bit == FLAG_HEIGHT_SCALE && chooserState == 1) return false;
  qMode.flags ^= bit;
  bool on = (qMode.flags & bit) != 0;
  if (bit == FLAG_METERS) {
    // Each meter flips on its own instead of being set from the flag's new state.
    qDisplay.timeMeter = !qDisplay.timeMeter;
    qDisplay.speedMeter = !qDisplay.speedMeter;
  } else if (bit == FLAG_STATUSLINE) {
    cycleStatusLine();
  } else if (bit == FLAG_MOTION_BLUR && on) {
    // The buffer is cleared only when motion blur is turned on, not when it is turned off.
    modeCalls.clearAccumulation();
  }
  return true;
}

static void SetModeFlags(int64_t bits) {
  // The loop starts at FLAG_STATUS2 and stops at the first higher bit outside FLAG_BITS, toggling
  // each set bit with its side effects.
  for (int64_t bit = FLAG_STATUS2; bit & FLAG_BITS; bit <<= 1)
    if (bits & bit) toggleFlag(bit);
}

void patternLookAt(double out[3]) {
  out[0] = 0;
  out[1] = 0;
  out[2] = maxheight / 2;
}

// The camera's distance, angles and zoom kept as the one a restore returns to.
static void keepCameraView(const CameraState &c) {
  // The look-at point is not kept here; cameraIntoPatternFile copies it itself.
  savedCamera.distance = c.distance;
  savedCamera.elevation = c.elevation;
  savedCamera.azimuth = c.azimuth;
  savedCamera.zoom = c.zoom;
}

// The camera becomes the one a restore returns to, and the success is said, only when the pattern
// file took it.
static void cameraIntoPatternFile() {
  const CameraState &c = cameraState;
  char line[200];
  std::vector<HeaderChange> changes;
  // "B=" holds azimuth, elevation, distance and zoom in that order, "G=" holds the look-at point,
  // and any "Z=" entry is removed.
  snprintf(line, sizeof line, "B=%f,%f,%f,%f", c.azimuth, c.elevation, c.distance, c.zoom);
  changes.push_back({line, MODIF_REPLACE});
  snprintf(line, sizeof line, "G=%f,%f,%f", c.lookAt[0], c.lookAt[1], c.lookAt[2]);
  changes.push_back({line, MODIF_REPLACE});
  changes.push_back({"Z=", MODIF_REMOVE});
  // With chosenModel at -1, no "a=" line is written.
  if (chosenModel != -1) {
    snprintf(line, sizeof line, "a=%d", loadedObjectNumber(chosenModel));
    changes.push_back({line, MODIF_REPLACE});
  }
  if (!modeCalls.rewrite(currentPatternFile.c_str(), changes)) return;
  modeCalls.statusText(localTextLine(501).c_str(), 3, 0x202);
  for (int i = 0; i < 3; i++) savedCamera.lookAt[i] = c.lookAt[i];
  keepCameraView(c);
}

static void cameraReset() {
  patternLookAt(cameraState.lookAt);
  stopCameraRotation();
  CameraState &c = cameraState;
  // Patterns with more than one juggler get a wider, more zoomed view.
  if (jugglers > 1) {
    c.azimuth = 1.5;
    c.distance = 4.12;
    c.elevation = 1.76;
    c.zoom = 238;
  } else {
    c.azimuth = 0.085;
    c.distance = 3.34;
    c.elevation = 1.65;
    c.zoom = 185;
  }
  // A saved distance of 0 is taken to mean that no view is kept yet. The first reset then becomes
  // the view a restore returns to, and later resets leave an earlier kept view in place.
  if (savedCamera.distance == 0) keepCameraView(c);
  modeCalls.redrawPanel();
}

static void fullReset() {
  // Value 1 reaches SetDisplayMode(1). Display 1 results in both branches: as a repeat it goes
  // back to 1, otherwise it is set to 1.
  qSetMode(1, 0);
  setFlagBits(FLAG_SHADOWS | FLAG_MIRROR | FLAG_ARROW, false);
  qSetMode(MOVE_ROTATE, 0);
  qSetMode(VIEW_FREE, 0);
  simTime = 0;
  clockBeatValue = -12345;
  modeCalls.flightPaths(2);
  // Sets the speed to 100 and refreshes the title.
  qSetModeValue(8, 0, 100, 0);
  setFlagBits(FLAG_MOTION_BLUR | FLAG_STATUS2 | FLAG_HEIGHT_SCALE | FLAG_STATUS80 | FLAG_LETTERS, false);
}

static void restoreCamera() {
  for (int i = 0; i < 3; i++) cameraState.lookAt[i] = savedCamera.lookAt[i];
  cameraState.distance = savedCamera.distance;
  cameraState.elevation = savedCamera.elevation;
  cameraState.azimuth = savedCamera.azimuth;
  cameraState.zoom = savedCamera.zoom;
}

// The next language that has a table; the language stays when none has one.
static void nextLanguage() {
  int language = qPrefs.language;
  for (int step = 0; step < LANGUAGE_COUNT; step++) {
    // The step count allows at most LANGUAGE_COUNT moves, so the last one lands back on the
    // current language. For example, with 3 languages, language 2 moves to 0.
    language = (language + 1 + LANGUAGE_COUNT) % LANGUAGE_COUNT;
    if (localTextTables[language]) {
      qPrefs.language = language;
      break;
    }
  }
  modeCalls.remakeMenu();
  // The help toggle in SetTriggerMode sets this same refresh value.
  textRefresh = 2;
}

// The beat duration as the file gives it: the reader multiplies it by the preference time
// factor (only when the file has a "dt=" entry) and by the panorama's time scale. False, said,
// when the file cannot be read.
static bool fileBeatDuration(const char *file, double *value) {
  *value = dt / (gravityTimeScale != 0 ? gravityTimeScale : 1.0);
  long size, lost;
  char *buffer = readWholeFile(file, &size, &lost, "SetTriggerMode()");
  if (!buffer) return false;
  HeaderScan scan = scanPatternHeader(std::string(buffer, size_t(size - 1 - lost)), 'd');
  // The buffer is freed only after scanPatternHeader has worked on its string copy.
  qFree(buffer, size_t(size));
  // The preference time factor is divided out only when the header has a 'd' entry and the factor
  // is not zero.
  if (scan.found && qPrefs.timefactor != 0) *value /= qPrefs.timefactor;
  return true;
}

static void beatDurationIntoPatternFile() {
  const char *file = currentPatternFile.c_str();
  double value;
  if (!fileBeatDuration(file, &value)) return;
  char line[80];
  snprintf(line, sizeof line, "dt=%f", value);
  // The two notices are printed only after the rewrite succeeded.
  if (!modeCalls.rewrite(file, {{line, MODIF_REPLACE}})) return;
  qMsg(QMSG_INFO, "%s", localText(403));
  qMsg(QMSG_INFO, "%s", localText(404));
}

// A pattern without a siteswap behind it (or one the converter's option files changed) has no
// start notation: the refusal is said.
static void startNotation() {
  bool refused = false;
  if (qPrefs.multihand <= 2) {
    if (qPrefs.ss_opt) refused = true;
    // Patterns from other current sources, or with several jugglers, need the siteswap text that
    // is kept.
    if ((qPrefs.current != 1 && qPrefs.current != 2) || jugglers > 1)
      if (!Siteswap_Text[0]) refused = true;
  }
  if (refused) {
    qMsg(QMSG_ERROR, "%s", localText(2677));
    return;
  }
  // The shown siteswap wins over the kept text. The converter is given two hands per juggler.
  const char *siteswap = shownSiteswap[0] ? shownSiteswap : Siteswap_Text;
  modeCalls.startNotation(siteswap, 2 * jugglers, objekte);
}

// The saved copy of a converted siteswap becomes the current pattern and keeps the camera.
static void saveConvertedSiteswap() {
  std::string saved;
  // A nonzero result or an empty file name leaves the current pattern unchanged.
  if (modeCalls.saveSiteswap(1, saved) != 0 || saved.empty()) return;
  currentPatternFile = saved;
  cameraIntoPatternFile();
}

// Without animated-image recording the command only tells the user so in the status line.
static void animationRecording(int set, int clear) {
  if (!gifRecordingAvailable(8)) {
    modeCalls.statusText(localTextLine(504).c_str(), 3, 0x202);
    return;
  }
  // The clear mask is applied after the set mask. For example, trigger 0xF000 turns on 4 and turns
  // off 8.
  qPrefs.animationFlags = (qPrefs.animationFlags | set) & ~clear;
}

static void SetTriggerMode(int64_t value) {
  bool choosing = chooserState != 0;
  switch (value) {
    // Path and random-object triggers do nothing while the chooser state is nonzero.
    case 0x1000: if (!choosing) modeCalls.flightPaths(0); break;
    case 0x2000: if (!choosing) modeCalls.randomObject(); break;
    case 0x3000: cameraIntoPatternFile(); break;
    // The full reset runs first, so cameraReset then sees the reset simulation.
    case 0x5000: fullReset(); cameraReset(); break;
    case 0x4000: cameraReset(); break;
    case 0x6000: modeCalls.saveImage(NUMBERED_HARDCOPY, 0); break;
    case 0x7000: animationRecording(0, 4 | 8); break;
    case 0x8000: modeCalls.povExport(); break;
    case 0x9000: stopCameraRotation(); break;
    case 0xA000: nextLanguage(); break;
    case 0xB000: qDisplay.help = !qDisplay.help; textRefresh = 2; break;
    case 0xC000:
      // Outside the scene editor, the next object is only requested through nextObjectRequest.
      if (qMode.main == MAIN_SCENE_EDITOR) modeCalls.nextEditorObject();
      else nextObjectRequest = 1;
      break;
    case 0xD000: saveConvertedSiteswap(); break;
    case 0xE000: if (!choosing) modeCalls.flightPaths(1); break;
    case 0xF000: animationRecording(4, 8); break;
    case 0x10000: animationRecording(8, 4); break;
    case 0x20000: if (!choosing) modeCalls.handPaths(0); break;
    case 0x30000: if (!choosing) modeCalls.handPaths(1); break;
    case 0x40000: restoreCamera(); break;
    case 0x50000: beatDurationIntoPatternFile(); break;
    case 0x60000: startNotation(); break;
    default: unknownValue(value, "SetTriggerMode()");
  }
}

int qSetMode(uint32_t low, uint32_t high) {
  int64_t value = joinHalves(low, high);
  // Only the first group found is handled, starting with the low nibble. For example, 0x1003 sets
  // display 3 and the trigger 0x1000 is not run. The main-mode and trigger handlers get the whole
  // value; the other handlers get only their masked bits.
  if (value & 0xF) SetDisplayMode(value & 0xF);
  else if (value & 0xF0) SetMainMode(value);
  else if (value & 0x300) SetMoveMode(value & 0x300);
  else if (value & 0xC00) SetViewMode(value & 0xC00);
  else if (value & 0xFF000) SetTriggerMode(value);
  else if (value & FLAG_BITS) SetModeFlags(value & FLAG_BITS);
  return 0;
}

int qSetModeValue(uint32_t modeLow, uint32_t modeHigh, int32_t valueLow, int32_t valueHigh) {
  int64_t mode = joinHalves(modeLow, modeHigh);
  // Both halves are needed for a negative value. A speed of -50 needs valueHigh -1, because
  // valueLow -50 with valueHigh 0 gives 4294967246, which fails the range check.
  int64_t value = joinHalves(uint32_t(valueLow), uint32_t(valueHigh));
  if (mode == 8) {
    // Speeds outside -200 to 200 are ignored, but the call still returns 0.
    if (value >= -200 && value <= 200) {
      qMode.speed = int(value);
      modeCalls.setTitle();
    }
    return 0;
  }
  if (mode & FLAG_BITS) {
    // Flags are set here from the value with no side effects, unlike toggleFlag.
    setFlagBits(mode & FLAG_BITS, value != 0);
    return 0;
  }
  // The display is changed only when it differs, so a repeat cannot toggle it back to 1.
  if ((mode & 0xF) && (mode & 0xF) != qMode.display) SetDisplayMode(mode & 0xF);
  // Returns 1 when no move bits are given, even after the display has been changed. A zero value
  // sets MOVE_ROTATE.
  if (!(mode & 0x300)) return 1;
  SetMoveMode(value ? mode & 0x300 : MOVE_ROTATE);
  return 0;
}

int qGetMode(int type) {
  switch (type) {
    case 1: return int(qMode.display);
    case 2: return qMode.reserved;
    case 3: return int(qMode.main);
    case 4: return int(qMode.move);
    case 5: return int(qMode.view);
    // Only the low 32 bits of the flags are returned. Any type not listed, such as 6, gives the
    // error and 0.
    case 7: return int(uint32_t(qMode.flags));
    case 8: return qMode.speed;
    default:
      qMsg(QMSG_ERROR, localText(45), type, "qGetMode()");
      return 0;
  }
}

void schatten_auswerten() {
  static const int displays[6] = {1, 3, 1, 9, 7, 9};
  static const int shadows[6] = {0, 0, 1, 1, 1, 0};
  int cls = displayModeClass(qMode.display);
  // Class 1 leaves everything alone, and class 2 only records shadow kind 1.
  if (cls == 1) return;
  if (cls == 2) {
    qPrefs.sh_kind = 1;
    return;
  }
  int kind = qPrefs.sh_kind;
  if (kind < 0 || kind > 5) {
    qMsg(QMSG_ERROR, localText(45), kind, "schatten_auswerten(2)");
    return;
  }
  // Each shadow kind chooses a display and a shadow flag. For example, kind 3 gives display 9 with
  // shadows on, and kind 5 gives display 9 with shadows off.
  qSetModeValue(uint32_t(displays[kind]), 0, 1, 0);
  qSetModeValue(uint32_t(FLAG_SHADOWS), 0, shadows[kind], 0);
}
