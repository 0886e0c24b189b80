#pragma once

#include "model/services/NxScheme.h"
#include "ui/base/NxDataViewCtrl.h"

#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QWidget>

class QTableWidget;

namespace Ui { class QtSchemeInfo; }

// Draws the scheme table: name (with the scheme id in role 256), "启用"/"禁用", comment.
class NxSchemeViewCtrl : public QObject, public NxDataViewCtrl
{
public:
    explicit NxSchemeViewCtrl(QTableWidget* table);

    void showSchemeList(const QList<NxScheme>& list);
    void addSchemeRow(const NxScheme& scheme);
    void updateSchemeRow(const NxScheme& scheme);
    void delSchemeRow(int id);
    void setSchemeRow(int row, const NxScheme& scheme);
};

// The pane of the schemes of one kind: create, properties, delete, enable or disable, and the
// announcement of the chosen scheme through showTaskInfo. Every change goes through the scheme
// cache; the table follows the cache's view notices.
class QtSchemeInfo : public QWidget
{
    Q_OBJECT
public:
    QtSchemeInfo(QWidget* parent, int kind);
    ~QtSchemeInfo() override;

    int kind() const { return m_kind; }
    // The id of the current row, -1 when there is none or the operator has not selected it.
    int currentSchemeId();
    // The hidden tip text of a scheme kind.
    static QString kindTipText(int kind);
    // The message of a scheme list the server did not give.
    static QString unreadText();
    // The message of a change the server refused after its wait ran out
    // (NxSchemeLateSignal::Refused), naming the scheme.
    static QString lateRefusalText(int refused, const QString& name);

    // Asks for this kind's list again, keeping the chosen scheme chosen once it comes; the
    // request's result. On 0 the cache holds the server's schemes as they are now (a dialog about
    // to send reads them with NxSchemeListMgr::findScheme).
    int readSchemesAgain();

signals:
    void showTaskInfo(int scheme_id);

public slots:
    void showScheme();
    void addSchemeClicked();
    void editSchemeClicked();
    void delSchemeClicked();
    void startOrStopSchemeClicked();
    void showTask();
    void addScheme(int id);
    void updateScheme(int id);
    void deleteScheme(int id);

private:
    void connectSignals();
    // Each visit reads the list again: the server tells no other console of a scheme change,
    // so what another console changed shows only so. A failed ask is told.
    void visit();
    // Emits showTaskInfo(id) and notes it as the last scheme announced.
    void announce(int id);
    // A copy of the cached scheme of this kind with the current id.
    bool currentScheme(NxScheme& out);

    QScopedPointer<Ui::QtSchemeInfo> ui;
    int m_kind;
    QScopedPointer<NxSchemeViewCtrl> m_view;
    // The scheme chosen when the list was asked for again, chosen again when it comes.
    int m_keepId = -1;
    int m_announced = -1;
    // Redraws still to come from those reads.
    int m_keepReads = 0;
};
