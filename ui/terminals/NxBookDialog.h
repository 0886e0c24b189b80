#pragma once

#include "ui/base/NxDeletedWatch.h"
#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class NxBaseTerminal;
struct NxBookItem;
struct NxRequestParam;
class NxSsTask;
class QLabel;
class QPushButton;
class QTableWidget;

// Base of the settings dialogs of the terminals whose lists ("books") the server keeps: the
// server microphone and the mobile terminal. The dialog is frameless and dragged by its
// surface; it reads each book of the edited terminal when it opens and stores the books on OK
// through the terminal's cache, and it draws its choice lists from the candidates below.
//
// Texts shown by the dialogs are handed in by them, so they keep their own translation context.
class NxBookDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
protected:
    // unreadTip: the tool tip of a list page whose book could not be read.
    NxBookDialog(int terminalId, const QString& unreadTip);
    ~NxBookDialog() override;

    // The cache's sub-list read of the edited terminal (the answer replaces the cache's copy of
    // that book before it returns), and its book store; the request results.
    virtual int requestBook(NxRequestParam& param) = 0;
    virtual int sendBook(NxRequestParam& param) = 0;

    // Mouse tracking, the title row's icon, and the caption, also the window title.
    void initHead(QLabel* icon, QLabel* caption, const QString& title);
    // Cancel rejects, the title row's close button closes.
    void connectCloseButtons(QPushButton* cancel, QPushButton* close);

    // Reads the book of that code; false when the read failed. Such a book must not be stored,
    // since its empty table would replace the server's list: its page is disabled and carries
    // the unread tip.
    bool readBook(int code, QWidget* page);
    // Stores one book as text; a result other than 0 shows `error` (Tips, OK), or for no answer
    // in time that the change may have been made (unknownText), and gives false.
    bool storeBook(int code, const std::string& text, const QString& error);

    // Watches the server's removal of the edited terminal; the dialog connects its cache.
    NxDeletedWatch& deletedWatch() { return *watch; }
    // True, after telling so and closing the dialog, when the server deleted the terminal.
    bool refuseDeleted();

    // The talk and monitor candidates both dialogs offer first, in this order: every call
    // microphone, every LED microphone, every server microphone but `exceptMic` (read under the
    // cache's lock).
    static void forEachMicCandidate(std::optional<int> exceptMic,
                                    const std::function<void(const NxBaseTerminal&)>& add);
    // The sound-source tasks (kind 1) of the task cache, in its order.
    static QList<NxSsTask> soundSourceTasks();
    // Checked when the book lists that id.
    static Qt::CheckState bookState(const QList<NxBookItem>& book, int id);
    // The checked rows of a choice list, from the top, as "type_id" items joined by single
    // blanks: type is typePart applied to the text of column typeColumn, id the row's id.
    static std::string checkedItemsText(const QTableWidget* table, int typeColumn,
                                        const std::function<std::string(const std::string&)>& typePart);
    // The ids of the checked rows, from the top, joined by single blanks.
    static std::string checkedIdsText(const QTableWidget* table);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    NxDragMove drag;
    int terminalId;
    QString unreadTip;
    NxDeletedWatch* watch;
};
