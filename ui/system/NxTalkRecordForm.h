#pragma once

#include "ui/system/NxLogPageBase.h"

#include <QPointer>
#include <QScopedPointer>

class MsgTipsGroup;

// The talk-recording page: the talk log with a download cell per row. A double click on that
// cell fetches the recording through the file-transfer worker into a chosen folder; one notice
// per download under way shows its progress in the bottom-right corner of the page's parent.
class NxTalkRecordForm : public NxLogPageBase
{
    Q_OBJECT
public:
    explicit NxTalkRecordForm(QWidget* parent = nullptr);
    ~NxTalkRecordForm() override;

    MsgTipsGroup* tipsGroup() const { return m_tips.data(); }
    // The notice text: the message in three lines (breaks after L / 3 + 2 and 2 * (L / 3) + 9).
    static QString noticeText(const QString& message);

public slots:
    void slot_showRecordList();
    void slot_getRecordSize(qint64 size);
    void slot_previousClicked();
    void slot_nextClicked();
    void slot_cellDoubleClicked(int row, int col);
    void slot_refreshClicked();
    void set_refresh_btn_enable();
    void slot_updateRecordDownloadMsgTip(QString filename, int percent, int status);

protected:
    void addRecordRow(const NxLogRecord& record) override;

private:
    QScopedPointer<MsgTipsGroup> m_tips;
};
