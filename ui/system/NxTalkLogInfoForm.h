#pragma once

#include "ui/system/NxLogPageBase.h"

class QTableWidgetItem;

// The talk log page: calls and broadcasts between terminals, eight columns.
class NxTalkLogInfoForm : public NxLogPageBase
{
    Q_OBJECT
public:
    explicit NxTalkLogInfoForm(QWidget* parent = nullptr);
    ~NxTalkLogInfoForm() override;

public slots:
    void slot_showLogList();
    void slot_getLogSize(int size);
    void slot_previousClicked();
    void slot_nextClicked();
    void slot_refreshClicked();
    void set_query_btn_enable();
    void slot_downloadClicked();
    void widget_item_double_clicked(QTableWidgetItem* widget_item);
    void widget_item_clicked(QTableWidgetItem* widget_item);

protected:
    void addRecordRow(const NxLogRecord& record) override;
};
