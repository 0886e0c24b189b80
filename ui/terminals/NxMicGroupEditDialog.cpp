#include "ui/terminals/NxMicGroupEditDialog.h"

#include "model/devices/NxMicGroup.h"
#include "model/devices/NxMicListMgr.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/terminals/NxTerminalPageSupport.h"
#include "ui_fMicGroupEditDialog.h"

#include <QCheckBox>
#include <QIcon>
#include <QPixmap>
#include <QTableWidget>

#include <algorithm>

NxMicGroupEditDialog::NxMicGroupEditDialog(NxMicGroup* group)
    : drag(this)
    , group(group)
    , ui(new Ui::fMicGroupEditDialog)
{
    ui->setupUi(this);
    initWindow();
    initConnect();
    fillMicTable();
}

NxMicGroupEditDialog::~NxMicGroupEditDialog() = default;

void NxMicGroupEditDialog::initWindow()
{
    setMouseTracking(true);
    ui->iconLabel->setPixmap(QPixmap(QStringLiteral(":/images/edit20x20.png")));
    setWindowIcon(QIcon(QStringLiteral(":/images/edit20x20.png")));
    ui->fNameEdit->setMaxLength(32);
    for (const char* rule : {QT_TR_NOOP("All Ring"), QT_TR_NOOP("Ring Least First"),
                             QT_TR_NOOP("Answer Least First"), QT_TR_NOOP("Talk Least First"),
                             QT_TR_NOOP("Fixed Order")})
        ui->ruleComboBox->addItem(QString::fromLocal8Bit(tr(rule).toLocal8Bit()));
    initTable();
    if (group->id != 0) {
        setWindowTitle(tr("Mic Group Edit"));
        ui->titleNameLabel->setText(tr("Mic Group Edit"));
        ui->fNameEdit->setText(QString::fromLocal8Bit(group->name.c_str()));
        // A ring time above the box's 99 seconds shows as 99; a rule outside 1 to 5 leaves the
        // box without a choice (index -1), never past its five entries.
        ui->timeSpinBox->setValue(group->ringTime);
        ui->ruleComboBox->setCurrentIndex(group->callWaitRule - 1);
    } else {
        setWindowTitle(tr("Mic Group New"));
        ui->titleNameLabel->setText(tr("Mic Group New"));
        ui->timeSpinBox->setValue(60);
    }
    ui->dialogCloseBtn->setFixedSize(23, 25);
}

void NxMicGroupEditDialog::initTable()
{
    QTableWidget* table = ui->fMicTableWidget;
    table->setColumnCount(3);
    table->setHorizontalHeaderLabels({NxTipsInfo::nameText(), tr("ID"), tr("IP")});
    NxTableHelper::initTable(table);
}

void NxMicGroupEditDialog::initConnect()
{
    connect(ui->fAllCheckBox, &QCheckBox::stateChanged, this, &NxMicGroupEditDialog::slot_stateChanged);
    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxMicGroupEditDialog::slot_ok_clicked);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QWidget::close);
}

void NxMicGroupEditDialog::fillMicTable()
{
    NxMicListMgr* mics = NxMicListMgr::instance();
    const std::vector<int>& members = group->members;
    if (QList<NxMic>* list = mics->lockMicList()) {
        for (const NxMic& mic : *list) {
            const bool member = std::find(members.begin(), members.end(), mic.terminalId) != members.end();
            addMicRow(mic, member ? Qt::Checked : Qt::Unchecked);
        }
        mics->unlock();
    }
}

void NxMicGroupEditDialog::addMicRow(const NxMic& mic, Qt::CheckState checkState)
{
    QTableWidget* table = ui->fMicTableWidget;
    const int row = table->rowCount();
    table->insertRow(row);
    QTableWidgetItem* item = NxTableHelper::setItem(table, mic.name.c_str(), row, 0, mic.terminalId);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(checkState);
    NxTableHelper::setItem(table, QByteArray::number(mic.terminalId).constData(), row, 1, 0);
    NxTableHelper::setItem(table, mic.ip.c_str(), row, 2, 0);
}

void NxMicGroupEditDialog::slot_stateChanged(int state)
{
    QTableWidget* table = ui->fMicTableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem* item = table->item(row, 0))
            item->setCheckState(static_cast<Qt::CheckState>(state));
    }
}

void NxMicGroupEditDialog::slot_ok_clicked()
{
    const QString name = ui->fNameEdit->text();
    if (name.isEmpty()) {
        NxModal::message(tr("The name cannot be empty!"), 1, NxTipsInfo::tipsText());
        return;
    }
    group->name = name.toLocal8Bit().toStdString();
    group->ringTime = ui->timeSpinBox->value();
    group->callWaitRule = ui->ruleComboBox->currentIndex() + 1;
    group->members.clear();
    for (int id : nxCheckedIds(ui->fMicTableWidget))
        group->members.push_back(id);
    accept();
}

void NxMicGroupEditDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxMicGroupEditDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxMicGroupEditDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
