#ifndef NXVIEWCTRL_H
#define NXVIEWCTRL_H

#include <QObject>

// Change notices of the plain record holders ("terminal" stands for any list item).
class NxViewBaseCtr
{
public:
    virtual ~NxViewBaseCtr() = default;
    virtual void haveTerminals() = 0;
    virtual void addTerminal(int id) = 0;
    virtual void delTerminal(int id) = 0;
    virtual void updateTerminal(int id) = 0;
};

// The Qt side of the notices: created in the GUI thread, so receivers there
// get the signals queued when a holder raises them on the receive thread.
class NxQtViewSignal : public QObject
{
    Q_OBJECT
signals:
    void haveTerminals();
    void addTerminal(int id);
    void delTerminal(int id);
    void updateTerminal(int id);
};

// Turns each notice into the signal of the same name on its signal object.
class NxQtViewCtrl : public NxViewBaseCtr
{
public:
    NxQtViewCtrl() = default;
    ~NxQtViewCtrl() override;
    NxQtViewCtrl(const NxQtViewCtrl &) = delete;
    NxQtViewCtrl &operator=(const NxQtViewCtrl &) = delete;

    void haveTerminals() override;
    void addTerminal(int id) override;
    void delTerminal(int id) override;
    void updateTerminal(int id) override;
    // Makes a new signal object (in the calling thread) and takes it.
    virtual void createSignalObject();

    NxQtViewSignal *signalObject() const { return m_signal; }

private:
    NxQtViewSignal *m_signal = nullptr;
};

// Maker of view controllers.
class NxCreateViewCtrMgr
{
public:
    static NxCreateViewCtrMgr *create();
    static NxCreateViewCtrMgr *instance();
    // A new controller with its signal object for flag 0; null otherwise.
    NxQtViewCtrl *createViewCtrl(int flag);

private:
    NxCreateViewCtrMgr() = default;
};

#endif
