#pragma once

#include "ui/base/NxCommitStep.h"
#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// The widgets of a set editor's form that the region and call-group editors both have.
struct NxGroupEditForm
{
    QLabel* icon = nullptr;
    QLabel* title = nullptr;
    QPushButton* closeBtn = nullptr;
    QLineEdit* name = nullptr;
    QCheckBox* all = nullptr;
    QTableWidget* table = nullptr;
    QPushButton* okBtn = nullptr;
    QPushButton* cancelBtn = nullptr;
};

// What the editors of named terminal sets (broadcast regions, call groups) share: a frameless
// dialog the mouse drags, a name of at most 32 characters, and a table of candidate members with
// a check box in column 0 (the id in role 256) and the id in column 1, which the select-all box
// ticks or clears as a whole. OK refuses an empty name (blanks count as text); otherwise the
// editor writes the caller's record and runs the caller's commit step (NxCommitStep), and the
// dialog closes accepted unless the step was refused. It sends nothing itself. A value the
// editor cannot show (a ring time above its box, a rule outside its list) is written as shown,
// which the caller compares with what writeShown wrote at opening.
//
// The editor watches (deletedWatch) whether the server deletes a candidate member meanwhile: a
// deleted candidate is hidden, and when it was ticked the next OK says it is left out before the
// record is written. A candidate that stands again (added back, or held by a list read again) is
// shown again with its tick and counts as before.
//
// "The name cannot be empty!" is translated in the context of the editor's own class.
class NxGroupMemberDialog : public ShadowWidget<QDialog>, public NxCommitStep
{
    Q_OBJECT
public:
    ~NxGroupMemberDialog() override;

    NxDeletedWatch& deletedWatch() { return *m_watch; }
    // Writes what the editor shows into the caller's record as OK would, without its checks:
    // what it showed at opening, the base of the operator's changes.
    void writeShown();

public slots:
    void slot_ok_clicked();
    void slot_stateChanged(int state);

protected:
    NxGroupMemberDialog();

    // Called by the editor once its form is built: icons, the name's limit, the table's columns
    // (column 0 headed "Name") and look, the close button's size and the connections.
    void setupEditor(const NxGroupEditForm& form, const QStringList& headers);
    // The window title and the title label.
    void setTitle(const QString& title);
    // Appends a candidate: the name (local 8-bit) with the check state and the id, the id in
    // decimal, then the further texts (local 8-bit), one column each.
    void addCandidateRow(const std::string& name, int id, Qt::CheckState checkState,
                         std::initializer_list<const char*> texts);
    // The column-0 items of the ticked rows the table shows, from the top.
    QList<const QTableWidgetItem*> checkedItems() const;
    // Writes the name (not empty) and the rest of the editor into the caller's record.
    virtual void writeRecord(const QString& name) = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void hideDeletedMember(int id);
    void showMemberAgain(int id);
    void setCandidateShown(int id, bool shown);
    // The names of the ticked candidates deleted and not standing again that no OK told of
    // yet; candidates standing again are shown again.
    QStringList untoldDeletedTicks();

    NxDragMove drag;
    NxGroupEditForm m_form;
    NxDeletedWatch* m_watch;
    // Deleted candidates an OK told of.
    QSet<int> m_toldDeleted;
};
