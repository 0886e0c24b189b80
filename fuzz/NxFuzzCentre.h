#pragma once

// What the list-reader fuzz targets share: one centre with every manager installed, made on the
// first input and kept for the process, and the first input byte as a choice from a table.
#include "NxFuzzQuiet.h"

#include "core/NxManageCenter.h"
#include "model/devices/NxInstall.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The process's centre; `prepare` runs once on it, right after the managers are installed.
inline NxManageCenter *nxFuzzCentre(void (*prepare)(NxManageCenter *) = nullptr)
{
    static NxManageCenter *c = [prepare] {
        auto *made = new NxManageCenter;
        nxInstallManagers(made);
        if (prepare)
            prepare(made);
        return made;
    }();
    return c;
}

// The entry of the table that the input's first byte chooses (size must be above 0).
template <typename T, std::size_t N>
T nxFuzzPick(const T (&table)[N], const uint8_t *data)
{
    return table[data[0] % N];
}

// The input after its first byte.
inline std::string nxFuzzBody(const uint8_t *data, std::size_t size)
{
    return std::string(reinterpret_cast<const char *>(data) + 1, size - 1);
}
