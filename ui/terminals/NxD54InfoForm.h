#pragma once

#include "model/devices/NxMic.h"
#include "ui/base/NxTerBaseCtr.h"
#include "ui/terminals/NxMicPageTable.h"

#include <QHash>
#include <QScopedPointer>
#include <QWidget>

#include <memory>

class NxVolumeControl;
template <typename Record>
class NxRecordEdit;
class QTableWidget;
class QTableWidgetItem;
class Ui_fD54TableForm;

// The LED-microphone page: one row per microphone of the LED-microphone cache, following its
// signals, with a broadcast-volume bar for the selected microphone; edits one microphone through
// its settings dialog and removes off-line ones.
class NxD54InfoForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    explicit NxD54InfoForm(QWidget* parent = nullptr);
    ~NxD54InfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

    static QString stateText(int status);
    // Move modes 2..5; any other mode reads as 2 ("Left Move"), as the dialog opens it.
    static QString switchModeText(int mode);
    // The three colour bytes of the dialog; any other value reads as red.
    static QString ledColorText(int color);

private slots:
    void slot_showD54List();
    void slot_updateD54Row(int id);
    void slot_delD54Row(int id);
    void slot_edit_clicked();
    void slot_delete_clicked();
    void widget_item_double_clicked(QTableWidgetItem* widget_item);
    void widget_item_clicked(QTableWidgetItem* widget_item);
    void addVolumnReleased();
    void addVolumnPressed();
    void decVolumnPressed();
    void decVolumnReleased();
    void doChangeVol();
    void slot_sliderChanged(int volumn);

private:
    enum Column { NameColumn, CodeColumn, StateColumn, VolumeColumn, IpColumn, ModeColumn, ColorColumn, TextColumn };

    void initWindow();
    void initConnect();
    void addRow(const NxMic& mic);
    // Rewrites every cell but the code.
    void setRow(int row, const NxMic& mic);
    // Sends the volume of the microphone of that id (broadcast volume only) through the row's
    // edit.
    void setRowVolume(int id, int volume);
    void applyVolumeToSelection(int volume);
    // The id of the current row, -1 for none.
    int currentMicId();
    // The slider shows the volume the cache holds for the current row's microphone.
    void showHeldVolume();

    QScopedPointer<Ui_fD54TableForm> ui;
    NxMicPageTable rows;
    NxVolumeControl* volume = nullptr;
    // The volume edit of each row, by id.
    QHash<int, std::shared_ptr<NxRecordEdit<NxMic>>> volumeEdits;
};
