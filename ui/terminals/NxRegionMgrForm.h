#pragma once

#include "ui/base/NxTerBaseCtr.h"

#include <QScopedPointer>
#include <QWidget>

#include <string>

class NxRegion;
class QTableWidget;
class QTableWidgetItem;

namespace Ui { class fRegionInfoForm; }

// The broadcast regions of the region cache in one table (last region on top) and the members
// of the clicked region in a second one; adds, edits and deletes regions through the region
// editor and the cache. The tables follow the cache's signals only.
class NxRegionMgrForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    explicit NxRegionMgrForm(QWidget* parent = nullptr);
    ~NxRegionMgrForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

private slots:
    void slot_showRegionList();
    void slot_updateRegionRow(int id);
    void slot_delRegionRow(int id);
    void slot_add_clicked();
    void slot_edit_clicked();
    void slot_delete_clicked();
    void widget_item_clicked(QTableWidgetItem* widget_item);

private:
    void initWindow();
    void initTable();
    void initMemberTable();
    void initConnect();
    void addRow(const NxRegion& region);
    void addMemberRow(int id, std::string name);
    void showMembers(const NxRegion& region);
    // kind 4 new, 5 edit; 0 done or cancelled, -1 after a failed send.
    int editRegion(NxRegion& region, int kind);

    QScopedPointer<Ui::fRegionInfoForm> ui;
};
