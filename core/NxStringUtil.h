#ifndef NXSTRINGUTIL_H
#define NXSTRINGUTIL_H

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// Small text helpers shared by the model and the screens.

// False for names the file service cannot take as a file or folder name:
// empty, "." or "..", a control character, or one of / \ : * ? " < > | ' &.
bool isValidFileName(const std::string &name);

// The text after the last "/" of a path; the whole text when it has none.
std::string fileNameOf(const std::string &path);

// Local time as "Y/M/D h:mm:ss"; "1900-01-01 00:00:00" when it cannot be converted.
std::string formatTime(int seconds);

// The byte count in megabytes with two decimals, e.g. "1.00MB".
std::string formatMegabytes(uint64_t bytes);

// "hh:mm:ss"; the hours are not wrapped (300 h give "300").
std::string formatHms(unsigned int seconds);

// A pseudo-random number from 0 to 10, seeded with the current second.
int randomStep();

// Decodes an 8-bit text with the locale codec (UTF-8 after start-up).
QString localToQString(const char *text);

// A record id as the server writes it: decimal digits with an optional leading "-", nothing
// else, within the int range of the records' ids. False (out unchanged) for an empty text, any
// other character, or a value that would not fit: such an id would name some other record.
bool readId(const std::string &text, int &out);

// A number the server writes for a value with a range (a volume, a level, a time, a count):
// decimal digits with an optional leading "-" and nothing else. A value outside lo..hi, however
// long its text, gives the nearer end of the range, so it never wraps; any other text (empty,
// "1e3", " 7", "12x", "+7") gives fallback.
int readBounded(const std::string &text, int lo, int hi, int fallback);

// readId for one piece of a list of ids; a piece that is no id gets a log line.
bool readListedId(const std::string &piece, int &out);

// Append the pieces of text cut at every separator: every piece that ends at a
// separator (empty ones included), then the rest when it is not empty. splitInts reads an empty
// piece as 0 and leaves out (with a log line) a piece that is no id (readId), so a list of ids
// never holds a wrapped or cut one.
void splitInts(const std::string &text, std::vector<int> &out, const std::string &separator);
void splitString(const std::string &text, std::vector<std::string> &out, const std::string &separator);

#endif
