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
#include <string>
#include <vector>

class QButtonGroup;
namespace Ui { class fD54SettingForm; }

// Settings of one LED microphone: name and volumes, the LED display (text, switch time, move
// mode, colour) and the target of its one call key. Edits the record it is given and sends
// nothing itself: OK runs the page's commit step, and a refused step keeps the dialog open.
class NxD54SettingDialog : public ShadowWidget<QDialog>, public NxCommitStep
{
    Q_OBJECT
public:
    explicit NxD54SettingDialog(NxMic* mic);
    ~NxD54SettingDialog() override;

    bool callConfigChecked() const;
    // The key's row built on OK when the call configuration is on; an empty row otherwise.
    const NxMicBtnCall& btnCallRow() const { return row; }
    // The key rows of the microphone as read when the dialog opened (none when that read failed).
    const QList<NxMicBtnCall>& storedBtnCalls() const { return storedRows; }
    // The record and the key's row as the widgets showed them at opening, read as OK reads them.
    const NxMic& shownRecord() const { return shown; }
    const std::vector<NxMicBtnCall>& shownBtnCalls() const { return shownRows; }
    // The call key, as the key-row merge names it.
    QList<NxKeyRowField> targetKeys() const;

    // The LED colour bytes of the three colour boxes.
    enum { Red = 224, Green = 28, Yellow = 252 };

public slots:
    void slot_ok_clicked();
    void slot_setBlueGroupStateChanged(int state);
    void slot_setBlueMicStateChanged(int state);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void initWindow();
    void showLed();
    void initConnect();
    void initTargets();
    bool saveBasic();
    void saveButtonCall();
    // The key's row the widgets show, whether the call configuration is on or not.
    NxMicBtnCall keyRow() const;
    void saveLed(NxMic& record) const;

    const std::string startCall = "ButtonPushDown";
    const std::string stopCall = "ButtonLongPress";
    NxDragMove drag;
    QScopedPointer<Ui::fD54SettingForm> ui;
    NxMic* mic;
    NxMicBtnCall row;
    // The cached key rows of the edited microphone, copied once while the dialog is built.
    QList<NxMicBtnCall> storedRows;
    NxMic shown;
    std::vector<NxMicBtnCall> shownRows;
    std::unique_ptr<NxMicBasicFields> basic;
    std::unique_ptr<NxBtnCallPair> key;
    QButtonGroup* colors = nullptr;
};
