#include "ui/terminals/NxRegionEditDialog.h"

#include "model/devices/NxD52ListMgr.h"
#include "model/devices/NxD54ListMgr.h"
#include "model/devices/NxPlayTermListMgr.h"
#include "model/devices/NxRegion.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui_fRegionEditDialog.h"

#include <QCheckBox>
#include <QIcon>
#include <QPixmap>
#include <QTableWidget>

#include <algorithm>

NxRegionEditDialog::NxRegionEditDialog(NxRegion* region)
    : drag(this)
    , region(region)
    , ui(new Ui::fRegionEditDialog)
{
    ui->setupUi(this);
    initWindow();
    initConnect();
    fillTerminalTable();
}

NxRegionEditDialog::~NxRegionEditDialog() = default;

void NxRegionEditDialog::initWindow()
{
    setMouseTracking(true);
    ui->iconLabel->setPixmap(QPixmap(QStringLiteral(":/images/edit20x20.png")));
    setWindowIcon(QIcon(QStringLiteral(":/images/edit20x20.png")));
    ui->fNameEdit->setMaxLength(32);
    initTable();
    const QString title = region->id != 0 ? tr("Region Edit") : tr("Region New");
    setWindowTitle(title);
    ui->titleNameLabel->setText(title);
    if (region->id != 0)
        ui->fNameEdit->setText(QString::fromLocal8Bit(region->name.c_str()));
    ui->dialogCloseBtn->setFixedSize(23, 25);
}

void NxRegionEditDialog::initTable()
{
    QTableWidget* table = ui->fTableWidget;
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({NxTipsInfo::nameText(), tr("ID"), tr("Type"), tr("IP")});
    NxTableHelper::initTable(table);
}

void NxRegionEditDialog::initConnect()
{
    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxRegionEditDialog::slot_ok_clicked);
    connect(ui->fAllCheckBox, &QCheckBox::stateChanged, this, &NxRegionEditDialog::slot_stateChanged);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QWidget::close);
}

void NxRegionEditDialog::fillTerminalTable()
{
    const auto member = [this](int id) {
        const auto& m = region->members;
        return std::any_of(m.begin(), m.end(), [id](const NxBaseTerminal& t) { return t.terminalId == id; })
                   ? Qt::Checked
                   : Qt::Unchecked;
    };
    NxPlayTermListMgr* players = NxPlayTermListMgr::instance();
    if (QList<NxTerminal>* list = players->lockPlayTermList()) {
        for (const NxTerminal& t : *list)
            addTerminalRow(t.name, t.terminalId, t.type, t.ip, member(t.terminalId));
        players->unlock();
    }
    for (const NxMic& m : NxD52ListMgr::instance()->getD52List())
        addTerminalRow(m.name, m.terminalId, m.type, m.ip, member(m.terminalId));
    for (const NxMic& m : NxD54ListMgr::instance()->getD54List())
        addTerminalRow(m.name, m.terminalId, m.type, m.ip, member(m.terminalId));
}

void NxRegionEditDialog::addTerminalRow(const std::string& name, int id, const std::string& type,
                                        const std::string& ip, Qt::CheckState checkState)
{
    QTableWidget* table = ui->fTableWidget;
    const int row = table->rowCount();
    table->insertRow(row);
    QTableWidgetItem* item = NxTableHelper::setItem(table, name.c_str(), row, 0, id);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(checkState);
    NxTableHelper::setItem(table, QByteArray::number(id).constData(), row, 1, 0);
    NxTableHelper::setItem(table, type.c_str(), row, 2, 0);
    NxTableHelper::setItem(table, ip.c_str(), row, 3, 0);
}

void NxRegionEditDialog::slot_stateChanged(int state)
{
    QTableWidget* table = ui->fTableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem* item = table->item(row, 0))
            item->setCheckState(static_cast<Qt::CheckState>(state));
    }
}

void NxRegionEditDialog::slot_ok_clicked()
{
    const QString name = ui->fNameEdit->text();
    if (name.isEmpty()) {
        NxModal::message(tr("The name cannot be empty!"), 1, NxTipsInfo::tipsText());
        return;
    }
    region->name = name.toLocal8Bit().toStdString();
    region->members.clear();
    QTableWidget* table = ui->fTableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 0);
        if (!item || item->checkState() != Qt::Checked)
            continue;
        NxBaseTerminal member;
        member.terminalId = item->data(Qt::UserRole).toInt();
        member.name = item->text().toLocal8Bit().toStdString();
        region->members.push_back(member);
    }
    accept();
}

void NxRegionEditDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxRegionEditDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxRegionEditDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
