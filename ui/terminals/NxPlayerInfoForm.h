#pragma once

#include "model/devices/NxTerminal.h"
#include "ui/base/NxNoticeBurst.h"
#include "ui/base/NxSlicedFill.h"
#include "ui/base/NxTermTbCtrl.h"

#include <QList>
#include <QMap>
#include <QScopedPointer>
#include <QWidget>

#include <cstddef>
#include <functional>

template <typename Record>
class NxRecordEdit;
class NxVolumeControl;
class QSlider;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class Ui_playerInfoForm;

// The play-terminal page: one row per play terminal or IP amplifier of the play-terminal cache,
// kept in ascending id order; the volume bar, amplifier power, rename and delete act on the
// selected rows through the cache.
class NxPlayerInfoForm : public QWidget, public NxTermTbCtrl
{
    Q_OBJECT
public:
    enum Column {
        TypeColumn, NameColumn, IdColumn, VolumeColumn, StateColumn, AmpColumn, AmpTempColumn,
        SpeakerColumn, IpColumn, ColumnCount
    };

    NxPlayerInfoForm();
    ~NxPlayerInfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;
    void initColumnIndex() override;
    // Inserts the terminal before the first row of a greater id (column 2) and fills it.
    int addTerminalRow(NxTerminal* terminal) override;

    // Sends the volume for the terminal of the id through its edit; false when it was refused or
    // not answered in time (told), `unanswered` then set for the latter. The row and the slider
    // change only when it was sent and answered.
    bool setVolume(int id, int volume, bool& unanswered);
    // The slider shows the volume the cache holds for the terminal of the id.
    void showHeldVolume(int id);
    // Sends each terminal a settings dialog returned, leaving out those the server deleted
    // meanwhile (told by name); a refusal is told once, and no answer in time is told once and
    // the list read again.
    void sendEach(const QList<NxTerminal>& terminals, const std::function<int(const NxTerminal&)>& send);
    // Asks for the list again (after a change whose answer did not come in time); the rows
    // selected now are selected again once it is drawn.
    void rereadKeepingSelection();
    // The id of the selected current row, -1 for none.
    int currentTerminalId();
    // Writes every cell of the row from the terminal.
    void setRow(int row, const NxTerminal& terminal);
    // The row of the terminal of that id, -1 for none; by halving, the rows being in id order.
    int findRowById(int id) override;

    // The look of the page's volume slider; the LED-microphone page uses it too.
    static void sliderStyleSheet(QSlider* slider, const QString& grooveColor, const QString& subPageColor,
                                 const QString& handleColor);
    // GBK to UTF-8 into out (cleared first, NUL-terminated); the bytes written, -1 on failure.
    static int gbkToUtf8(const char* in, size_t inLength, char* out, size_t outSize);

    // The cell texts, bounded: a number outside a table gets the fallback text.
    static QString typeNameText(const NxTerminal& terminal);
    static QString stateText(int state);
    static QString speakerText(int speaker);
    // "The server refused the change of %1." (a change refused after its wait ran out).
    static QString lateChangeRefusedText(const QString& name);

    // True while a refill of a long list is still adding rows (it adds them in slices so the
    // window never freezes).
    bool filling() const { return m_slices.filling() || m_lists.overflowDue(); }

public slots:
    void showTerminals();
    void delTer(int id);
    void updateTer(int id);
    // A removal refused, with the server's text (empty when it sent none).
    void slot_delError(const QString& text);
    void slot_changeRefused(int id);
    void slot_tableItemSelected();
    void slot_setTermClicked();
    void slot_delTermClicked();
    void openAmpClicked();
    void closeAmpClicked();
    void addVolumnReleased();
    void addVolumnPressed();
    void decVolumnPressed();
    void decVolumnReleased();
    void defaultSetClicked();
    void tcpModeClicked();
    void progressVolumnChange(int volumn);
    void ampTmptSetClick();
    void speakerCheckClicked();
    void setSpeakerEn();
    void offAmpSet();
    void doChangeVol();
    void slot_sliderChanged(int volumn);

private:
    void initWindow();
    void initConnect();
    void fillFinished();
    // Selects the rows a keeping fill took (m_reselect, m_reselectCurrent) again.
    void selectKeptRows();
    int insertTerminalRow(const NxTerminal& terminal);
    // The first row of a greater id than `id` (the row count when there is none).
    int rowOfFirstAbove(int id);
    // Writes the cells of one row, items[c] for column c, from the terminal.
    void writeRow(QTableWidgetItem* const* items, const NxTerminal& terminal) const;
    // Removes the terminal's row, also when a refill in progress has yet to draw it.
    void removeTerminalRow(int id);
    // Ids (role 256) of the selected items of one column, in selection order, each once.
    QList<int> selectedIds(int column) const;
    void setAmpPower(int on);
    // States what every edit of a play terminal states (its fields, the cache, the request and
    // its texts); the edit's base is the terminal as its row or dialog opened it.
    void stateEdit(NxRecordEdit<NxTerminal>& edit);
    // After an edit whose send's answer has not come: its late refusal is told by the page.
    void keepUnanswered(const NxRecordEdit<NxTerminal>& edit);

    QScopedPointer<Ui_playerInfoForm> ui;
    NxVolumeControl* m_volume = nullptr;
    QTimer* m_speakerTimer = nullptr;
    QTimer* m_ampTimer = nullptr;

    // The refill in progress: a (shared) copy of the cache's list; ids changed or removed meanwhile
    // are redrawn or removed when it ends.
    QList<NxTerminal> m_fill;
    // A list asked for again (rereadKeepingSelection) whose fill has not started yet.
    bool m_rereadPending = false;
    // The fill in progress ends by selecting these again (and the current row's id), unless the
    // operator selected rows while it ran.
    bool m_fillKeeps = false;
    QList<int> m_reselect;
    int m_reselectCurrent = -1;
    NxSlicedFill m_slices;
    // The cache announces each pushed terminal of a new id as a new list: the first list notice
    // of a turn refills at once, the others of that turn are one more refill in the next turn.
    NxNoticeBurst m_lists{1, [this] { showTerminals(); }};
    // Terminals (id, name) whose volume, name or power change got no answer in time.
    QMap<int, QString> m_unansweredChanges;
};
