// Hook through which the kovex tests load a converted file with quoit's own pattern reader.
#pragma once

#include <string>
#include <vector>

// Loads the pattern file with the program's pattern reader and reports the objects and jugglers
// it found. Returns false with the reason in `why` when the reader is not available here.
bool loadWithQuoitPatternReader(const std::string &path, int *objects, int *jugglers, std::string *why);

// Where the camera the file sets shows each juggler in the window of the shipped preferences, x
// and y from -1 to 1 across the window's width and height (outside that range off the window): its
// figure, whose body stands behind its position, feet (at the middle and at both sides) and head; its hands at its position, 0.35 m to each side and 1 m up; the pattern's highest point
// above its position.
struct JugglerInView {
  double feet[2], head[2], top[2];
  double figure[5][2];  // both sides of the feet, the head, both hands
};
bool jugglersInView(const std::string &path, std::vector<JugglerInView> *view, std::string *why);

// How the hands of the loaded file hold their objects: per hand that holds any, the share of the
// cycle in which it holds none, and the longest time (seconds) in which two of its holds overlap.
struct HandHolds {
  std::vector<double> emptyShare;
  double overlap = 0;
};
bool handHoldsOf(const std::string &path, HandHolds *holds, std::string *why);

// The flights of the loaded file, one cycle: the throw's value in takts, the flight's time
// (seconds) and how far the object turns in it (radians, without sign).
struct FlightTurn {
  int value;
  double time, turn;
};
bool flightTurnsOf(const std::string &path, std::vector<FlightTurn> *flights, std::string *why);
