#pragma once

#include <cstdint>
#include <string>

#include <tinyxml.h>

class NxLeftOutRows;

// Guarded readers of the server's XML bodies: a missing document, element or attribute is an
// answer, never a null dereference.

// True, with one log line naming the message and the body's length, when TinyXML, given body as
// nxXmlParse gives it with this encoding, would build an element more than 256 elements deep
// (the root is 1 deep; an empty element is a level; comments, CDATA sections, declarations and
// DOCTYPEs are none, and nothing inside them is). TinyXML parses nested elements recursively, so
// such a body is read as nothing: a hostile document cannot exhaust the receive thread's stack.
bool nxXmlNestedTooDeep(const std::string& body, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
// Parses body into doc; false, doc empty, for a body nested too deep (doc.Error() tells a body
// that is no well-formed XML).
// A character reference in text or an attribute value reads as the character it names, in
// UTF-8, whatever the encoding; one to NUL, a surrogate or beyond U+10FFFF reads as U+FFFD.
// TinyXML can step past the terminating zero after a UTF-8 lead byte at the end of the text and
// read beyond the buffer; it parses a copy followed by four more zeros, so any such step ends on
// a zero inside the copy.
bool nxXmlParse(TiXmlDocument& doc, const std::string& body, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
// Parses body into doc and answers its top-level element named rootName, or null (also for a
// body nested more than 256 elements deep).
const TiXmlElement* nxXmlRoot(TiXmlDocument& doc, const std::string& body, const char* rootName);
// The '>' that ends the tag opened before `from`, or npos; one inside a quoted attribute value
// does not (so `<a x="/>">` still opens an element).
size_t nxXmlTagEnd(const std::string& body, size_t from);

// First child element (any name) of parent, or null; the next sibling element, or null.
const TiXmlElement* nxXmlFirstChild(const TiXmlElement* parent);
const TiXmlElement* nxXmlNextSibling(const TiXmlElement* element);
// Child element named name, or null.
const TiXmlElement* nxXmlChild(const TiXmlElement* parent, const char* name);
// True and the attribute's text in out when the element has it.
bool nxXmlText(const TiXmlElement* element, const char* name, std::string& out);
// The attribute read as readInt of core/NxStringUtil.h reads it (blanks, a sign, the leading
// digits; 0 without any; the nearer end of the int range beyond it); def when it is absent.
int32_t nxXmlInt(const TiXmlElement* element, const char* name, int32_t def);

// The attribute read as a record id (readId of core/NxStringUtil.h). False for a missing
// attribute, a text that is not a whole decimal number, or one beyond the int range; the caller
// then leaves the element out, and it is counted in leftOut (one line for the whole body) or,
// without one, logged in one line naming the element and (the start of) the text.
bool nxXmlId(const TiXmlElement* element, const char* name, int& out, NxLeftOutRows* leftOut = nullptr);

// The longest prefix of text of at most maxBytes bytes that does not split a UTF-8 character.
std::string nxUtf8Prefix(const std::string& text, size_t maxBytes);
