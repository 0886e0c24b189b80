#pragma once

#include "core/NxCommandRequest.h"

#include <cstdint>
#include <list>
#include <string>

// One node of the terminal-group tree; it owns its children.
class NxTerminalGroup {
public:
    NxTerminalGroup() = default;
    NxTerminalGroup(const NxTerminalGroup&) = delete;
    NxTerminalGroup& operator=(const NxTerminalGroup&) = delete;
    virtual ~NxTerminalGroup() = default;

    int32_t id = 0;
    std::string name;
    std::list<int32_t> members;
    std::list<NxTerminalGroup*> children;
};

// The centre's holder of the terminal-group tree, created empty with the centre.
class NxTerminalGroupManage {
public:
    NxTerminalGroupManage();
    NxTerminalGroupManage(const NxTerminalGroupManage&) = delete;
    NxTerminalGroupManage& operator=(const NxTerminalGroupManage&) = delete;
    virtual ~NxTerminalGroupManage();

    const std::string& name() const { return m_name; }
    NxTerminalGroup* root() const { return m_root; }

    // Frees the children of group depth first, in list order, each node once, and empties
    // its child list; group itself is left to the caller.
    static void freeGroupTree(NxTerminalGroup* group);

private:
    std::string m_name = "TerminalGroups";
    int32_t m_count = 0;
    int32_t m_count2 = 0;
    NxTerminalGroup* m_root;
    NxTerminalGroup m_spare;
    NxCommandRequest m_request; // no request is built with it
};

class NxManageCenter;
// The centre's terminal-group holder (added by nxInstallManagers), or null.
NxTerminalGroupManage* nxTerminalGroups(const NxManageCenter* centre);
