#include "ui/terminals/NxBtnCallPair.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxD62ListMgr.h"
#include "model/devices/NxMicGroupListMgr.h"
#include "model/devices/NxMicListMgr.h"
#include "ui/base/NxFieldMerge.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>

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

QList<NxMicBtnCall> nxOwnBtnCalls(const QList<NxMicBtnCall>& rows, int terminalId)
{
    QList<NxMicBtnCall> out;
    for (const NxMicBtnCall& r : rows) {
        if (r.terminalId == terminalId)
            out.append(r);
    }
    return out;
}

bool nxBtnCallsHold(const QList<NxMicBtnCall>& stored, const std::vector<NxMicBtnCall>& sent)
{
    auto sentRow = [&sent](const std::string& startCall) -> const NxMicBtnCall* {
        for (const NxMicBtnCall& r : sent) {
            if (!r.startCall.empty() && r.startCall == startCall)
                return &r;
        }
        return nullptr;
    };
    for (const NxMicBtnCall& r : sent) {
        if (r.startCall.empty())
            continue;
        bool found = false;
        for (const NxMicBtnCall& s : stored)
            found = found || (s.startCall == r.startCall && s.stopCall == r.stopCall && s.dsk61Id == r.dsk61Id
                              && s.groupId == r.groupId);
        if (!found)
            return false;
    }
    for (const NxMicBtnCall& s : stored) {
        if (!s.startCall.empty() && !sentRow(s.startCall))
            return false;
    }
    return true;
}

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

bool stands(const QList<NxMicBtnCall>& rows, const NxKeyRowField& key)
{
    return !key.startCall.empty() && rowOf(rows, key.startCall);
}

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

bool NxKeyRowsMerge::onto(int readResult, const QList<NxMicBtnCall>& base, const QList<NxMicBtnCall>& current,
                          std::vector<NxMicBtnCall>& rows, const QList<NxKeyRowField>& targetKeys,
                          const NxKeyRowField& onOff)
{
    if (readResult != 0) {
        NxModal::message(tr("The record could not be read again from the server, so nothing was sent."), 1);
        return false;
    }
    const QList<NxMicBtnCall> mine(rows.begin(), rows.end());
    bool holdsBase = stands(base, onOff) == stands(current, onOff);
    for (const NxKeyRowField& key : targetKeys)
        holdsBase = holdsBase && targetOf(base, key.startCall) == targetOf(current, key.startCall);
    if (holdsBase)
        return true;

    NxFieldMerge merge;
    // Sized before the fields are stated: each conflict keeps a reference to its value.
    std::vector<NxKeyTarget> targets(static_cast<size_t>(targetKeys.size()));
    for (int k = 0; k < targetKeys.size(); ++k) {
        const NxKeyRowField& key = targetKeys.at(k);
        NxKeyTarget& merged = targets[static_cast<size_t>(k)];
        merged = targetOf(current, key.startCall);
        merge.field(key.label, targetOf(base, key.startCall), targetOf(mine, key.startCall), merged, targetText);
    }
    bool on = stands(current, onOff);
    if (!onOff.startCall.empty())
        merge.field(onOff.label, stands(base, onOff), stands(mine, onOff), on, onOffText);
    if (!merge.resolve())
        return false;

    for (NxMicBtnCall& row : rows) {
        bool targetKey = false;
        for (int k = 0; k < targetKeys.size(); ++k) {
            if (row.startCall != targetKeys.at(k).startCall)
                continue;
            targetKey = true;
            row.dsk61Id = targets[static_cast<size_t>(k)].dsk61Id;
            row.groupId = targets[static_cast<size_t>(k)].groupId;
        }
        if (!targetKey && !onOff.startCall.empty()) {
            row.startCall = on ? onOff.startCall : std::string();
            row.stopCall = on ? onOff.stopCall : std::string();
        }
    }
    return true;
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

int currentId(const QCheckBox* box, const QComboBox* combo)
{
    if (!box->isChecked() || combo->currentIndex() < 0)
        return 0;
    return combo->currentData().toInt();
}
} // namespace

void NxBtnCallPair::fill(const QList<NxCallTarget>& mics, const QList<NxCallTarget>& groups)
{
    fillCombo(micCombo, mics);
    fillCombo(groupCombo, groups);
}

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
