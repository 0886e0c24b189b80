#pragma once

#include "model/services/NxMediaFile.h"
#include "ui/tasks/NxMediaTableCtrl.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class NxSsTask;
class NxTaskMediaListViewCtrl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QObject;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;
class QTimeEdit;

// Separator of the media paths in a file task's content.
extern const char nxContentSeparator[];
// Longest text-to-speech text, in characters.
constexpr int NxTtsMaxChars = 200;

// The full server paths of the play list (UTF-8), joined by "@#$%".
std::string nxJoinContentPaths(const QList<NxMediaFile_t>& playList);

// The play-time or play-count choice of the two task editors: two exclusive boxes, a count field
// (0..9999) and an "hh:mm:ss" time field, each field enabled only while its box is ticked.
struct NxPlayModeFields
{
    QCheckBox* timeBox = nullptr;
    QCheckBox* countBox = nullptr;
    QLineEdit* countEdit = nullptr;
    QTimeEdit* timeEdit = nullptr;

    // Groups the boxes and sets the fields up (group and validator owned by `owner`), then loads
    // the task: a new one (id 0) plays once with 00:01:00 proposed, an existing one its count, or
    // its duration when the count is 0.
    void load(const NxSsTask& task, QObject* owner) const;
    // A box changed: its field follows it; a time of 00:00:00 becomes 00:01:00, a count of 0
    // becomes 1.
    void timeBoxChanged() const;
    void countBoxChanged() const;
};

// The widgets of an editor's content pages.
struct NxTaskContentWidgets
{
    QComboBox* typeBox = nullptr;
    QStackedWidget* stack = nullptr;
    QTableWidget* fileTable = nullptr;
    QTableWidget* playTable = nullptr;
    QTableWidget* capTable = nullptr;
    QTextEdit* ttsEdit = nullptr;
    QLabel* sizeLabel = nullptr;
    // The task editor sizes the media table's size column to its contents; the sound-source
    // editor lets every column stretch.
    bool sizeColumnToContents = false;
};

// What a task plays, shared by the two task editors: the broadcast-type choice, the play list of
// media files chosen through the editor's own media browser, the capture-unit choice and the
// text-to-speech text with its counter.
//
// The browser is this editor's: it is registered as the file client's receiver of task
// listings (never as the media page's view, whose listings it would take) and unregistered and
// deleted with the content, so the client never reaches a browser whose table is gone.
//
// Play-list entries keep the full server path in `fileName` and the shown name in `name`.
class NxTaskContent
{
public:
    // capHeaders: the three headers of the capture table, translated by the editor.
    NxTaskContent(const NxTaskContentWidgets& widgets, const QStringList& capHeaders);
    ~NxTaskContent();
    NxTaskContent(const NxTaskContent&) = delete;
    NxTaskContent& operator=(const NxTaskContent&) = delete;

    // Loads everything from the record: type entries, play list (with the browser at the media
    // root), capture table, stack page, chosen unit, text and counter.
    void load(const NxSsTask& task);

    // Appends the selected file rows of the media table (column 0) to the play list. Names the
    // content cannot hold are not added; they are returned for the editor's message.
    QStringList addSelectedFiles();
    // Removes play-list entry `row` and its table row.
    void removePlayRow(int row);
    // Removes every selected row of the play table.
    void removeSelectedPlayRows();
    void moveUp();
    void moveDown();
    const QList<NxMediaFile_t>& playList() const { return m_playList; }
    std::string fileContent() const { return nxJoinContentPaths(m_playList); }

    void capItemClicked(QTableWidgetItem* item);
    void capCellChanged(int row, int col);
    // Id of the checked capture unit, -1 when none is checked.
    int chosenCapId() const;

    // Keeps the text at 200 characters and updates the counter.
    void textChanged();
    // The text as UTF-8 (the locale's 8-bit form after start-up).
    std::string ttsContent() const;

    // Type of the current entry of the type box (1..3; 0 without an entry).
    int currentType() const;
    NxTaskMediaListViewCtrl* browser() const { return m_browser; }

private:
    void initTypes(int broadcastType);
    void initPlayTable(const NxSsTask& task);
    void initMediaListView();
    void initCapTable(const QStringList& headers);
    void fillCapTable();
    void fillPlayList();
    void selectCapTerminal(int id);
    void showCounter();
    void appendEntry(const QString& name, const QString& path);

    NxTaskContentWidgets w;
    NxTaskMediaListViewCtrl* m_browser = nullptr;
    NxMediaTableCtrl m_mediaTableCtrl;
    NxMediaTableCtrl m_playTableCtrl;
    QList<NxMediaFile_t> m_playList;
    std::vector<std::string> m_paths;
    int m_chosenCapRow = -1;
};
