/*
 * Holds a login record in fixed-size text fields; current() hands out one object shared by the
 * whole process, which setLogin fills through copyField.
 */
#include "core/NxUserInfo.h"

#include <cstring>

NxUserInfo::NxUserInfo()
    : id(-1)
    , level(1)
    , assign(0)
{
    std::memset(name, 0, sizeof name);
    std::memset(fn, 0, sizeof fn);
    std::memset(pw, 0, sizeof pw);
    std::memset(m, 0, sizeof m);
}

int NxUserInfo::setLogin(const std::string &userName, const std::string &password)
{
    // Both lengths are checked before either copy, so a refused login leaves the old pair whole; a
    // text must leave room for the terminator.
    if (userName.size() >= sizeof name || password.size() >= sizeof pw)
        return -1;
    copyField(name, sizeof name, userName);
    copyField(pw, sizeof pw, password);
    return 0;
}

void NxUserInfo::copyField(char *field, int size, const std::string &text)
{
    if (!field || size <= 0)
        return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(field, text.data(), n);
    // Clearing the rest terminates the text and leaves nothing of a longer earlier one.
    std::memset(field + n, 0, static_cast<std::size_t>(size) - n);
}

NxUserInfo *NxUserInfo::current()
{
    static NxUserInfo record;
    return &record;
}
