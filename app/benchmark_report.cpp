// Benchmark report: counts the triangles and fragments of a frame (the reference program of bench/
// draws as many), and logs them with the time of the first frame and the peak memory.
#include "app/benchmark_report.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/Tcl.h"
#include "core/prefs.h"
#include "core/uistate.h"
#include "scene/classic_renderer.h"
#include "ui/glut_windows.h"

// The peak resident size of the process in kB, -1 when /proc does not tell it.
static long peakMemoryKb() {
  FILE *status = fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kb = -1;
  while (fgets(line, sizeof line, status))
    if (strncmp(line, "VmHWM:", 6) == 0 && sscanf(line + 6, "%ld", &kb) != 1) kb = -1;
  fclose(status);
  return kb;
}

// The counted frame is drawn once the rate is taken, into the back buffer and never shown: counting
// draws every model again in GL's feedback mode, as long as some hundred frames, and within the
// benchmark that would lower its rate.
static void countOneFrame() {
  if (!qWindowIds[WIN_3D] || !qGlutSetWindow(qWindowIds[WIN_3D])) return;
  countNextFrameTriangles();
  qGlClearScreen();
  qGlUpdateDisplay();
}

void logBenchmarkReport(int benchmark) {
  countOneFrame();
  qMsg(QMSG_DEBUG,
       "benchmark %d: window %dx%d, %ld triangles and %ld fragments a frame, first frame after %lld ms, peak memory "
       "%ld kB\n",
       benchmark, qPrefs.width, qPrefs.height, lastCountedTriangles(), lastCountedFragments(), (long long)firstFrameMs(),
       peakMemoryKb());
}
