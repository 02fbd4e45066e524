// Benchmark report: start-up to the first frame, the triangles and fragments of one frame and the peak memory,
// logged to the trace file after the frame rate.
#pragma once

void logBenchmarkReport(int benchmark);
