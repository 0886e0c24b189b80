#ifndef NXREQUESTPARAM_H
#define NXREQUESTPARAM_H

#include <string>

// Arguments of the centre's list, book and parameter operations.
struct NxRequestParam
{
    int code = 0;      // request code: selects the operation and is the pending code
    int id = 0;        // terminal or record id
    std::string text;  // first text argument (a name, a list, a value)
    std::string text2; // second text argument
};

#endif // NXREQUESTPARAM_H
