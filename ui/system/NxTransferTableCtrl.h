#pragma once

#include "model/services/NxTransferTableView.h"
#include "ui/base/NxTerBaseCtr.h"

#include <QObject>

class NxDownAndUploadViewCtr;
class QAction;
class QMenu;
class QPoint;
class QTableWidget;

// The media page's transfer table for the transfer queue: cells with texts and
// ids through the table functions, a progress bar in column 2, the failure
// colour, and the context menu with the entries download, upload, pause and
// delete (texts of the states 0 to 3).
class NxTransferTableCtrl : public QObject, public NxTerBaseCtr, public NxTransferTableView
{
    Q_OBJECT

public:
    explicit NxTransferTableCtrl(QTableWidget* table);
    ~NxTransferTableCtrl() override;

    // Sends the menu entries and the table's selection changes to the queue.
    void connectQueue(NxDownAndUploadViewCtr* queue);

    void setGeometry(const QRect&) override {}
    QWidget* widget() override { return nullptr; }
    QTableWidget* tableWidget() override { return m_table; }

    int rowCount() const override;
    int currentRow() const override;
    void insertRow(int row) override;
    void removeRow(int row) override;
    bool hasItem(int row, int col) const override;
    int itemId(int row, int col) const override;
    void setItem(int row, int col, const QString& text, int id) override;
    void setProgressBar(int row, int col, int percent) override;
    void setProgressValue(int row, int col, int percent) override;
    void removeProgressBar(int row, int col) override;
    void setBackground(int row, int col, const QString& colour) override;
    void setActionsEnabled(bool download, bool upload, bool pause, bool remove) override;

    QMenu* menu() const { return m_menu; }
    // The entries in menu order: download, upload, pause, delete.
    QAction* action(int index) const;

public slots:
    // Opens the menu at the mouse cursor when an item lies at pos.
    void showMediaMenu(const QPoint& pos);

private:
    QTableWidget* m_table;
    QMenu* m_menu;
    QAction* m_actions[4];
};
