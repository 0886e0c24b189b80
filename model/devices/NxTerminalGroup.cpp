/*
 * Owns the terminal-group tree, from a root made with the holder down to the leaves.
 */
#include "model/devices/NxTerminalGroup.h"

#include "core/NxManageCenter.h"

NxTerminalGroupManage::NxTerminalGroupManage() : m_root(new NxTerminalGroup) {}

NxTerminalGroupManage::~NxTerminalGroupManage()
{
    // Needed before the delete, because the destructor of a node does not free its children.
    freeGroupTree(m_root);
    delete m_root;
}

void NxTerminalGroupManage::freeGroupTree(NxTerminalGroup* group)
{
    if (!group)
        return;
    for (NxTerminalGroup* child : group->children) {
        freeGroupTree(child);
        delete child;
    }
    group->children.clear();
}

NxTerminalGroupManage* nxTerminalGroups(const NxManageCenter* centre)
{
    return centre ? static_cast<NxTerminalGroupManage*>(centre->part("TerminalGroups")) : nullptr;
}
