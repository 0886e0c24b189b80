#pragma once

#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QRect>
#include <QScopedPointer>
#include <QString>

#include <functional>
#include <string>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStatusBar;
namespace Ui { class InfoCenterMgrClass; }

// Toggles the main window between maximised and normal on a double click of its title widget.
class NxTitleDClicked : public QObject
{
public:
    NxTitleDClicked(QWidget* window, QObject* title);

    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual bool onTitleEvent(QObject* watched, QEvent* event);

private:
    QWidget* window;
    QObject* title;
};

// The console's main window: title bar with the navigation list, the buttons of the current
// navigation entry, the server clock, and the page stack. Pages made at start-up exist from
// construction; the others are made on the first click of their button and kept.
class InfoCenterMgr : public ShadowWidget<QMainWindow>
{
    Q_OBJECT
public:
    // Where the clock reads the server's time text from and how it asks for it; both default to
    // the process-wide centre.
    using TimeReader = std::function<std::string()>;
    static void setTimeSource(TimeReader read, std::function<void()> request);

    explicit InfoCenterMgr(int windowMode, QWidget* parent = nullptr);
    ~InfoCenterMgr() override;

    bool isMaximised() const { return maximised; }
    QPushButton* currentPageButton() const { return currentButton; }
    QListWidget* titlesList() const { return titlesListWidget; }
    QWidget* currentPage() const;
    // One clock step, as the 1000 ms timer does it.
    void clockTick();
    // The server's moment plus the time elapsed since it was taken, 0 while there is none.
    quint64 serverSeconds() const;

    // A server time text as a moment in seconds since 1970; 0 (no server time) for an empty
    // text, a text that is not a number, or a value that is not positive.
    static quint64 parseServerTime(const std::string& text);

public slots:
    void normalWindow();
    void maxWindow();
    void showTopTermMgr();
    void showTopTaskMgr();
    void showTopSettingMgr();
    void showPlayerInfoForm();
    void showMicInfoForm();
    void showTtsInfoForm();
    void showCaptureInfoForm();
    void showD52InfoForm();
    void showD54InfoForm();
    void showD62InfoForm();
    void showFAlarmInfoForm();
    void showMediaInfoForm();
    void showMicGroupInfoForm();
    void showRegionInfoForm();
    void showSystemSetForm();
    void showSsTaskInfoForm();
    void showManualTaskInfoForm();
    void showTimerTaskInfoForm();
    void showSdkTaskInfoForm();
    void showUserLogInfoForm();
    void showTalkLogInfoForm();
    void showTermLogInfoForm();
    void showTalkRecordInfoForm();
    void changePage(QListWidgetItem* current, QListWidgetItem* previous);
    void slot_scrollCaption();
    void slot_setTitleName(QString name);
    // Shows a title without storing it (the system page's default name).
    void slot_showTitleName(QString name);

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void initWindow();
    void initTitlesList();
    void initTitleButtons();
    void initConnect();
    void startClock();
    void showClock(const QDateTime& moment);
    void showPage(QWidget*& page, QPushButton* button, const std::function<QWidget*()>& make);

    QString caption;
    int captionOffset = 0;
    bool maximised = false;
    QPushButton* currentButton = nullptr;
    QListWidget* titlesListWidget = nullptr;

    QWidget* ssTaskPage = nullptr;
    QWidget* manualTaskPage = nullptr;
    QWidget* sdkTaskPage = nullptr;
    QWidget* timerTaskPage = nullptr;
    QWidget* playerPage = nullptr;
    QWidget* micPage = nullptr;
    QWidget* capPage = nullptr;
    QWidget* ttsPage = nullptr;
    QWidget* d52Page = nullptr;
    QWidget* d54Page = nullptr;
    QWidget* d62Page = nullptr;
    QWidget* fAlarmPage = nullptr;
    QWidget* mediaPage = nullptr;
    QWidget* micGroupPage = nullptr;
    QWidget* regionPage = nullptr;
    QWidget* systemPage = nullptr;
    QWidget* userLogPage = nullptr;
    QWidget* talkLogPage = nullptr;
    QWidget* termLogPage = nullptr;
    QWidget* talkRecordPage = nullptr;

    QStatusBar* statusBar = nullptr;
    QRect normalGeometry;
    QScopedPointer<Ui::InfoCenterMgrClass> ui;
    NxDragMove drag;
    int clockTimerId = 0;
    // The server's moment and the monotonic clock's reading (NxClock) when it was taken. Ticks
    // are lost while the GUI thread is held, so the clock adds the time that elapsed, not ticks.
    quint64 serverTime = 0;
    qint64 serverTimeTakenMs = 0;
};
