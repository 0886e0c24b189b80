#include "model/devices/NxTerminalGroup.h"

NxTerminalGroupManage::NxTerminalGroupManage() : m_root(new NxTerminalGroup) {}

NxTerminalGroupManage::~NxTerminalGroupManage()
{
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
