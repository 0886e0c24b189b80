#pragma once

#include "model/devices/NxMic.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <string>
#include <vector>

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

// Whether the stored key rows of a microphone hold what was sent: every sent row of a key event
// stands with its targets, and no key stands that the rows sent left without an event (a key
// switched off).
bool nxBtnCallsHold(const QList<NxMicBtnCall>& stored, const std::vector<NxMicBtnCall>& sent);

// The target of a key row: the row calls its microphone when it names one, else its call group
// (as the dialog shows it), so two rows that call the same target compare equal whatever the
// other id holds.
struct NxKeyTarget
{
    int dsk61Id = 0;
    int groupId = 0;
    bool operator==(const NxKeyTarget& other) const;
};

// One key of a microphone as the key-row merge states it: its event names and its name in a
// question.
struct NxKeyRowField
{
    std::string startCall;
    std::string stopCall;
    QString label;
};

// The key rows a settings dialog's OK sends go onto the rows the server holds, read again at
// that OK (the key rows have no notice): for each key, the operator's target where it
// differs from the rows read when the dialog opened (the base), the server's where only the
// server changed it; a key both changed is asked, named with the targets' names.
class NxKeyRowsMerge
{
    Q_DECLARE_TR_FUNCTIONS(NxKeyRowsMerge)

public:
    // `readResult` is the result of the read again, `current` the microphone's rows it gave and
    // `rows` the dialog's rows in the order the request carries them, which receive the merge.
    // `targetKeys` are the keys with a target; `onOff`, when it has a start event, is the key
    // whose row stands or not (the alarm input): the row of `rows` that is no target key's
    // takes its names or empty ones. While the server holds the base, `rows` stay as built.
    // False, and nothing is to be sent, when the read again failed (told) or the operator
    // cancelled a question; the dialog keeps what was typed.
    static bool onto(int readResult, const QList<NxMicBtnCall>& base, const QList<NxMicBtnCall>& current,
                     std::vector<NxMicBtnCall>& rows, const QList<NxKeyRowField>& targetKeys,
                     const NxKeyRowField& onOff = NxKeyRowField());

    // The name of a target in a question: the microphone's or the group's name, its id when the
    // caches hold none, "None" without a target.
    static QString targetText(const NxKeyTarget& target);
    static QString onOffText(bool on);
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
