#pragma once

#include "model/devices/NxMicGroup.h"
#include "ui/terminals/NxGroupListPage.h"
#include "ui/terminals/NxMicGroupEditDialog.h"

#include <QByteArray>
#include <QScopedPointer>
#include <QString>

class QTableWidgetItem;
class QWidget;

namespace Ui { class fMicGroupInfoForm; }

// The call groups of server microphones (name, id, call-wait rule, ring time) from the
// call-group cache, and the server microphones of the clicked group; adds, edits and deletes
// groups through the call-group editor and the cache. The list is read again on each visit and
// before an edit is sent, since the server pushes no group changes.
class NxMicGroupInfoForm : public NxGroupListPage<NxMicGroup, NxMicGroupEditDialog>
{
    Q_OBJECT
public:
    explicit NxMicGroupInfoForm(QWidget* parent = nullptr);
    ~NxMicGroupInfoForm() override;

    // The translated text of a call-wait rule (1 to 5); any other value gives "Unknown".
    static QString ruleText(int callWaitRule);

private slots:
    void slot_showMicGroupList();
    void slot_updateMicGroupRow(int id);
    void slot_delMicGroupRow(int id);
    void slot_lateCommitAnswer(int cseq, int id, int action, bool accepted, const QByteArray& name);
    void widget_item_double_clicked(QTableWidgetItem* widget_item);

private:
    QList<NxMicGroup> cachedList() const override;
    bool cachedRecord(int id, NxMicGroup& out) const override;
    int largestCachedId() const override;
    int commit(const NxMicGroup& group, int action, int* sentCSeq) override;
    void stateFields(NxRecordEdit<NxMicGroup>& edit) const override;
    void lookForMade(NxRecordEdit<NxMicGroup>& edit) override;
    int rereadList() override;
    ListRead readListAgain() override;
    void addRow(const NxMicGroup& group) override;
    void setRow(int row, const NxMicGroup& group) override;
    void showMembers(const NxMicGroup& group) override;

    QScopedPointer<Ui::fMicGroupInfoForm> ui;
};
