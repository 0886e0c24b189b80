/*
 * Forwards each holder notice to a Qt signal on an owned signal object, and makes the controllers
 * that do so. A controller drops notices until createSignalObject has run, which createViewCtrl
 * does before handing it out.
 */
#include "model/devices/NxViewCtrl.h"

NxQtViewCtrl::~NxQtViewCtrl()
{
    delete m_signal;
}

void NxQtViewCtrl::haveTerminals()
{
    if (m_signal)
        emit m_signal->haveTerminals();
}

void NxQtViewCtrl::addTerminal(int id)
{
    if (m_signal)
        emit m_signal->addTerminal(id);
}

void NxQtViewCtrl::delTerminal(int id)
{
    if (m_signal)
        emit m_signal->delTerminal(id);
}

void NxQtViewCtrl::updateTerminal(int id)
{
    if (m_signal)
        emit m_signal->updateTerminal(id);
}

void NxQtViewCtrl::createSignalObject()
{
    // Deleting the old object ends its connections, so receivers must connect again to the new
    // one.
    delete m_signal;
    m_signal = new NxQtViewSignal;
}

NxCreateViewCtrMgr *NxCreateViewCtrMgr::create()
{
    return instance();
}

NxCreateViewCtrMgr *NxCreateViewCtrMgr::instance()
{
    static NxCreateViewCtrMgr maker;
    return &maker;
}

NxQtViewCtrl *NxCreateViewCtrMgr::createViewCtrl(int flag)
{
    if (flag != 0)
        return nullptr;
    NxQtViewCtrl *ctrl = new NxQtViewCtrl;
    ctrl->createSignalObject();
    return ctrl;
}
