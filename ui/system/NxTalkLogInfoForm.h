#pragma once

#include "ui/system/NxLogListPage.h"

// The talk log page: calls and broadcasts between terminals, eight columns.
class NxTalkLogInfoForm : public NxLogListPage
{
    Q_OBJECT
public:
    explicit NxTalkLogInfoForm(QWidget* parent = nullptr);
    ~NxTalkLogInfoForm() override;

protected:
    void addRecordRow(const NxLogRecord& record) override;
};
