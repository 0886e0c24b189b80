#pragma once

#include "model/devices/NxMic.h"

#include <QList>
#include <QString>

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
