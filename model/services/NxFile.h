#pragma once

#include <QtGlobal>
#include <string>

// One media file or folder of the library.
struct NxFile
{
    int id = 0;
    int isDir = 0;          // non-zero for a folder
    std::string name;       // last component of the path
    qint64 size = 0;
    int time = 0;           // seconds since 1970-01-01 UTC
    int extra = 0;          // second number of an XML file entry ("t")
    std::string path;       // full server path
    int spare1 = 0;
    int spare2 = 0;
};
