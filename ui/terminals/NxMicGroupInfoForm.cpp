/*
 * Ties the shared group-list page to the call-group cache. The overrides pass reads, commits and
 * list requests on to the NxMicGroupListMgr singleton, and the cache's signals enter through the
 * slots, which hand them to the base page's row handling. Drawing comes back through addRow,
 * setRow and showMembers, the last of which also looks up names in the server-microphone cache.
 * The page keeps no group records in members of its own.
 */
#include "ui/terminals/NxMicGroupInfoForm.h"

#include "model/devices/NxMicGroupListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "ui/base/NxTipsInfo.h"
#include "ui_fMicGroupInfoForm.h"

#include <QTableWidget>

namespace {

// Indexed by the rule less 1, in the same order as the edit dialog's combo box, so the two must
// change together. The macro only marks the texts; ruleText translates them when it is called.
const char* const ruleTexts[] = {
    QT_TRANSLATE_NOOP("NxMicGroupInfoForm", "All Ring"),
    QT_TRANSLATE_NOOP("NxMicGroupInfoForm", "Ring Least First"),
    QT_TRANSLATE_NOOP("NxMicGroupInfoForm", "Answer Least First"),
    QT_TRANSLATE_NOOP("NxMicGroupInfoForm", "Talk Least First"),
    QT_TRANSLATE_NOOP("NxMicGroupInfoForm", "Fixed Order"),
};

// Used by the table cells and by the edit's field text, so a ring time reads alike in both: 60
// gives "60 s".
QByteArray ringText(int seconds)
{
    return QByteArray::number(seconds) + " s";
}

} // namespace

QString NxMicGroupInfoForm::ruleText(int callWaitRule)
{
    // The rule comes from the server: anything outside 1 to 5 has no text of its own.
    if (callWaitRule < 1 || callWaitRule > 5)
        return tr("Unknown");
    // Rule 3 reads entry 2, "Answer Least First"; the check above keeps the index within 0 to 4.
    return tr(ruleTexts[callWaitRule - 1]);
}

NxMicGroupInfoForm::NxMicGroupInfoForm(QWidget* parent)
    : NxGroupListPage(parent)
    , ui(new Ui::fMicGroupInfoForm)
{
    ui->setupUi(this);
    setupPage({ui->tableNameLable, ui->fGroupTableWidget, ui->fTermTableWidget, ui->fConfigBtn, ui->fNewBtn,
               ui->fEditBtn, ui->fDelBtn},
              tr("Servet Group List"), {tr("ID"), tr("Rule"), tr("Ring Time")}, tr("Server Mic"));
    // Obtaining the cache creates it on first use, and creating it asks for the group list:
    // that ask is the first visit's.
    const bool askedNow = !NxMicGroupListMgr::exists();
    // Must come after exists(): this call creates the cache, so in the other order askedNow would
    // be false on the first visit too.
    NxMicGroupListMgr* cache = NxMicGroupListMgr::instance();
    connect(cache, &NxMicGroupListMgr::gotGroupList, this, &NxMicGroupInfoForm::slot_showMicGroupList);
    connect(cache, &NxMicGroupListMgr::groupChanged, this, &NxMicGroupInfoForm::slot_updateMicGroupRow);
    connect(cache, &NxMicGroupListMgr::groupDeleted, this, &NxMicGroupInfoForm::slot_delMicGroupRow);
    connect(cache, &NxMicGroupListMgr::lateCommitAnswer, this, &NxMicGroupInfoForm::slot_lateCommitAnswer);
    readOnVisit(*cache, tr("The call group list could not be read from the server!"), askedNow);
    // Called directly, so that the first drawing does not wait for a gotGroupList notice.
    slot_showMicGroupList();
}

NxMicGroupInfoForm::~NxMicGroupInfoForm() = default;

QList<NxMicGroup> NxMicGroupInfoForm::cachedList() const
{
    return NxMicGroupListMgr::instance()->getGroupList();
}

bool NxMicGroupInfoForm::cachedRecord(int id, NxMicGroup& out) const
{
    return NxMicGroupListMgr::instance()->getGroup(id, out);
}

int NxMicGroupInfoForm::largestCachedId() const
{
    return NxMicGroupListMgr::instance()->getMaxGroupId();
}

int NxMicGroupInfoForm::commit(const NxMicGroup& group, int action, int* sentCSeq)
{
    return NxMicGroupListMgr::instance()->commitGroup(group, action, sentCSeq);
}

void NxMicGroupInfoForm::stateFields(NxRecordEdit<NxMicGroup>& edit) const
{
    edit.field(NxTipsInfo::nameText(), &NxMicGroup::name);
    edit.field(tr("Ring Time"), &NxMicGroup::ringTime, [](int seconds) { return QString::fromLatin1(ringText(seconds)); });
    edit.field(tr("Rule"), &NxMicGroup::callWaitRule, &NxMicGroupInfoForm::ruleText);
    // The members are a set: the server may keep them in its own order.
    edit.members(
        tr("Server Mic"), [](const NxMicGroup& g) { return g.members; },
        [](NxMicGroup& g, const std::vector<int>& ids) { g.members = ids; },
        [](const std::vector<int>& ids) { return NxRecordEdit<NxMicGroup>::valueText(ids); }, false);
}

void NxMicGroupInfoForm::lookForMade(NxRecordEdit<NxMicGroup>& edit)
{
    // A new group can show up in the cache through a notice for one record or through a whole
    // list, so the edit looks on both.
    NxMicGroupListMgr* cache = NxMicGroupListMgr::instance();
    edit.lookOn(cache, &NxMicGroupListMgr::groupChanged);
    edit.lookOn(cache, &NxMicGroupListMgr::gotGroupList);
}

int NxMicGroupInfoForm::rereadList()
{
    return NxMicGroupListMgr::instance()->requestGroupList();
}

NxMicGroupInfoForm::ListRead NxMicGroupInfoForm::readListAgain()
{
    // The cache's results are matched by name, not cast, so the two enums need not share their
    // values. A result outside the cases also ends as Unread.
    switch (NxMicGroupListMgr::instance()->rereadGroupList()) {
    case NxMicGroupListMgr::Listed:
        return Listed;
    case NxMicGroupListMgr::NoSets:
        return NoSets;
    case NxMicGroupListMgr::Unread:
        break;
    }
    return Unread;
}

void NxMicGroupInfoForm::addRow(const NxMicGroup& group)
{
    // The row has to exist before its cells are set. Each group goes in at the top, so adding 1, 2
    // and 3 in turn leaves 3 first. Only the name cell is given the group's id; the others get 0.
    ui->fGroupTableWidget->insertRow(0);
    setTopItem(group.name.c_str(), 0, group.id);
    setTopItem(QByteArray::number(group.id).constData(), 1, 0);
    setTopItem(ruleText(group.callWaitRule).toLocal8Bit().constData(), 2, 0);
    setTopItem(ringText(group.ringTime).constData(), 3, 0);
}

// Rewrites the name, rule and ring time in place. Column 1 is left alone because it shows the id,
// which a change to the group does not alter. A cell without an item is skipped.
void NxMicGroupInfoForm::setRow(int row, const NxMicGroup& group)
{
    QTableWidget* table = ui->fGroupTableWidget;
    if (QTableWidgetItem* item = table->item(row, 0))
        setItemText(item, group.name.c_str(), group.id);
    if (QTableWidgetItem* item = table->item(row, 2))
        setItemText(item, ruleText(group.callWaitRule).toLocal8Bit().constData(), 0);
    if (QTableWidgetItem* item = table->item(row, 3))
        setItemText(item, ringText(group.ringTime).constData(), 0);
}

void NxMicGroupInfoForm::slot_showMicGroupList()
{
    showList();
}

void NxMicGroupInfoForm::slot_updateMicGroupRow(int id)
{
    changeRow(id);
}

// The group id goes unused: the answer is passed on with its CSeq, and with the name for telling
// the operator.
void NxMicGroupInfoForm::slot_lateCommitAnswer(int cseq, int, int action, bool accepted, const QByteArray& name)
{
    lateCommit(cseq, action, accepted, name);
}

void NxMicGroupInfoForm::slot_delMicGroupRow(int id)
{
    // Whichever group the member table shows, a deletion empties it.
    removeSet(id, true);
}

void NxMicGroupInfoForm::widget_item_double_clicked(QTableWidgetItem*) {}

void NxMicGroupInfoForm::showMembers(const NxMicGroup& group)
{
    // Emptied first, or the microphones of the group shown before would stay in the table. A group
    // without members leaves it empty.
    clearMembers();
    // Members the server-microphone cache does not hold are left out.
    for (int id : group.members) {
        NxMic mic;
        if (NxMicListMgr::instance()->getMic(id, mic))
            addMemberRow(mic.terminalId, mic.name);
    }
}
