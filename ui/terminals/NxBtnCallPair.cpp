/*
 * Edits the button-call rows of a terminal, where startCall tells the key and the target is either
 * a terminal id in dsk61Id or a group id in groupId. NxKeyRowsEdit reduces the rows to one target
 * per key plus an on/off state, lets an NxRecordEdit compare and merge in that form, and writes
 * the outcome back into the dialog's rows when they are sent. NxBtnCallPair shows a single row as
 * two exclusive check boxes, each with its own combo. The target lists come from the list caches
 * and also supply the names used in questions.
 */
#include "ui/terminals/NxBtnCallPair.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxMicGroupListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>

// Copies the entries while the lock is held, so the caller owns the result and needs no lock.
QList<NxCallTarget> nxServerMicTargets()
{
    QList<NxCallTarget> out;
    NxMicListMgr* cache = NxMicListMgr::instance();
    const QList<NxMic>* mics = cache->lockMicList();
    if (!mics)
        return out; // no list yet, and no lock taken
    for (const NxMic& m : *mics)
        out.append({localToQString(m.name.c_str()), m.terminalId});
    cache->unlock();
    return out;
}

QList<NxCallTarget> nxMobileTargets()
{
    QList<NxCallTarget> out;
    NxD62ListMgr* cache = NxD62ListMgr::instance();
    const QList<NxD62>* phones = cache->lockD62List();
    if (!phones)
        return out;
    for (const NxD62& p : *phones)
        out.append({localToQString(p.name.c_str()), p.terminalId});
    cache->unlockD62List();
    return out;
}

QList<NxCallTarget> nxCallGroupTargets()
{
    QList<NxCallTarget> out;
    for (const NxMicGroup& g : NxMicGroupListMgr::instance()->getGroupList())
        out.append({localToQString(g.name.c_str()), g.id});
    return out;
}

// Keeps the order of the rows, which matters because rowOf() takes the first match.
QList<NxMicBtnCall> nxOwnBtnCalls(const QList<NxMicBtnCall>& rows, int terminalId)
{
    QList<NxMicBtnCall> out;
    for (const NxMicBtnCall& r : rows) {
        if (r.terminalId == terminalId)
            out.append(r);
    }
    return out;
}

// dsk61Id outranks groupId: once either side has one, the groups are ignored. So {5, 2} equals {5,
// 9}, while {0, 2} differs from {5, 2}.
bool NxKeyTarget::operator==(const NxKeyTarget& other) const
{
    if (dsk61Id != 0 || other.dsk61Id != 0)
        return dsk61Id == other.dsk61Id;
    return groupId == other.groupId;
}

namespace {
const NxMicBtnCall* rowOf(const QList<NxMicBtnCall>& rows, const std::string& startCall)
{
    for (const NxMicBtnCall& r : rows) {
        if (r.startCall == startCall)
            return &r;
    }
    return nullptr;
}

// The target of the key's row; none when the key has no row.
NxKeyTarget targetOf(const QList<NxMicBtnCall>& rows, const std::string& startCall)
{
    const NxMicBtnCall* row = rowOf(rows, startCall);
    return row ? NxKeyTarget{row->dsk61Id, row->groupId} : NxKeyTarget();
}

// Without the test for an empty key, rowOf() could match a row whose startCall is empty, such as
// the one rowsOf() leaves for the off state.
bool stands(const QList<NxMicBtnCall>& rows, const NxKeyRowField& key)
{
    return !key.startCall.empty() && rowOf(rows, key.startCall);
}

// An id missing from the list is shown as its number, so the question can still tell targets
// apart.
QString nameOf(const QList<NxCallTarget>& targets, int id)
{
    for (const NxCallTarget& t : targets) {
        if (t.id == id)
            return t.name;
    }
    return QString::number(id);
}
} // namespace

QString NxKeyRowsMerge::targetText(const NxKeyTarget& target)
{
    // Microphones and mobile terminals share this id field, so both lists are searched,
    // microphones first.
    if (target.dsk61Id != 0)
        return nameOf(nxServerMicTargets() + nxMobileTargets(), target.dsk61Id);
    if (target.groupId != 0)
        return nameOf(nxCallGroupTargets(), target.groupId);
    return tr("None");
}

QString NxKeyRowsMerge::onOffText(bool on)
{
    return on ? tr("On") : tr("Off");
}

NxKeyRowsEdit::NxKeyRowsEdit(const QList<NxMicBtnCall>& base, const QList<NxKeyRowField>& targetKeys,
                             const NxKeyRowField& onOff)
    : m_keys(targetKeys)
    , m_onOff(onOff)
{
    // keysOf() reads m_keys and m_onOff, so both must be set before this call.
    m_edit = std::make_unique<NxRecordEdit<NxKeyRows>>(keysOf(base));
    for (int k = 0; k < m_keys.size(); ++k) {
        const auto at = static_cast<size_t>(k);
        // The accessors hold the key's index, relying on keysOf() to fill targets in the order of
        // m_keys; that order must not change later.
        m_edit->fieldBy(
            m_keys.at(k).label, [at](const NxKeyRows& r) { return r.targets.at(at); },
            [at](NxKeyRows& r, const NxKeyTarget& target) { r.targets.at(at) = target; },
            NxKeyRowsMerge::targetText);
    }
    if (!m_onOff.startCall.empty())
        m_edit->field(m_onOff.label, &NxKeyRows::on, NxKeyRowsMerge::onOffText);
    // A read again that fails leaves the rows read at opening (the edit's base) as the record
    // the console holds: the key-row cache holds only the answer of its last request.
    m_edit->setReadAgain([this](NxKeyRows& out) {
        QList<NxMicBtnCall> rows;
        if (!m_read || m_read(rows) != 0)
            return NxEdit::Unread;
        out = keysOf(rows);
        return NxEdit::Holds;
    });
    // The merged keys are written into the rows of the current commit(), so columns the edit does
    // not cover go out as the dialog gave them.
    m_edit->setSend([this](NxKeyRows& sent, int*) { return m_send ? m_send(rowsOf(sent, m_rows)) : -1; });
}

NxKeyRowsEdit::~NxKeyRowsEdit() = default;

void NxKeyRowsEdit::setReadAgain(std::function<int(QList<NxMicBtnCall>&)> read)
{
    m_read = std::move(read);
}

void NxKeyRowsEdit::readFrom(int terminalId, std::function<int(const NxMic*)> request,
                             std::function<QList<NxMicBtnCall>()> held)
{
    // held() has to come after request(), whose answer it picks up. The rows are filled even when
    // the request fails; the caller must go by the returned result.
    setReadAgain([terminalId, request = std::move(request), held = std::move(held)](QList<NxMicBtnCall>& rows) {
        NxMic asked;
        asked.terminalId = terminalId;
        const int read = request(&asked);
        rows = nxOwnBtnCalls(held(), terminalId);
        return read;
    });
}

void NxKeyRowsEdit::setSend(std::function<int(const std::vector<NxMicBtnCall>&)> send)
{
    m_send = std::move(send);
}

void NxKeyRowsEdit::setRefusedText(const QString& text)
{
    m_edit->setRefusedText(text);
}

void NxKeyRowsEdit::setSendUnchanged(bool on)
{
    m_edit->setSendUnchanged(on);
}

void NxKeyRowsEdit::setWatch(NxDeletedWatch* watch)
{
    m_edit->setWatch(watch);
}

void NxKeyRowsEdit::opened(const std::vector<NxMicBtnCall>& rows)
{
    m_edit->opened(keysOf(QList<NxMicBtnCall>(rows.begin(), rows.end())));
}

bool NxKeyRowsEdit::commit(QDialog& dialog, const std::vector<NxMicBtnCall>& rows)
{
    // Set before the commit, because the send callback runs inside it and builds its rows from
    // m_rows.
    m_rows = rows;
    return m_edit->commit(dialog, keysOf(QList<NxMicBtnCall>(rows.begin(), rows.end())));
}

NxKeyRows NxKeyRowsEdit::keysOf(const QList<NxMicBtnCall>& rows) const
{
    NxKeyRows keys;
    for (const NxKeyRowField& key : m_keys)
        keys.targets.push_back(targetOf(rows, key.startCall));
    keys.on = stands(rows, m_onOff);
    return keys;
}

// Works on a copy, so m_rows stays as the dialog gave it. No row is added here: a key's target is
// sent only if the dialog handed in a row for that key.
std::vector<NxMicBtnCall> NxKeyRowsEdit::rowsOf(const NxKeyRows& keys, std::vector<NxMicBtnCall> rows) const
{
    for (NxMicBtnCall& row : rows) {
        bool targetKey = false;
        for (int k = 0; k < m_keys.size(); ++k) {
            if (row.startCall != m_keys.at(k).startCall)
                continue;
            targetKey = true;
            // Both ids are written, so a key merged to the group target {0, 3} does not keep an
            // old dsk61Id that would outrank the group.
            row.dsk61Id = keys.targets.at(static_cast<size_t>(k)).dsk61Id;
            row.groupId = keys.targets.at(static_cast<size_t>(k)).groupId;
        }
        // A row matching no target key is taken for the on/off row, so no other kind may be handed
        // in alongside an on/off key. When off, the row stays in the list with both texts empty.
        if (!targetKey && !m_onOff.startCall.empty()) {
            row.startCall = keys.on ? m_onOff.startCall : std::string();
            row.stopCall = keys.on ? m_onOff.stopCall : std::string();
        }
    }
    return rows;
}

NxBtnCallPair::NxBtnCallPair(QCheckBox* groupBox, QComboBox* groupCombo, QCheckBox* micBox,
                             QComboBox* micCombo, QObject* owner)
    : groupBox(groupBox)
    , groupCombo(groupCombo)
    , micBox(micBox)
    , micCombo(micCombo)
    , exclusive(new QButtonGroup(owner))
{
    exclusive->setExclusive(true);
    exclusive->addButton(groupBox, 1);
    exclusive->addButton(micBox, 2);
    // Both combos start disabled and follow their boxes only through groupStateChanged() and
    // micStateChanged(); the constructor itself connects neither.
    groupCombo->setEnabled(false);
    micCombo->setEnabled(false);
}

namespace {
void fillCombo(QComboBox* combo, const QList<NxCallTarget>& targets)
{
    for (const NxCallTarget& t : targets)
        combo->addItem(NxPeerText::cellText(t.name), t.id);
}

void moveTo(QComboBox* combo, int id)
{
    const int index = combo->findData(id);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

// The box is tested because a combo keeps its current entry while its box is off; 0 stands for no
// target.
int currentId(const QCheckBox* box, const QComboBox* combo)
{
    if (!box->isChecked() || combo->currentIndex() < 0)
        return 0;
    return combo->currentData().toInt();
}
} // namespace

// Appends to the combos without clearing them, and has to run before show(), which looks for the
// target among the entries.
void NxBtnCallPair::fill(const QList<NxCallTarget>& mics, const QList<NxCallTarget>& groups)
{
    fillCombo(micCombo, mics);
    fillCombo(groupCombo, groups);
}

// Checking one box unchecks the other through the button group. A row with both ids 0 lands on the
// group side.
void NxBtnCallPair::show(const NxMicBtnCall& row)
{
    if (row.dsk61Id != 0) {
        micBox->setChecked(true);
        moveTo(micCombo, row.dsk61Id);
    } else {
        groupBox->setChecked(true);
        moveTo(groupCombo, row.groupId);
    }
}

// At most one id ends up nonzero: with the microphone box checked on entry 12, the row gets
// dsk61Id 12 and groupId 0.
void NxBtnCallPair::save(NxMicBtnCall& row) const
{
    row.dsk61Id = currentId(micBox, micCombo);
    row.groupId = currentId(groupBox, groupCombo);
}

void NxBtnCallPair::groupStateChanged()
{
    groupCombo->setEnabled(groupBox->isChecked());
}

void NxBtnCallPair::micStateChanged()
{
    micCombo->setEnabled(micBox->isChecked());
}
