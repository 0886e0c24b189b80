#pragma once

#include "ui/system/NxLogListPage.h"

// The terminal log page: what the terminals did, six columns.
class NxTermLogInfoForm : public NxLogListPage
{
    Q_OBJECT
public:
    explicit NxTermLogInfoForm(QWidget* parent = nullptr);
    ~NxTermLogInfoForm() override;

protected:
    void addRecordRow(const NxLogRecord& record) override;
};
