/*
 * Connects the generic two-table group page to the region cache. The constructor hands over the
 * widgets, subscribes to the cache's signals, arranges the read for this visit and then shows what
 * is cached. From there the base class drives the flow: its virtual calls are answered from the
 * cache or by filling table rows, and the slots pass cache signals back to it. The page keeps no
 * region list of its own here; each accessor goes to the shared cache.
 */
#include "ui/terminals/NxRegionMgrForm.h"

#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegionListMgr.h"
#include "ui/base/NxTipsInfo.h"
#include "ui_fRegionInfoForm.h"

#include <QTableWidget>

#include <vector>

NxRegionMgrForm::NxRegionMgrForm(QWidget* parent)
    : NxGroupListPage(parent)
    , ui(new Ui::fRegionInfoForm)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("NxRegionMgrForm"));
    setupPage({ui->tableNameLable, ui->fGroupTableWidget, ui->fTermTableWidget, ui->fConfigBtn, ui->fNewBtn,
               ui->fEditBtn, ui->fDelBtn},
              tr("Region List"), {tr("ID")}, tr("Player"));
    // Obtaining the cache creates it on first use, and creating it asks for the region list:
    // that ask is the first visit's.
    const bool askedNow = !NxRegionListMgr::exists();
    // This must stay after the exists() test: in the reverse order askedNow would be false even on
    // the visit that created the cache, and the page would not know that a request is already
    // under way.
    NxRegionListMgr* cache = NxRegionListMgr::instance();
    connect(cache, &NxRegionListMgr::gotRegionList, this, &NxRegionMgrForm::slot_showRegionList);
    connect(cache, &NxRegionListMgr::regionChanged, this, &NxRegionMgrForm::slot_updateRegionRow);
    connect(cache, &NxRegionListMgr::regionDeleted, this, &NxRegionMgrForm::slot_delRegionRow);
    connect(cache, &NxRegionListMgr::lateCommitAnswer, this, &NxRegionMgrForm::slot_lateCommitAnswer);
    readOnVisit(*cache, tr("The region list could not be read from the server!"), askedNow);
    // Regions already cached appear at once, without waiting for the next gotRegionList.
    slot_showRegionList();
}

NxRegionMgrForm::~NxRegionMgrForm() = default;

QList<NxRegion> NxRegionMgrForm::cachedList() const
{
    return NxRegionListMgr::instance()->getRegionList();
}

bool NxRegionMgrForm::cachedRecord(int id, NxRegion& out) const
{
    return NxRegionListMgr::instance()->getRegion(id, out);
}

int NxRegionMgrForm::largestCachedId() const
{
    return NxRegionListMgr::instance()->getMaxRegionId();
}

int NxRegionMgrForm::commit(const NxRegion& region, int action, int* sentCSeq)
{
    return NxRegionListMgr::instance()->commitRegion(region, action, sentCSeq);
}

namespace {

// Keeps the region's member order and any duplicates; no members give an empty vector.
std::vector<int> memberIds(const NxRegion& region)
{
    std::vector<int> ids;
    for (const NxBaseTerminal& m : region.members)
        ids.push_back(m.terminalId);
    return ids;
}

} // namespace

void NxRegionMgrForm::stateFields(NxRecordEdit<NxRegion>& edit) const
{
    // The name and the member ids are the two parts of a region that the edit is told about; a
    // field not stated here is unknown to it.
    edit.field(NxTipsInfo::nameText(), &NxRegion::name);
    // Only the members' ids are sent, and they are a set: the server may keep them in its own order.
    edit.members(
        tr("Player"), [](const NxRegion& r) { return memberIds(r); },
        [](NxRegion& r, const std::vector<int>& ids) {
            // Members rebuilt from ids carry no names. That is enough here, because showMembers
            // looks the names up in the terminal caches.
            r.members.clear();
            for (int id : ids) {
                NxBaseTerminal member;
                member.terminalId = id;
                r.members.push_back(member);
            }
        },
        [](const std::vector<int>& ids) { return NxRecordEdit<NxRegion>::valueText(ids); }, false);
}

void NxRegionMgrForm::lookForMade(NxRecordEdit<NxRegion>& edit)
{
    NxRegionListMgr* cache = NxRegionListMgr::instance();
    // A newly made region can show up in the cache through either signal, as a single changed
    // region or within a whole list, so the edit looks on both.
    edit.lookOn(cache, &NxRegionListMgr::regionChanged);
    edit.lookOn(cache, &NxRegionListMgr::gotRegionList);
}

int NxRegionMgrForm::rereadList()
{
    return NxRegionListMgr::instance()->requestRegionList();
}

NxRegionMgrForm::ListRead NxRegionMgrForm::readListAgain()
{
    // Translates the cache's result into the page's own enum. Unread leaves the switch by break,
    // so a value without a case would also be reported as Unread.
    switch (NxRegionListMgr::instance()->rereadRegionList()) {
    case NxRegionListMgr::Listed:
        return Listed;
    case NxRegionListMgr::NoSets:
        return NoSets;
    case NxRegionListMgr::Unread:
        break;
    }
    return Unread;
}

void NxRegionMgrForm::addRow(const NxRegion& region)
{
    // Inserting at row 0 pushes earlier rows down, which puts the last region added on top. The id
    // goes with the name cell: region 7 called Hall gives "Hall" with 7 in column 0 and "7" with 0
    // in column 1.
    ui->fGroupTableWidget->insertRow(0);
    setTopItem(region.name.c_str(), 0, region.id);
    setTopItem(QByteArray::number(region.id).constData(), 1, 0);
}

void NxRegionMgrForm::setRow(int row, const NxRegion& region)
{
    // Only the name cell is rewritten, since a region keeps its id; a row without that cell is
    // left alone.
    if (QTableWidgetItem* item = ui->fGroupTableWidget->item(row, 0))
        setItemText(item, region.name.c_str(), region.id);
}

void NxRegionMgrForm::slot_showRegionList()
{
    showList();
}

void NxRegionMgrForm::slot_updateRegionRow(int id)
{
    changeRow(id);
}

void NxRegionMgrForm::slot_lateCommitAnswer(int cseq, int, int action, bool accepted, const QByteArray& name)
{
    lateCommit(cseq, action, accepted, name);
}

void NxRegionMgrForm::slot_delRegionRow(int id)
{
    // The member table empties when it shows the removed region.
    removeSet(id, false);
}

void NxRegionMgrForm::showMembers(const NxRegion& region)
{
    clearMembers();
    // Three backward walks inserting at the top: LED microphones end up first, then the call
    // microphones, then the play terminals, each in the region's member order.
    const auto& members = region.members;
    // Example: members 1, 9, 2, where 9 is a call microphone and the others are play terminals.
    // This walk inserts 2 and then 1 above it, the next one puts 9 on top, and the table reads 9,
    // 1, 2.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        NxTerminal t;
        // The name shown is the cache's current one, not the one stored in the region. A member id
        // that none of the three caches knows gets no row.
        if (NxPlayTermListMgr::instance()->getPlayTerm(it->terminalId, t))
            addMemberRow(t.terminalId, t.name);
    }
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        NxMic m;
        if (NxD52ListMgr::instance()->getD52(it->terminalId, m))
            addMemberRow(m.terminalId, m.name);
    }
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        NxMic m;
        if (NxD54ListMgr::instance()->getD54(it->terminalId, m))
            addMemberRow(m.terminalId, m.name);
    }
}
