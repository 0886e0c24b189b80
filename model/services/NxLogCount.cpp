#include "model/services/NxLogCount.h"

#include "model/services/NxLogManage.h"

#include <cctype>

int64_t nxLogCountOf(const char *text)
{
    if (!text)
        return 0;
    const char *p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return 0;
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        const int digit = *p - '0';
        if (value > (INT64_MAX - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p != '\0' || negative)
        return 0;
    return value;
}

int64_t nxLogPageCount(int64_t rows)
{
    if (rows <= 0)
        return 1;
    // Not (rows + 99) / 100: that overflows for the largest counts.
    return rows / NxLogKind::PageRows + (rows % NxLogKind::PageRows != 0 ? 1 : 0);
}
