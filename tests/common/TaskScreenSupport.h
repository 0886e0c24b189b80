#pragma once

#include "common/UiTestSupport.h"
#include "ui/app/NxStartup.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextCodec>
#include <QWidget>

// Shared helpers of the task-screen tests.
namespace TaskScreen {

// Resources, style sheet and the UTF-8 locale codec, as start-up sets them.
inline void initUi()
{
    nxInitResources();
    applyStyleSheet();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

// Saves a rendering of the widget into the build folder as grab-<name>.png.
inline bool saveGrab(QWidget* widget, const QString& name)
{
    if (!widget->isVisible())
        widget->ensurePolished();
    return nxSaveGrab(widget, name);
}

template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

inline void click(QObject* parent, const char* name)
{
    if (QPushButton* b = child<QPushButton>(parent, name))
        b->click();
}

inline void setText(QObject* parent, const char* name, const QString& text)
{
    if (QLineEdit* e = child<QLineEdit>(parent, name))
        e->setText(text);
}

// The message of a change whose answer did not come in time.
inline QString unanswered()
{
    return QStringLiteral("No answer came in time. The change may have been made: the page shows what the server holds now.");
}

// The message of an edited record the server deleted meanwhile.
inline QString deletedMeanwhile()
{
    return QStringLiteral("This record was deleted on the server meanwhile. Nothing was sent for it.");
}

inline QString cell(const QTableWidget* table, int row, int col)
{
    const QTableWidgetItem* it = table->item(row, col);
    return it ? it->text() : QStringLiteral("<none>");
}

} // namespace TaskScreen

#include "core/NxClock.h"
#include "core/NxManageCenter.h"
#include "model/devices/NxCenterCalls.h"
#include "model/services/NxSsTaskDataMgr.h"
#include "sim/SimInstallation.h"
#include "ui/tasks/NxTaskEditors.h"

#include <QDateTime>
#include <QItemSelectionModel>
#include <QSignalSpy>

#include <vector>

namespace TaskScreen {

// Puts the demo data back on the simulated server and has the console fetch the task list again;
// the pages redraw on the list signal.
inline bool resetTasks(SimInstallation& installation, NxManageCenter* centre)
{
    installation.loadDemo();
    QSignalSpy listed(NxSsTaskDataMgr::instance(), &NxSsTaskDataMgr::gotTaskList);
    if (centerGetSsTaskList(centre) != 0)
        return false;
    if (listed.isEmpty() && !listed.wait(5000))
        return false;
    // The pages connected before the spy, so their queued refills are posted by now: run them,
    // so that none arrives in the middle of the next test.
    QCoreApplication::processEvents();
    return true;
}

// The row of the task with that id (column 0, role 256), -1 when none.
inline int rowOf(const QTableWidget* table, int id)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* it = table->item(row, 0);
        if (it && it->data(Qt::UserRole).toInt() == id)
            return row;
    }
    return -1;
}

inline std::vector<int> rowIds(const QTableWidget* table)
{
    std::vector<int> ids;
    for (int row = 0; row < table->rowCount(); ++row)
        ids.push_back(table->item(row, 0) ? table->item(row, 0)->data(Qt::UserRole).toInt() : -1);
    return ids;
}

// Selects the rows of these task ids (and nothing else).
inline void selectIds(QTableWidget* table, const std::vector<int>& ids)
{
    table->clearSelection();
    for (int id : ids) {
        const int row = rowOf(table, id);
        if (row >= 0)
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// An operator who reads a message box for a while. For its life the link's clock stands still
// unless moved, so a box opened during a request's wait can stay open seconds of the link's time
// without the test waiting them out. It starts late in a second, so that 2.5 s later three
// whole seconds of the answer limit have passed.
class OperatorClock
{
public:
    OperatorClock()
        : m_clock(QDateTime::currentMSecsSinceEpoch() / 1000 * 1000 + 900)
    {
        NxClock::setInstance(&m_clock);
    }
    ~OperatorClock() { NxClock::setInstance(nullptr); }
    OperatorClock(const OperatorClock&) = delete;
    OperatorClock& operator=(const OperatorClock&) = delete;

    // Called from inside the box: the request's answer comes in while the box is open, then
    // `ms` pass before the operator answers. False when the answer did not come.
    bool readBox(NxNetManage* link, int ms)
    {
        const bool answered = QTest::qWaitFor([link] { return link->pendingCount() == 0; }, 5000);
        m_clock.advanceMs(ms);
        return answered;
    }

private:
    NxManualClock m_clock;
};

// Answers the task editors with a function of the record they are given, for one scope.
class EditorScript
{
public:
    using Answer = std::function<bool(NxTaskEditors::Editor, NxSsTask&)>;
    explicit EditorScript(Answer answer)
    {
        NxTaskEditors::setHook([this, answer](NxTaskEditors::Editor editor, NxSsTask& task) {
            seen.push_back(task);
            editors.push_back(editor);
            return answer(editor, task);
        });
    }
    ~EditorScript() { NxTaskEditors::setHook({}); }
    EditorScript(const EditorScript&) = delete;
    EditorScript& operator=(const EditorScript&) = delete;

    std::vector<NxSsTask> seen;
    std::vector<NxTaskEditors::Editor> editors;
};

} // namespace TaskScreen
