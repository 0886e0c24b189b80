#ifndef NXJSONTEXT_H
#define NXJSONTEXT_H

#include <string>

// Text-level repair of the peer's JSON before it is parsed. The JSON reader refuses a whole body
// for one bad escape in one string (a lone UTF-16 surrogate such as "\ud800x", a "\u" without
// four hexadecimal digits, an unknown escape such as "\x"), which would lose every row around it.

// When text holds such escapes, out receives the text with each of them written as "\ufffd"
// (U+FFFD, the replacement character) and the result is true; otherwise out is left alone and the
// result is false, so a body without bad escapes is never copied. Valid escapes, surrogate pairs
// included, are kept as they are. Strings are not tracked: outside a string a backslash is refused
// by the reader whatever follows it, so the repair never makes a bad document readable.
bool repairJsonEscapes(const std::string &text, std::string &out);

// The header of the message the receive thread is dispatching (empty outside a dispatch), so that
// a reader that cannot read a body names the message in its log line.
void setDispatchedHeader(const std::string *header);
std::string dispatchedHeader();

// One log line for a body a reader refused: the message's header, the body's length and the
// reader's message (which names positions, never the body's text), cut to a bound.
void logUnreadableBody(const char *what, std::size_t length, const std::string &readerMessage);

#endif
