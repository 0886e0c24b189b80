#ifndef NXUSERINFO_H
#define NXUSERINFO_H

#include <list>
#include <string>

// A user record. The login uses only `name` and `pw`.
class NxUserInfo
{
public:
    enum {
        NameSize = 20,   // 19 bytes and the terminating zero
        FnSize = 17,
        PwSize = 33,     // 32 bytes and the terminating zero
        MSize = 258
    };

    NxUserInfo();

    // Copies name and password; refuses (returns -1, record unchanged) a name longer than 19
    // bytes or a password longer than 32 bytes, since a cut password could never log in.
    int setLogin(const std::string &userName, const std::string &password);
    // Copies text into a fixed field, cutting it to fit; for the record's other texts.
    static void copyField(char *field, int size, const std::string &text);

    std::string nameText() const { return name; }
    std::string passwordText() const { return pw; }

    // The process-wide record, created with its defaults on first use.
    static NxUserInfo *current();

    int id;
    char name[NameSize];
    int level;
    char fn[FnSize];
    char pw[PwSize];
    char m[MSize];
    int assign;
    std::list<int> terminalIds;
};

#endif // NXUSERINFO_H
