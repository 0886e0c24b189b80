/*
 * Declares the page that lists operator actions, one table row for a record through the overridden
 * addRecordRow(). Its slots take the log's size and list and answer the paging, refresh, download
 * and row clicks on top of NxLogPageBase.
 */
#pragma once

#include "ui/system/NxLogPageBase.h"

class QTableWidgetItem;

// The user log page: what the operators did, four columns.
class NxUserLogInfoForm : public NxLogPageBase
{
    Q_OBJECT
public:
    explicit NxUserLogInfoForm(QWidget* parent = nullptr);
    ~NxUserLogInfoForm() override;

public slots:
    void slot_showUserLogList();
    void slot_getUserLogSize(qint64 size);
    void slot_previousClicked();
    void slot_nextClicked();
    void slot_refreshClicked();
    void slot_downloadClicked();
    void set_refresh_btn_enable();
    void widget_item_double_clicked(QTableWidgetItem* widget_item);
    void widget_item_clicked(QTableWidgetItem* widget_item);

protected:
    void addRecordRow(const NxLogRecord& record) override;
};
