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

// A number the peer writes in decimal, read as the C library's decimal conversion reads it:
// leading white space, an optional "+" or "-", then the decimal digits up to the first other
// character; a text without such digits reads as 0. A value beyond lo..hi (the range of the
// field's type) is the nearer end of it, never a wrapped value, however long its digits.
struct NxNumberText
{
    long long value = 0;
    bool digits = false; // the text holds at least one digit after its blanks and sign
    bool beyond = false; // the digits named a value beyond lo..hi
    std::size_t end = 0; // index after the last digit read (0 without digits)
};
NxNumberText readNumberText(const std::string &text, long long lo, long long hi);

// readNumberText over the int range: a value beyond it is INT_MIN or INT_MAX.
int readInt(const std::string &text);

// readInt kept inside lo..hi, for a value the screens show within a range of their own (a
// volume, an LED value, a time of day).
int readBounded(const std::string &text, int lo, int hi);

// A record id as the server writes it: the number readInt reads, taken only when it is all of
// the text (after it, at most a "." and zeros, as a JSON real spells a whole number: "50.0")
// and within the int range of the records' ids. False (out unchanged) for a text without digits,
// one with any other character after them ("12x", "1.5", "1e3"), or a value beyond that range:
// such an id would name some other record.
bool readId(const std::string &text, int &out);

// readId for one piece of a list of ids; a piece that is no id gets a log line.
bool readListedId(const std::string &piece, int &out);

// Append the pieces of text cut at every separator: every piece that ends at a
// separator (empty ones included), then the rest when it is not empty. splitInts reads an empty
// piece as 0 and leaves out (with a log line) a piece that is no id (readId), so a list of ids
// never holds a wrapped or cut one.
void splitInts(const std::string &text, std::vector<int> &out, const std::string &separator);
void splitString(const std::string &text, std::vector<std::string> &out, const std::string &separator);

#endif
