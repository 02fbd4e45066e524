// File, text and path utilities shared by every subsystem.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>

// The unset value of a double read from a file or kept for later.
const double UNSET_DOUBLE = 1717.1717;

// Results of copyFile.
enum {
  COPY_OK = 0,
  COPY_NO_SOURCE = 1,
  COPY_SHORT_READ = 2,
  COPY_NO_TARGET = 3,
};

// Kinds of numbered output files.
enum {
  NUMBERED_IMAGE_SEQUENCE = 161,
  NUMBERED_HARDCOPY = 552,
  NUMBERED_POVRAY = 890,
};

bool fileExists(const char *path);
// Opens an outside text file as openBoundedFile does, within the bound of a text file; a larger
// one is said with its name and the bound and gives nullptr with errno EFBIG.
FILE *openTextFile(const char *path);
const char *qGetFileNode(const char *path, int stripExtension);
std::string patternFileArgument(const char *name);
void backslashToSlash(const char *source, char *target);
std::string backslashToSlash(const std::string &source);
// A file name a user typed: kept as it is when it names a file ('\' is a plain character here),
// else with every '\' turned into '/'.
std::string typedFileName(const std::string &name);
void stripTrailingSpace(char *text);
const char *skipSpace(const char *text);
// Results of readWholeNumber.
enum { NUMBER_NONE = 0, NUMBER_READ = 1, NUMBER_OUT_OF_RANGE = 2 };
// The whole number at the start of the text (blanks before it skipped): NUMBER_READ with the
// value, NUMBER_NONE when no digits stand there, NUMBER_OUT_OF_RANGE when it does not fit an int
// (the value is then left as it was). end, when given, points past the digits read.
int readWholeNumber(const char *text, int &value, const char **end = nullptr);
const char *skipWords(const char *text, int n);
int copyFile(const char *target, const char *source);
int numberedFileName(std::string &out, int counter, int kind, const char *extension);
// The value of a siteswap digit: 0-9, then a/A = 10 up to z/Z = 35; 0 for anything else.
int siteswapDigitValue(int character);
const char *throwCharacter(char character, int side);
// The text with &, <, > and " written as HTML entities.
std::string htmlEscaped(const std::string &text);


// A printf format filled into a string of whatever length it needs.
std::string formatText(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string formatTextV(const char *format, va_list ap);
