/*
 * Runs the console's main window: its title bar, page navigation and server clock. A row of the
 * navigation list goes through changePage, and a button goes directly, to a slot that hands its
 * page pointer, button and factory to showPage, which makes a page that is still missing and
 * raises it in the stack. initWindow has to make the start-up pages before the navigation list,
 * because selecting the first row opens one at once. The clock polls until it has a server time,
 * then counts on from it by the monotonic clock, and shows local time meanwhile.
 */
#include "ui/app/InfoCenterMgr.h"

#include "core/NxClock.h"
#include "core/NxConfigValue.h"
#include "core/NxManageCenter.h"
#include "core/NxProcessSettings.h"
#include "ui/base/NxPeerText.h"
#include "ui_fInfoCenterMgr.h"
#include "ui/system/NxMediaMgrForm.h"
#include "ui/system/NxSystemSettingForm.h"
#include "ui/system/NxTalkLogInfoForm.h"
#include "ui/system/NxTalkRecordForm.h"
#include "ui/system/NxTermLogInfoForm.h"
#include "ui/system/NxUserLogInfoForm.h"
#include "ui/tasks/NxPlanTaskMgrForm.h"
#include "ui/tasks/NxSsTaskMgrForm.h"
#include "ui/tasks/NxTimerTaskMgrForm.h"
#include "ui/terminals/NxCapInfoForm.h"
#include "ui/terminals/NxD52InfoForm.h"
#include "ui/terminals/NxD54InfoForm.h"
#include "ui/terminals/NxD62InfoForm.h"
#include "ui/terminals/NxFAlarmInfoForm.h"
#include "ui/terminals/NxMicGroupInfoForm.h"
#include "ui/terminals/NxMicInfoForm.h"
#include "ui/terminals/NxPlayerInfoForm.h"
#include "ui/terminals/NxRegionMgrForm.h"
#include "ui/terminals/NxTtsInfoForm.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QStatusBar>
#include <QTimerEvent>

namespace {
// Shared by the whole process, not held per window. Each function is checked on its own, so an
// empty one falls back to g_manageCenter even when the other is set.
InfoCenterMgr::TimeReader timeReader;
std::function<void()> timeRequest;

std::string readSystemTime()
{
    // With neither a reader nor a centre the text is empty, which parseServerTime turns into 0, so
    // the clock falls back to local time.
    if (timeReader)
        return timeReader();
    return g_manageCenter ? g_manageCenter->systemTime() : std::string();
}

void requestSystemTime()
{
    if (timeRequest)
        timeRequest();
    else if (g_manageCenter)
        g_manageCenter->getSystemTime();
}

// The hover and pressed rules set only the image, so the background of the first rule stays in
// those states.
const char* const buttonStyleMax =
    "QPushButton { background: #334148; border-image: url(:/images/button/maximize_btn_normal.png); }"
    "QPushButton:hover { border-image: url(:/images/button/maximize_btn_hover.png); }"
    "QPushButton:pressed { border-image: url(:/images/button/maximize_btn_pressed.png); }";
const char* const buttonStyleNormal =
    "QPushButton { background: #334148; border-image: url(:/images/button/show_normal_btn_normal.png); }"
    "QPushButton:hover { border-image: url(:/images/button/show_normal_btn_hover.png); }"
    "QPushButton:pressed { border-image: url(:/images/button/show_normal_btn_pressed.png); }";
}

// Call this before constructing a window: the constructor sends its request through startClock,
// and a source set later is only read from, by the ticks that still wait for a time. Passing empty
// functions brings the default back.
void InfoCenterMgr::setTimeSource(TimeReader read, std::function<void()> request)
{
    timeReader = std::move(read);
    timeRequest = std::move(request);
}

quint64 InfoCenterMgr::parseServerTime(const std::string& text)
{
    bool ok = false;
    // The conversion also fails for a number beyond the qint64 range, so such a text gives 0 too,
    // and a result can be cast back to qint64 without loss. For example " 1700000000\n" gives
    // 1700000000, while "12.5" and "-5" give 0.
    const qint64 value = QString::fromStdString(text).trimmed().toLongLong(&ok);
    return ok && value > 0 ? quint64(value) : 0;
}

NxTitleDClicked::NxTitleDClicked(QWidget* window, QObject* title)
    : QObject(window)
    , window(window)
    , title(title)
{
}

// The result of onTitleEvent is not used, and the base class returns false, so the title widget
// still receives its events, the double click included.
bool NxTitleDClicked::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWidgetType() && watched == title)
        onTitleEvent(watched, event);
    return QObject::eventFilter(watched, event);
}

bool NxTitleDClicked::onTitleEvent(QObject*, QEvent* event)
{
    // The cast gives null when the window is of another class, and a double click then does
    // nothing.
    auto* main = qobject_cast<InfoCenterMgr*>(window);
    if (main && event->type() == QEvent::MouseButtonDblClick) {
        if (main->isMaximised())
            main->normalWindow();
        else
            main->maxWindow();
    }
    return false;
}

InfoCenterMgr::InfoCenterMgr(int windowMode, QWidget* parent)
    : ShadowWidget<QMainWindow>(parent)
    , ui(new Ui::InfoCenterMgrClass)
    , drag(this)
{
    // Creates the widgets that ui points to, so it has to come before the init methods, which use
    // them.
    ui->setupUi(this);
    initWindow();
    initConnect();
    // The filter is owned by the window so it goes with it.
    ui->title_widget->installEventFilter(new NxTitleDClicked(this, ui->title_widget));
    normalGeometry = geometry();
    startClock();
    if (windowMode != 0)
        maxWindow();
}

// Defined here, where the generated ui class is complete: the header only declares that class, and
// QScopedPointer needs the full type to delete it.
InfoCenterMgr::~InfoCenterMgr() = default;

void InfoCenterMgr::initWindow()
{
    setWindowIcon(QIcon(":/images/info32x32.png"));
    ui->icon_le->setPixmap(QPixmap(":/images/info32x32.png"));
    // Stands only until the system page, made further down, supplies its name.
    slot_showTitleName(QString::fromUtf8("管理中心"));

    // A new page button needs a row here for its icon and a row in initConnect for its slot.
    const struct {
        QPushButton* button;
        const char* icon;
    } icons[] = {
        {ui->fSsTaskMgrBtn, ":/images/task_ss.png"},
        {ui->fTimerTaskMgrBtn, ":/images/task_timer.png"},
        {ui->fManualTaskMgrBtn, ":/images/task_manual.png"},
        {ui->fSdkTaskMgrBtn, ":/images/task_sdk.png"},
        {ui->fPlayerMgrBtn, ":/images/player_term.png"},
        {ui->fMicMgrBtn, ":/images/server_mic.png"},
        {ui->fCallMicMgrBtn, ":/images/call_mic.png"},
        {ui->fEmMicMgrBtn, ":/images/alarm_info.png"},
        {ui->fCapMgrBtn, ":/images/plate_svr.png"},
        {ui->fTtsMgrBtn, ":/images/term_tts.png"},
        {ui->fFAlarmMgrBtn, ":/images/term_falarm.png"},
        {ui->fD62MgrBtn, ":/images/term_d62.png"},
        {ui->fMediaMgrBtn, ":/images/media_mgr.png"},
        {ui->fMicGroupMgrBtn, ":/images/server_group.png"},
        {ui->fRegionMgrBtn, ":/images/region_mgr.png"},
        {ui->fSystemSetMgrBtn, ":/images/parameter_setting.png"},
        {ui->fUserLogMgrBtn, ":/images/userlog.png"},
        {ui->fTalkLogMgrBtn, ":/images/talklog.png"},
        {ui->fTermLogMgrBtn, ":/images/termlog.png"},
        {ui->fTalkRecordMgrBtn, ":/images/talk_record.png"},
    };
    for (const auto& entry : icons)
        entry.button->setIcon(QIcon(entry.icon));

    ui->show_normal_btn->hide();
    ui->left_title_widget->hide();

    // These pages have to exist before initTitlesList runs, since its setCurrentRow(0) already
    // opens ssTaskPage. With the order swapped, showPage would find a null pointer and make its
    // own page, and the assignment here would then replace that pointer with a second page.
    ssTaskPage = new NxPlanTaskMgrForm();
    playerPage = new NxPlayerInfoForm();
    micPage = new NxMicInfoForm();
    d62Page = new NxD62InfoForm();
    mediaPage = new NxMediaMgrForm();
    micGroupPage = new NxMicGroupInfoForm();
    // Held under its own type as well, because systemPage is a plain QWidget pointer and the name
    // and the two title signals below belong to the form.
    auto* system = new NxSystemSettingForm();
    systemPage = system;

    // Shown, not stored: config.ini's title changes only when a name comes from the server.
    slot_showTitleName(system->systemName());

    // showPage adds only the pages it makes itself, so these must be added here; setCurrentWidget
    // works only with a widget that is already in the stack. The stack takes ownership, and the
    // members just point to the pages.
    for (QWidget* page : {ssTaskPage, playerPage, micPage, d62Page, mediaPage, micGroupPage, systemPage})
        ui->fCenterRightStacked->addWidget(page);

    // Both signals change the title shown, but only sendTitleString leads on to storing the name.
    connect(system, &NxSystemSettingForm::sendTitleString, this, &InfoCenterMgr::slot_setTitleName);
    connect(system, &NxSystemSettingForm::showTitleString, this, &InfoCenterMgr::slot_showTitleName);

    // Selects the first row, so by the end of this call a page is open and currentButton is set.
    initTitlesList();

    statusBar = new QStatusBar;
    ui->statusLayout->addWidget(statusBar);

    initTitleButtons();

    // Only hidden: initConnect still connects them and their slots can still be called. The D62
    // and microphone group pages are made at start-up all the same.
    for (QPushButton* hidden : {ui->fSdkTaskMgrBtn, ui->fCallMicMgrBtn, ui->fEmMicMgrBtn, ui->fD62MgrBtn,
                                ui->fMicGroupMgrBtn, ui->fTalkLogMgrBtn})
        hidden->hide();

    maxWindow();
}

void InfoCenterMgr::initTitlesList()
{
    titlesListWidget = new QListWidget;
    titlesListWidget->setObjectName(QStringLiteral("titlesListWidget"));
    titlesListWidget->setViewMode(QListView::IconMode);
    titlesListWidget->setMinimumSize(350, 80);
    titlesListWidget->setMaximumSize(1000, 80);
    titlesListWidget->setIconSize(QSize(32, 32));
    titlesListWidget->setMovement(QListView::Static);
    titlesListWidget->setResizeMode(QListView::Adjust);
    titlesListWidget->setSpacing(6);
    titlesListWidget->setAutoScrollMargin(8);
    titlesListWidget->setStyleSheet(QStringLiteral("color:#ffffff;"));

    // The order is a contract: a row's number is the page index in fCenterLeftStacked and the case
    // in changePage, and "Record" is hidden below by its index 4. The texts are only marked here
    // and translated by tr() in the loop, so the trailing space in "Advanced Setup " is part of
    // its translation key.
    const struct {
        const char* text;
        const char* icon;
    } entries[] = {
        {QT_TR_NOOP("Programme Source"), ":/images/top_task32px.png"},
        {QT_TR_NOOP("Terminal Manage"), ":/images/top_terminal32px.png"},
        {QT_TR_NOOP("Advanced Setup "), ":/images/top_setting32px.png"},
        {QT_TR_NOOP("User Log"), ":/images/top_log32px.png"},
        {QT_TR_NOOP("Record"), ":/images/top_record.png"},
    };
    for (const auto& entry : entries) {
        // Passing the list to the constructor appends the item and gives the list ownership of it.
        auto* item = new QListWidgetItem(QIcon(entry.icon), tr(entry.text), titlesListWidget);
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    // Hidden, and neither selectable nor enabled: the list's End key and its keyboard search
    // take hidden rows too, and would open a page the navigation does not offer.
    titlesListWidget->item(4)->setHidden(true);
    titlesListWidget->item(4)->setFlags(Qt::NoItemFlags);

    // Connected before the first row is selected, so that this selection already runs changePage.
    // The other way round, currentButton would stay null at start-up and no button would be marked
    // as the current one.
    connect(titlesListWidget, &QListWidget::currentItemChanged, this, &InfoCenterMgr::changePage);
    titlesListWidget->setCurrentRow(0);
    ui->TopLayout->addWidget(titlesListWidget);
}

void InfoCenterMgr::initTitleButtons()
{
    // Replaces the window flags and removes the system's frame, so the title bar's own buttons,
    // connected in initConnect, and the drag member take over what the frame would offer.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_MouseTracking);
    for (QPushButton* button : {ui->mini_btn, ui->close_btn, ui->max_btn, ui->show_normal_btn})
        button->setFixedSize(23, 25);
    ui->max_btn->setStyleSheet(QString::fromLatin1(buttonStyleMax));
    ui->show_normal_btn->setStyleSheet(QString::fromLatin1(buttonStyleNormal));
}

void InfoCenterMgr::initConnect()
{
    // One member pointer type fits the whole table, so a slot listed here must return void and
    // take no arguments. The bool that clicked carries is dropped by connect.
    const struct {
        QPushButton* button;
        void (InfoCenterMgr::*slot)();
    } buttons[] = {
        {ui->fSsTaskMgrBtn, &InfoCenterMgr::showSsTaskInfoForm},
        {ui->fTimerTaskMgrBtn, &InfoCenterMgr::showTimerTaskInfoForm},
        {ui->fManualTaskMgrBtn, &InfoCenterMgr::showManualTaskInfoForm},
        {ui->fSdkTaskMgrBtn, &InfoCenterMgr::showSdkTaskInfoForm},
        {ui->fPlayerMgrBtn, &InfoCenterMgr::showPlayerInfoForm},
        {ui->fMicMgrBtn, &InfoCenterMgr::showMicInfoForm},
        {ui->fCallMicMgrBtn, &InfoCenterMgr::showD52InfoForm},
        {ui->fEmMicMgrBtn, &InfoCenterMgr::showD54InfoForm},
        {ui->fCapMgrBtn, &InfoCenterMgr::showCaptureInfoForm},
        {ui->fTtsMgrBtn, &InfoCenterMgr::showTtsInfoForm},
        {ui->fFAlarmMgrBtn, &InfoCenterMgr::showFAlarmInfoForm},
        {ui->fD62MgrBtn, &InfoCenterMgr::showD62InfoForm},
        {ui->fMediaMgrBtn, &InfoCenterMgr::showMediaInfoForm},
        {ui->fMicGroupMgrBtn, &InfoCenterMgr::showMicGroupInfoForm},
        {ui->fRegionMgrBtn, &InfoCenterMgr::showRegionInfoForm},
        {ui->fSystemSetMgrBtn, &InfoCenterMgr::showSystemSetForm},
        {ui->fUserLogMgrBtn, &InfoCenterMgr::showUserLogInfoForm},
        {ui->fTalkLogMgrBtn, &InfoCenterMgr::showTalkLogInfoForm},
        {ui->fTermLogMgrBtn, &InfoCenterMgr::showTermLogInfoForm},
        {ui->fTalkRecordMgrBtn, &InfoCenterMgr::showTalkRecordInfoForm},
    };
    for (const auto& entry : buttons)
        connect(entry.button, &QPushButton::clicked, this, entry.slot);
    connect(ui->close_btn, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->max_btn, &QPushButton::clicked, this, &InfoCenterMgr::maxWindow);
    connect(ui->show_normal_btn, &QPushButton::clicked, this, &InfoCenterMgr::normalWindow);
    connect(ui->mini_btn, &QPushButton::clicked, this, &QWidget::showMinimized);
}

QWidget* InfoCenterMgr::currentPage() const
{
    return ui->fCenterRightStacked->currentWidget();
}

// The page is taken by reference so that a page made here is stored in the caller's member and
// found again on the next call; make runs only while that member is null.
void InfoCenterMgr::showPage(QWidget*& page, QPushButton* button, const std::function<QWidget*()>& make)
{
    if (!page) {
        page = make();
        ui->fCenterRightStacked->addWidget(page);
    }
    // The old button is enabled before the new one is disabled. When both are the same button, as
    // when changePage reopens the page already shown, it therefore ends up disabled, as it should
    // be while its page is open.
    if (currentButton)
        currentButton->setEnabled(true);
    QFont font = button->font();
    font.setWeight(QFont::Bold);
    button->setFont(font);
    button->setEnabled(false);
    currentButton = button;
    ui->fCenterRightStacked->setCurrentWidget(page);
}

void InfoCenterMgr::showTopTermMgr() {}
void InfoCenterMgr::showTopTaskMgr() {}
void InfoCenterMgr::showTopSettingMgr() {}

void InfoCenterMgr::showPlayerInfoForm()
{
    showPage(playerPage, ui->fPlayerMgrBtn, [] { return new NxPlayerInfoForm(); });
}

void InfoCenterMgr::showMicInfoForm()
{
    showPage(micPage, ui->fMicMgrBtn, [] { return new NxMicInfoForm(); });
}

void InfoCenterMgr::showTtsInfoForm()
{
    showPage(ttsPage, ui->fTtsMgrBtn, [] { return new NxTtsInfoForm(); });
}

void InfoCenterMgr::showCaptureInfoForm()
{
    showPage(capPage, ui->fCapMgrBtn, [] { return new NxCapInfoForm(); });
}

void InfoCenterMgr::showD52InfoForm()
{
    showPage(d52Page, ui->fCallMicMgrBtn, [] { return new NxD52InfoForm(nullptr); });
}

void InfoCenterMgr::showD54InfoForm()
{
    showPage(d54Page, ui->fEmMicMgrBtn, [] { return new NxD54InfoForm(nullptr); });
}

void InfoCenterMgr::showD62InfoForm()
{
    showPage(d62Page, ui->fD62MgrBtn, [] { return new NxD62InfoForm(); });
}

void InfoCenterMgr::showFAlarmInfoForm()
{
    showPage(fAlarmPage, ui->fFAlarmMgrBtn, [] { return new NxFAlarmInfoForm(); });
}

void InfoCenterMgr::showMediaInfoForm()
{
    showPage(mediaPage, ui->fMediaMgrBtn, [] { return new NxMediaMgrForm(); });
}

void InfoCenterMgr::showMicGroupInfoForm()
{
    showPage(micGroupPage, ui->fMicGroupMgrBtn, [] { return new NxMicGroupInfoForm(nullptr); });
}

void InfoCenterMgr::showRegionInfoForm()
{
    showPage(regionPage, ui->fRegionMgrBtn, [] { return new NxRegionMgrForm(nullptr); });
}

void InfoCenterMgr::showSystemSetForm()
{
    showPage(systemPage, ui->fSystemSetMgrBtn, [] { return new NxSystemSettingForm(); });
}

// The page here is an NxPlanTaskMgrForm. NxSsTaskMgrForm serves the manual and SDK pages instead,
// as two separate objects that differ in the number passed to them.
void InfoCenterMgr::showSsTaskInfoForm()
{
    showPage(ssTaskPage, ui->fSsTaskMgrBtn, [] { return new NxPlanTaskMgrForm(); });
}

void InfoCenterMgr::showManualTaskInfoForm()
{
    showPage(manualTaskPage, ui->fManualTaskMgrBtn, [] { return new NxSsTaskMgrForm(2); });
}

void InfoCenterMgr::showTimerTaskInfoForm()
{
    showPage(timerTaskPage, ui->fTimerTaskMgrBtn, [] { return new NxTimerTaskMgrForm(3); });
}

void InfoCenterMgr::showSdkTaskInfoForm()
{
    showPage(sdkTaskPage, ui->fSdkTaskMgrBtn, [] { return new NxSsTaskMgrForm(4); });
}

void InfoCenterMgr::showUserLogInfoForm()
{
    showPage(userLogPage, ui->fUserLogMgrBtn, [] { return new NxUserLogInfoForm(nullptr); });
}

void InfoCenterMgr::showTalkLogInfoForm()
{
    showPage(talkLogPage, ui->fTalkLogMgrBtn, [] { return new NxTalkLogInfoForm(nullptr); });
}

void InfoCenterMgr::showTermLogInfoForm()
{
    showPage(termLogPage, ui->fTermLogMgrBtn, [] { return new NxTermLogInfoForm(nullptr); });
}

void InfoCenterMgr::showTalkRecordInfoForm()
{
    // The page places its download notices in the central widget.
    QWidget* central = ui->centralWidget;
    showPage(talkRecordPage, ui->fTalkRecordMgrBtn, [central] { return new NxTalkRecordForm(central); });
}

// Switches the left stack to the buttons of the chosen entry, then opens that entry's first page.
// Row 1, for instance, brings up left page 1 and the player page.
void InfoCenterMgr::changePage(QListWidgetItem* current, QListWidgetItem* previous)
{
    // The current item is null when the list loses its selection; the previous one then keeps its
    // page open. With neither there is nothing to show.
    QListWidgetItem* item = current ? current : previous;
    if (!item)
        return;
    const int row = titlesListWidget->row(item);
    ui->fCenterLeftStacked->setCurrentIndex(row);
    switch (row) {
    case 0: showSsTaskInfoForm(); break;
    case 1: showPlayerInfoForm(); break;
    case 2: showMediaInfoForm(); break;
    case 3: showUserLogInfoForm(); break;
    case 4: showTalkRecordInfoForm(); break;
    default: break;
    }
}

void InfoCenterMgr::slot_scrollCaption()
{
    // The return also protects the step below, where an empty caption would mean a modulo by zero.
    if (caption.isEmpty()) {
        ui->fScrollText->clear();
        return;
    }
    // The offset wraps at the caption's length: for "ABC", starting from 0, the texts are "BC",
    // "C" and then "ABC" again.
    captionOffset = (captionOffset + 1) % caption.size();
    ui->fScrollText->setText(caption.mid(captionOffset));
}

void InfoCenterMgr::slot_setTitleName(QString name)
{
    slot_showTitleName(name);
    // An empty name means the server's has not arrived yet: the stored title stays. The store
    // writes only a changed title and keeps every other line of the file.
    if (!name.isEmpty())
        NxConfigValue::write(QStringLiteral("Setting/Title"), name);
}

void InfoCenterMgr::slot_showTitleName(QString name)
{
    // The installation's name comes from the server: shown literally, bounded and elided.
    setWindowTitle(NxPeerText::noticeText(name));
    NxPeerText::setElided(ui->title_name_le, name);
}

void InfoCenterMgr::maxWindow()
{
    // Makes a repeated call harmless; initWindow has already called this once by the time the
    // constructor may do so.
    if (maximised)
        return;
    maximised = true;
    ui->centralWidgetGridLayout->setContentsMargins(0, 0, 0, 0);
    ui->max_btn->hide();
    ui->show_normal_btn->show();
    // The window is sized by hand to the primary screen's available area, which leaves out space
    // the system reserves, such as a taskbar. Qt's own maximised state is not set, so the
    // maximised member is what tells the two states apart.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setCursor(Qt::ArrowCursor);
}

void InfoCenterMgr::normalWindow()
{
    if (!maximised)
        return;
    maximised = false;
    ui->centralWidgetGridLayout->setContentsMargins(6, 6, 6, 6);
    setGeometry(normalGeometry);
    ui->max_btn->show();
    ui->show_normal_btn->hide();
    // With a primary screen, only the size of normalGeometry has a lasting effect, because move()
    // replaces the position just set. A window 1000 wide on a virtual desktop 1920 wide gets x =
    // (1920 - 1000) / 2 = 460.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->virtualGeometry();
        move((desktop.width() - width()) / 2, (desktop.height() - height()) / 2);
    }
}

void InfoCenterMgr::startClock()
{
    serverTime = 0;
    // Sent once, here; the ticks only read. If the answer is not there yet, serverTime stays 0 and
    // clockTick looks for it again every second.
    requestSystemTime();
    serverTime = parseServerTime(readSystemTime());
    // Belongs to serverTime: the two have to be set together, or serverSeconds would add the wrong
    // elapsed time.
    serverTimeTakenMs = NxClock::monotonicMilliseconds();
    // Precise: a coarse timer's ticks wander by up to 5 %, and the shown second would skip.
    clockTimerId = startTimer(1000, Qt::PreciseTimer);
}

quint64 InfoCenterMgr::serverSeconds() const
{
    if (serverTime == 0)
        return 0;
    const qint64 elapsedMs = NxClock::monotonicMilliseconds() - serverTimeTakenMs;
    // Whole seconds only: with serverTime 1000 and 2999 ms elapsed the result is 1002. A negative
    // difference counts as 0, since the cast to unsigned would otherwise turn it into a huge
    // number.
    return serverTime + quint64(qMax<qint64>(elapsedMs, 0) / 1000);
}

void InfoCenterMgr::showClock(const QDateTime& moment)
{
    ui->mSrvDateLe->setText(moment.toString(QStringLiteral("yyyy-MM-dd")));
    ui->mSrvTimeLe->setText(moment.toString(QStringLiteral("hh:mm:ss")));
}

void InfoCenterMgr::clockTick()
{
    // Once a server time is held, the source is not read again, and changes to this computer's
    // clock do not move the time shown. The moment is shown in the local time zone.
    if (serverTime != 0) {
        // The clock shows four-digit years: once the counted time runs past 9999-12-31
        // 23:59:59, the local time shows, as for a server time outside that range.
        const QDateTime moment = QDateTime::fromSecsSinceEpoch(qint64(serverSeconds()));
        showClock(moment.date().year() <= 9999 ? moment : QDateTime::currentDateTime());
        return;
    }
    const quint64 fetched = parseServerTime(readSystemTime());
    // With 1000 fetched, 1001 is stored, and a tick that comes 1000 ms later shows 1002.
    if (fetched != 0) {
        // The answer came during the second before this tick.
        serverTime = fetched + 1;
        serverTimeTakenMs = NxClock::monotonicMilliseconds();
    } else {
        showClock(QDateTime::currentDateTime());
    }
}

void InfoCenterMgr::timerEvent(QTimerEvent* event)
{
    // Other timer ids go to the base class, so timers started there keep working.
    if (event->timerId() == clockTimerId)
        clockTick();
    else
        ShadowWidget<QMainWindow>::timerEvent(event);
}

// This and the two handlers below give the event to drag alone and do not call the base class.
void InfoCenterMgr::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void InfoCenterMgr::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void InfoCenterMgr::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
