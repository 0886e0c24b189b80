#pragma once

#include "ui/system/NxLogPageBase.h"

class QTableWidgetItem;

// A log page with the plain slot set of the talk and terminal log pages: it shows the cache's
// list and row count, pages through them, refreshes (reading the count again) and downloads the log.
class NxLogListPage : public NxLogPageBase
{
    Q_OBJECT
public:
    ~NxLogListPage() override;

public slots:
    void slot_showLogList();
    void slot_getLogSize(qint64 size);
    void slot_previousClicked();
    void slot_nextClicked();
    void slot_refreshClicked();
    void set_query_btn_enable();
    void slot_downloadClicked();
    void widget_item_double_clicked(QTableWidgetItem* widget_item);
    void widget_item_clicked(QTableWidgetItem* widget_item);

protected:
    using SizeSignal = void (NxServiceLogMgr::*)(qint64);
    using ListSignal = void (NxServiceLogMgr::*)();

    NxLogListPage(QWidget* parent, const NxLogPageKind& kind);

    // After setupTable: connects the cache's two notices of this page's log and the four
    // buttons, then loads the first page (setupSource).
    void connectAndLoad(SizeSignal sizeSignal, ListSignal listSignal);
};
