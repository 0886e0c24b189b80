#ifndef NXREQUESTPARAM_H
#define NXREQUESTPARAM_H

#include <string>

// Parameters of the list, book and parameter operations, and the form in
// which some managers report a refused request (id holds the flag 1, text the
// server's answer).
struct NxRequestParam
{
    int code = 0;
    int id = 0;
    std::string text;
    std::string text2;
};

#endif
