#ifndef NXMSGCHECK_H
#define NXMSGCHECK_H

#include <string>

// Classifies an XML body by the name of its root element in a fixed table.
class NxMsgCheck
{
public:
    enum { ElementCount = 52 };

    // The name after the second "<" of the body (the first is taken to open the XML declaration).
    static std::string tagName(const std::string &body);
    // Index 0..51 of tagName(body) in the table; 52 for an empty body or a name not in it.
    static int elementIndex(const std::string &body);
    // Name at a table index; empty outside 0..51.
    static std::string elementName(int index);
};

#endif // NXMSGCHECK_H
