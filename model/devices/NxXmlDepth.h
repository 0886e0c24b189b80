#pragma once

#include <tinyxml.h>

// The depth of the deepest element TinyXML 2.6 builds from text, read the way its parser reads
// it but without recursion and without building anything: comments, CDATA sections, declarations
// and the other `<!`/`<?` nodes open nothing (such a node ends where TinyXML ends it, so a DOCTYPE
// ends at its first '>'), a character or entity reference in text and attribute values is stepped
// over as TinyXML steps over it, a UTF-8 lead byte takes its continuation bytes with it when the
// text is read as UTF-8, an empty element is a level, and the reading stops where TinyXML's
// stops (an error, the end of the text). The root element is depth 1.
// text must be followed by the zero bytes TinyXML may step onto (see nxXmlParse); the count goes
// no further than limit + 1, so a caller learns "deeper than limit" without reading further.
// encoding is the one given to TiXmlDocument::Parse; TIXML_ENCODING_UNKNOWN is decided as
// TinyXML decides it (a byte-order mark, then the first declaration).
int nxXmlDepth(const char *text, TiXmlEncoding encoding, int limit);
