#pragma once

#include "model/devices/NxRegion.h"
#include "ui/terminals/NxGroupListPage.h"
#include "ui/terminals/NxRegionEditDialog.h"

#include <QByteArray>
#include <QScopedPointer>

class QWidget;

namespace Ui { class fRegionInfoForm; }

// The broadcast regions of the region cache in one table (last region on top) and the members
// of the clicked region in a second one; adds, edits and deletes regions through the region
// editor and the cache. The tables follow the cache's signals; the list is read again on each
// visit and before an edit is sent, since the server pushes no region changes.
class NxRegionMgrForm : public NxGroupListPage<NxRegion, NxRegionEditDialog>
{
    Q_OBJECT
public:
    explicit NxRegionMgrForm(QWidget* parent = nullptr);
    ~NxRegionMgrForm() override;

private slots:
    void slot_showRegionList();
    void slot_updateRegionRow(int id);
    void slot_delRegionRow(int id);
    void slot_lateCommitAnswer(int cseq, int id, int action, bool accepted, const QByteArray& name);

private:
    QList<NxRegion> cachedList() const override;
    bool cachedRecord(int id, NxRegion& out) const override;
    int largestCachedId() const override;
    int commit(const NxRegion& region, int action, int* sentCSeq) override;
    void stateFields(NxRecordEdit<NxRegion>& edit) const override;
    void lookForMade(NxRecordEdit<NxRegion>& edit) override;
    int rereadList() override;
    ListRead readListAgain() override;
    void addRow(const NxRegion& region) override;
    void setRow(int row, const NxRegion& region) override;
    void showMembers(const NxRegion& region) override;

    QScopedPointer<Ui::fRegionInfoForm> ui;
};
