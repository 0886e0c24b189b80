#pragma once

#include "core/NxRequestParam.h"

#include <string>

// The parameter record a manager's request call takes: its request code, the record's id and
// the request's text.
inline NxRequestParam requestParam(int code, int id, const std::string &text = std::string())
{
    NxRequestParam p;
    p.code = code;
    p.id = id;
    p.text = text;
    return p;
}
