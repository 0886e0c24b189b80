#pragma once

#include "model/services/NxSsTask.h"
#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"
#include "ui/tasks/NxTaskContent.h"
#include "ui/tasks/NxTaskEditors.h"

#include <QMap>
#include <QString>
#include <QTime>

#include <functional>
#include <memory>

class NxDeletedWatch;
template <typename Record>
class NxRecordEdit;
class NxTaskMediaListViewCtrl;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidgetItem;

// The widgets both task editors' forms have under the same names.
struct NxTaskEditWidgets
{
    QLabel* iconLabel = nullptr;
    QPushButton* closeBtn = nullptr;
    QPushButton* okBtn = nullptr;
    QPushButton* cancelBtn = nullptr;
    QLineEdit* nameEdit = nullptr;
    QSpinBox* volSpinBox = nullptr;
    QSlider* volSlider = nullptr;
    NxPlayModeFields playMode;
    NxTaskContentWidgets content;
};

// The shared widgets of a generated editor form, found by their object names.
template <class Form>
NxTaskEditWidgets nxTaskEditWidgets(const Form& ui)
{
    NxTaskEditWidgets w;
    w.iconLabel = ui.iconLabel;
    w.closeBtn = ui.dialogCloseBtn;
    w.okBtn = ui.fOkBtn;
    w.cancelBtn = ui.fCancelBtn;
    w.nameEdit = ui.fNameEdit;
    w.volSpinBox = ui.fVolSpinBox;
    w.volSlider = ui.fVolSlider;
    w.playMode = {ui.fPlayTimeCheckBox, ui.fPlayCountCheckBox, ui.fPlayCountLineEdit, ui.fPlayTimeEdit};
    w.content.typeBox = ui.fTypeComboBox;
    w.content.stack = ui.fStackedWidget;
    w.content.fileTable = ui.fFileTableWidget;
    w.content.playTable = ui.fPlayTableWidget;
    w.content.capTable = ui.fCapTableWidget;
    w.content.ttsEdit = ui.fTtsContentTextEdit;
    w.content.sizeLabel = ui.fSizeLabel;
    return w;
}

// The editor's messages and capture headers. Each editor words them in its own translation
// context; some of the timer-task editor's are fixed Chinese texts.
struct NxTaskEditTexts
{
    QString idHeader;
    QString ipHeader;
    QString emptyName;
    QString noPlayMode;
    QString zeroTime;
    QString zeroCount;
    QString noPlayFile;
    QString noCapUnit;
    QString emptyTts;
    // The names that cannot go into the content follow, one a line, in place of %1.
    QString refusedNames;
};

// What the sound-source editor and the timer-task editor share: the frameless window that the
// mouse drags, the name, the volume, the play-time or play-count choice, the content pages and
// their checks, and the commit step. A derived editor builds its form, hands its widgets to
// initEditor() and adds its own parts; its OK slot runs the checks in its order and then
// acceptIfCommitted(). Texts are taken from texts() when they are shown.
class NxBaseTaskEditDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    explicit NxBaseTaskEditDialog(NxSsTask* task);
    ~NxBaseTaskEditDialog() override;

    // How the OK sends, once every check passed: through the edit (NxRecordEdit), which merges
    // the operator's changes over the server's record and settles an unanswered send. Without
    // one the editor only fills the record and the caller saves it.
    using Commit = NxTaskEditors::Commit;
    void setCommit(Commit commit);

    NxTaskMediaListViewCtrl* mediaBrowser() const;

    // Shows the editor with its layout settled before the window's first paint (see the .cpp).
    void setVisible(bool visible) override;

public slots:
    virtual void slot_okClicked() = 0;
    void slot_stateChanged(int state);
    void slot_setPlayTimeStateChanged(int state);
    void slot_setPlayCountsStateChanged(int state);
    void slot_capTableItemClicked(QTableWidgetItem* item);
    void slot_capTableCellChanged(int row, int col);
    void slot_addPlayFile(int row, int col);
    void slot_textChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Sets the window up, runs initTexts(), loads volume, play mode and content from the record
    // and connects the shared widgets.
    void initEditor(const NxTaskEditWidgets& widgets);
    // Title, window title and name field of a new or an existing task.
    virtual void initTexts() = 0;
    virtual NxTaskEditTexts texts() const = 0;

    // Each check shows its text and returns false on a refusal; what it checked is written into
    // the record.
    bool checkNameVolume();
    bool checkPlayMode();
    // The chosen type's content: play files, a capture unit or a text to speak.
    bool checkContent();
    // The send through the edit, when a commit is set, and then accept(); a refused or
    // unanswered send, or a cancelled question, keeps the dialog open. A task the server deleted
    // meanwhile is told of and the editor closes without any send. Play terminals the server
    // deleted meanwhile are left out of what is sent, named.
    void acceptIfCommitted();
    // States the fields this editor edits, each as the question shows it.
    virtual void stateFields(NxRecordEdit<NxSsTask>& edit) const;
    // Runs every check of the OK, whatever each finds, with no message: what the widgets show.
    virtual void readAll() = 0;
    // At the end of a derived constructor, once every widget shows the record: what they show
    // is what the operator's changes are measured from.
    void editorReady();
    // Reads the widgets again into what they showed at opening, through `read` (a part of the
    // editor filled late, such as a terminal list whose answer came after the opening).
    void readOpenedAgain(const std::function<void()>& read);
    // True while readAll() runs for the widgets' values: the checks tell nothing and change no
    // widget.
    bool quiet() const { return m_quiet; }

    bool fail(const QString& text);
    void showRefusedNames(const QStringList& names);

    NxSsTask* task;
    std::unique_ptr<NxTaskContent> content;

private:
    NxDragMove drag;
    NxTaskEditWidgets w;
    Commit m_commit;
    // The record as the editor opened on it, and as its widgets showed it.
    NxSsTask m_base;
    NxSsTask m_opened;
    bool m_quiet = false;
    std::unique_ptr<NxRecordEdit<NxSsTask>> m_edit;
    // Names of the task's play terminals at opening, for telling one the server deleted.
    QMap<int, QString> m_terminalNames;
    NxDeletedWatch* m_deletedTerminals = nullptr;
    // Takes the play terminals the server deleted meanwhile out of the record, naming them.
    void leaveOutDeletedTerminals(NxSsTask& sent);
    // The widgets read into a copy of the opening record, quietly.
    NxSsTask readQuietly();
    NxDeletedWatch* m_deleted = nullptr; // an existing task's removal by the server
    // A stored duration of a day or more, which the time field can only show within the day,
    // and the time it shows for it: kept at OK while the time is left as shown.
    int m_longDuration = 0;
    QTime m_longDurationShown;
};
