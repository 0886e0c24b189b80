#pragma once

#include "model/devices/NxMic.h"
#include "ui/base/NxRecordEdit.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NxDeletedWatch;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QObject;

// One entry of a call-target combo: the shown name and the id kept as item data.
struct NxCallTarget
{
    QString name;
    int id = 0;
};

// The server microphones (under their cache's lock), the mobile terminals (likewise) and the
// call groups, each in its cache's order.
QList<NxCallTarget> nxServerMicTargets();
QList<NxCallTarget> nxMobileTargets();
QList<NxCallTarget> nxCallGroupTargets();

// The rows among `rows` that belong to the microphone `terminalId`. The key-row caches hold the
// rows of the microphone asked for last, so a dialog keeps only its own microphone's rows.
QList<NxMicBtnCall> nxOwnBtnCalls(const QList<NxMicBtnCall>& rows, int terminalId);

// The target of a key row: the row calls its microphone when it names one, else its call group
// (as the dialog shows it), so two rows that call the same target compare equal whatever the
// other id holds.
struct NxKeyTarget
{
    int dsk61Id = 0;
    int groupId = 0;
    bool operator==(const NxKeyTarget& other) const;
    bool operator!=(const NxKeyTarget& other) const { return !(*this == other); }
};

// One key of a microphone as the key-row merge states it: its event names and its name in a
// question.
struct NxKeyRowField
{
    std::string startCall;
    std::string stopCall;
    QString label;
};

// The keys of a microphone as one record of the edit path: the target of each target key, in
// the order the keys are stated, and whether the on/off key's row stands.
struct NxKeyRows
{
    std::vector<NxKeyTarget> targets;
    bool on = false;
};

// The texts of the key-row edit: a target's name in a question, the on/off key's state.
class NxKeyRowsMerge
{
    Q_DECLARE_TR_FUNCTIONS(NxKeyRowsMerge)

public:
    // The name of a target in a question: the microphone's or the group's name, its id when the
    // caches hold none, "None" without a target.
    static QString targetText(const NxKeyTarget& target);
    static QString onOffText(bool on);
};

// The key rows a settings dialog's OK sends, through the edit path (NxRecordEdit): the key rows
// have no notice, so each OK reads them again, and the operator's change of a key (what its
// widgets show against what they showed at opening) goes onto the rows the server holds; a key
// only the server changed keeps the server's target, a key both changed is asked, named with
// the targets' names. A read again that fails merges over the rows read at opening.
class NxKeyRowsEdit
{
public:
    // `base` are the microphone's rows read at opening; `targetKeys` the keys with a target;
    // `onOff`, when it has a start event, the key whose row stands or not (the alarm input): the
    // row of the request that is no target key's takes its names or empty ones.
    NxKeyRowsEdit(const QList<NxMicBtnCall>& base, const QList<NxKeyRowField>& targetKeys,
                  const NxKeyRowField& onOff = NxKeyRowField());
    ~NxKeyRowsEdit();
    NxKeyRowsEdit(const NxKeyRowsEdit&) = delete;
    NxKeyRowsEdit& operator=(const NxKeyRowsEdit&) = delete;

    // The read again: its request result, and the microphone's rows it gave.
    void setReadAgain(std::function<int(QList<NxMicBtnCall>& rows)> read);
    // The read again from the microphone kind's cache: request(mic) its key-row query of the
    // microphone `terminalId`, held() the rows the cache holds after it (of which the
    // microphone's own are taken).
    void readFrom(int terminalId, std::function<int(const NxMic*)> request, std::function<QList<NxMicBtnCall>()> held);
    // The request of the rows in the dialog's order; its result.
    void setSend(std::function<int(const std::vector<NxMicBtnCall>& rows)> send);
    void setRefusedText(const QString& text);
    // See NxRecordEdit::setSendUnchanged.
    void setSendUnchanged(bool on);
    // The microphone's removal notice.
    void setWatch(NxDeletedWatch* watch);
    // The dialog's rows as its widgets showed them at opening.
    void opened(const std::vector<NxMicBtnCall>& rows);
    // The OK (NxRecordEdit::commit): `rows` are the dialog's rows in the order the request
    // carries them.
    bool commit(QDialog& dialog, const std::vector<NxMicBtnCall>& rows);

private:
    NxKeyRows keysOf(const QList<NxMicBtnCall>& rows) const;
    // The rows of the request: `rows` with the keys' targets and the on/off key's names.
    std::vector<NxMicBtnCall> rowsOf(const NxKeyRows& keys, std::vector<NxMicBtnCall> rows) const;

    QList<NxKeyRowField> m_keys;
    NxKeyRowField m_onOff;
    std::vector<NxMicBtnCall> m_rows;
    std::function<int(QList<NxMicBtnCall>&)> m_read;
    std::function<int(const std::vector<NxMicBtnCall>&)> m_send;
    std::unique_ptr<NxRecordEdit<NxKeyRows>> m_edit;
};

// The target choice of one call key: a call-group box with its combo and a microphone box with
// its combo. The two boxes are an exclusive pair, and each combo is enabled only while its box
// is checked; both start disabled.
class NxBtnCallPair
{
public:
    NxBtnCallPair(QCheckBox* groupBox, QComboBox* groupCombo, QCheckBox* micBox, QComboBox* micCombo,
                  QObject* owner);

    // Fills the combos (text the name, data the id).
    void fill(const QList<NxCallTarget>& mics, const QList<NxCallTarget>& groups);
    // Shows a stored row: a called microphone checks the microphone box, otherwise the group
    // box is checked; the combo moves to the item of the id (an unknown id keeps it where it is).
    void show(const NxMicBtnCall& row);
    // Writes the checked box's current id into the row (0 for the other, and for a box that is
    // not checked or whose combo is empty).
    void save(NxMicBtnCall& row) const;

    // Enable each combo while its box is checked (the dialogs' state slots call these).
    void groupStateChanged();
    void micStateChanged();

private:
    QCheckBox* groupBox;
    QComboBox* groupCombo;
    QCheckBox* micBox;
    QComboBox* micCombo;
    QButtonGroup* exclusive;
};
