#pragma once

#include "model/devices/NxMic.h"
#include "ui/base/NxCommitStep.h"
#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"
#include "ui/terminals/NxBtnCallPair.h"
#include "ui/terminals/NxMicBasicFields.h"

#include <QList>
#include <QScopedPointer>

#include <memory>
#include <vector>

namespace Ui { class fMicSettingForm; }

// Settings of one call microphone: name, volumes and the targets of its three call keys and
// its alarm input. Edits the record it is given and sends nothing itself: OK runs the page's
// commit step, and a refused step keeps the dialog open with what was typed.
class NxD52SettingDialog : public ShadowWidget<QDialog>, public NxCommitStep
{
    Q_OBJECT
public:
    explicit NxD52SettingDialog(NxMic* mic);
    ~NxD52SettingDialog() override;

    bool callConfigChecked() const;
    // The four rows built on OK (middle key, left key, right key, alarm input), or none when
    // the call configuration was off.
    const std::vector<NxMicBtnCall>& btnCallRows() const { return rows; }
    // The key rows of the microphone as read when the dialog opened (none when that read failed).
    const QList<NxMicBtnCall>& storedBtnCalls() const { return storedRows; }
    // The record and the four rows as the widgets showed them at opening, read as OK reads them.
    const NxMic& shownRecord() const { return shown; }
    const std::vector<NxMicBtnCall>& shownBtnCalls() const { return shownRows; }
    // The three call keys and the alarm input, as the key-row merge names them.
    static QList<NxKeyRowField> targetKeys();
    static NxKeyRowField alarmKey();

public slots:
    void slot_ok_clicked();
    void slot_setRedLeftGroupStateChanged(int state);
    void slot_setRedLeftMicStateChanged(int state);
    void slot_setRedRightGroupStateChanged(int state);
    void slot_setRedRightMicStateChanged(int state);
    void slot_setBlueGroupStateChanged(int state);
    void slot_setBlueMicStateChanged(int state);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum Key { Middle, Left, Right, KeyCount };

    void initWindow();
    void initConnect();
    void initTargets();
    // The four rows the widgets show, whether the call configuration is on or not.
    std::vector<NxMicBtnCall> keyRows() const;

    NxDragMove drag;
    QScopedPointer<Ui::fMicSettingForm> ui;
    NxMic* mic;
    std::vector<NxMicBtnCall> rows;
    // The cached key rows of the edited microphone, copied once while the dialog is built.
    QList<NxMicBtnCall> storedRows;
    NxMic shown;
    std::vector<NxMicBtnCall> shownRows;
    std::unique_ptr<NxMicBasicFields> basic;
    std::unique_ptr<NxBtnCallPair> keys[KeyCount];
};
