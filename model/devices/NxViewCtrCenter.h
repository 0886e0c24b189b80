#ifndef NXVIEWCTRCENTER_H
#define NXVIEWCTRCENTER_H

class NxManageCenter;
class NxRecordCache;
class QObject;

// What a page asks the view connector for: a notice kind (0 haveTerminals,
// 1 addTerminal, 2 delTerminal, 3 updateTerminal), a receiver and its slot as
// a Qt slot text ("1" followed by the signature).
struct NxViewConnectRequest
{
    int kind = 0;
    QObject *receiver = nullptr;
    char slot[128] = {};
};

// Ties a holder's view controller to the slots of a page.
class NxViewConnector
{
public:
    // Gives the holder a new view controller.
    explicit NxViewConnector(NxRecordCache *holder);
    // -1 without holder, controller or slot text; else 0 (a kind outside 0..3 connects nothing).
    int connectView(const NxViewConnectRequest &request);
    int connectView(int kind, QObject *receiver, const char *slot);

private:
    NxRecordCache *m_holder;
};

// The record holders the view-side centre works with; filled by nxViewHolders().
struct NxViewHolders
{
    NxRecordCache *capHolder = nullptr;
    NxRecordCache *planHolder = nullptr;
    NxRecordCache *levelHolder = nullptr;
};

// Process-wide view-side centre: the connection object every cache and page
// passes to the flat calls, and the plain record holders.
class NxViewCtrCenter
{
public:
    // Creates the singleton once; later calls keep the first one and its centre.
    static NxViewCtrCenter *create(NxManageCenter *centre);
    // Null before create.
    static NxViewCtrCenter *instance();

    NxManageCenter *manageCenter() const { return m_centre; }
    NxRecordCache *capHolder() const { return m_holders.capHolder; }
    NxRecordCache *planHolder() const { return m_holders.planHolder; }
    NxRecordCache *levelHolder() const { return m_holders.levelHolder; }
    NxViewConnector *viewConnector() const { return m_connector; }

    // Asks the capture-unit holder for its list again; -1 without one.
    int requestCapList();

private:
    explicit NxViewCtrCenter(NxManageCenter *centre);
    ~NxViewCtrCenter() = delete;

    NxManageCenter *m_centre;
    NxViewHolders m_holders;
    NxViewConnector *m_connector = nullptr;
};

#endif
