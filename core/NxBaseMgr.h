#ifndef NXBASEMGR_H
#define NXBASEMGR_H

#include <functional>
#include <string>
#include <vector>

// The callback a manager reports parsed records to: the request code (for pushes the code the
// manager names) and a pointer to the record or list, alive only during the call. It runs on the
// receive thread; the receiver copies what it keeps. The result is not used.
using NxResultCallback = std::function<int(unsigned int code, void *record)>;
// Called by the default onDelete with the removed id.
using NxDeleteCallback = std::function<void(int id)>;

// Base of every protocol manager. The centre offers every answer, push, SET and DELETE to each
// manager in its list (on the receive thread); a manager acts only on its own codes and keys.
class NxBaseMgr
{
public:
    NxBaseMgr();
    virtual ~NxBaseMgr();

    // "200 OK" to a request with `code` (every manager sees every answer; check handlesCode).
    virtual void onResponse(int code, const std::string &body) = 0;
    // A push keyed Packet-Type "_" Packet-Subtype (or a SET with a key); true when taken.
    // Default: onXmlPush(body).
    virtual bool onPush(const std::string &key, const std::string &body);
    // An XML body (classify its root with NxMsgCheck); true when taken.
    virtual bool onXmlPush(const std::string &body) = 0;
    // "400 FAILED" to a request with `code`. Default: nothing, returns 0.
    virtual int onFailure(int code, const std::string &body);
    // DELETE message. Default: when typeName equals this manager's type name, onRemoved(id),
    // then the delete callback when set.
    virtual void onDelete(const std::string &typeName, int id);
    virtual void onRemoved(int id) = 0;

    // The CSeq of the answer being dispatched on this thread (inside onResponse and onFailure),
    // -1 elsewhere. An answer may come after its request's wait ran out, when another request
    // of the same code may have been built since: a manager that keeps what a request was about
    // keys it by the request's CSeq and reads it back with this.
    static int answeredCSeq();
    // Sets it for the dispatch of one answer (the centre's dispatcher); -1 after it.
    static void setAnsweredCSeq(int cseq);

    // 0 when `code` is one of the handled codes, -1 otherwise.
    int handlesCode(int code) const;

    void setHandledCodes(const std::vector<int> &codes) { m_codes = codes; }
    const std::vector<int> &handledCodes() const { return m_codes; }
    void setTypeName(const std::string &name) { m_typeName = name; }
    const std::string &typeName() const { return m_typeName; }
    // A null callback leaves the old one.
    void setDeleteCallback(const NxDeleteCallback &callback);

protected:
    NxDeleteCallback m_deleteCallback;

private:
    std::vector<int> m_codes;
    std::string m_typeName;
};

#endif // NXBASEMGR_H
