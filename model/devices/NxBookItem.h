#pragma once

// One row of a microphone's or mobile terminal's book lists (call book,
// transfer, monitor, sound sources, regions), kept in reply order.
struct NxBookItem
{
    int terminalId = 0;  // owner of the row
    int itemId = 0;      // listed terminal, task or region id
    int orderId = 0;     // order number as the server sent it
    int itemType = 0;    // terminal type code of a listed terminal; 0 for tasks and regions
};

#include <string>
#include <vector>

// Appends the rows of a book answer (a JSON array; false when the body is none). The listed id
// is read from itemKey, its type code from typeKey when one is given. A row whose item id or
// owner id ("terminalId") cannot be read as an id is left out with a log line, so no commit
// ever sends back an id the server did not list. An array with rows of which none can be read is
// no book either (false): the server never emptied the book it stands for.
bool parseBookRows(const std::string &body, const char *list, const char *itemKey, const char *typeKey,
                   std::vector<NxBookItem> &out);
