#pragma once

#include "ui/base/NxTerBaseCtr.h"

#include <QScopedPointer>
#include <QString>
#include <QWidget>

class NxMic;
class NxMicGroup;
class QTableWidget;
class QTableWidgetItem;

namespace Ui { class fMicGroupInfoForm; }

// The call groups of server microphones (name, id, call-wait rule, ring time) from the
// call-group cache, and the server microphones of the clicked group; adds, edits and deletes
// groups through the call-group editor and the cache.
class NxMicGroupInfoForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    explicit NxMicGroupInfoForm(QWidget* parent = nullptr);
    ~NxMicGroupInfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

    // The translated text of a call-wait rule (1 to 5); any other value gives "Unknown".
    static QString ruleText(int callWaitRule);

private slots:
    void slot_showMicGroupList();
    void slot_updateMicGroupRow(int id);
    void slot_delMicGroupRow(int id);
    void slot_add_clicked();
    void slot_edit_clicked();
    void slot_delete_clicked();
    void widget_item_double_clicked(QTableWidgetItem* widget_item);
    void widget_item_clicked(QTableWidgetItem* widget_item);

private:
    void initWindow();
    void initTable();
    void initMemberTable();
    void initConnect();
    void addRow(const NxMicGroup& group);
    void setRow(int row, const NxMicGroup& group);
    void showMembers(const NxMicGroup& group);
    void addMemberRow(const NxMic& mic);
    void clearMembers();
    // kind 4 new, 5 edit; 0 done or cancelled, -1 after a failed send.
    int editGroup(NxMicGroup& group, int kind);

    QScopedPointer<Ui::fMicGroupInfoForm> ui;
};
