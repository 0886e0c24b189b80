#include "ui/tasks/NxPlanTaskEditDialog.h"

#include "model/services/NxSsTask.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/tasks/NxTaskContent.h"
#include "ui_fTaskEditDialog.h"

#include <QTableWidget>

NxPlanTaskEditDialog::NxPlanTaskEditDialog(NxSsTask* t)
    : drag(this)
    , ui(new Ui::fTaskEditDialog)
    , task(t)
{
    ui->setupUi(this);
    initDialog();
    connectSignals();
}

// The content goes first: its browser leaves the file client before the media table goes.
NxPlanTaskEditDialog::~NxPlanTaskEditDialog()
{
    content.reset();
}

NxTaskMediaListViewCtrl* NxPlanTaskEditDialog::mediaBrowser() const
{
    return content->browser();
}

NxPlayModeFields NxPlanTaskEditDialog::playModeFields() const
{
    return {ui->fPlayTimeCheckBox, ui->fPlayCountCheckBox, ui->fPlayCountLineEdit, ui->fPlayTimeEdit};
}

void NxPlanTaskEditDialog::initDialog()
{
    setMouseTracking(true);
    setWindowIcon(QIcon(QStringLiteral(":/images/edit20x20.png")));
    ui->iconLabel->setPixmap(QPixmap(QStringLiteral(":/images/edit20x20.png")));
    ui->dialogCloseBtn->setFixedSize(23, 25);

    const bool isNew = task->id == 0;
    ui->fNameEdit->setMaxLength(32);
    if (isNew) {
        setWindowTitle(tr("New"));
        ui->titleNameLabel->setText(tr("New Sound Source Task"));
    } else {
        setWindowTitle(tr("Edit"));
        ui->titleNameLabel->setText(tr("Sound Source Task Edit"));
        ui->fNameEdit->setText(QString::fromLocal8Bit(task->name.c_str()));
    }

    const int volume = isNew ? 75 : task->volume;
    ui->fVolSpinBox->setRange(0, 100);
    ui->fVolSlider->setRange(0, 100);
    ui->fVolSpinBox->setValue(volume);
    ui->fVolSlider->setValue(volume);

    playModeFields().load(*task, this);

    NxTaskContentWidgets w;
    w.typeBox = ui->fTypeComboBox;
    w.stack = ui->fStackedWidget;
    w.fileTable = ui->fFileTableWidget;
    w.playTable = ui->fPlayTableWidget;
    w.capTable = ui->fCapTableWidget;
    w.ttsEdit = ui->fTtsContentTextEdit;
    w.sizeLabel = ui->fSizeLabel;
    content.reset(new NxTaskContent(w, {NxTipsInfo::nameText(), tr("ID"), tr("IP")}));
    content->load(*task);
}

void NxPlanTaskEditDialog::connectSignals()
{
    connect(ui->fOkBtn, &QPushButton::clicked, this, &NxPlanTaskEditDialog::slot_okClicked);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &NxPlanTaskEditDialog::reject);
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &NxPlanTaskEditDialog::close);
    connect(ui->fVolSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), ui->fVolSlider, &QSlider::setValue);
    connect(ui->fVolSlider, &QSlider::valueChanged, ui->fVolSpinBox, &QSpinBox::setValue);
    connect(ui->fPlayTimeCheckBox, &QCheckBox::stateChanged, this, &NxPlanTaskEditDialog::slot_setPlayTimeStateChanged);
    connect(ui->fPlayCountCheckBox, &QCheckBox::stateChanged, this,
            &NxPlanTaskEditDialog::slot_setPlayCountsStateChanged);
    connect(ui->fTypeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), ui->fStackedWidget,
            &QStackedWidget::setCurrentIndex);
    connect(ui->fCapTableWidget, &QTableWidget::itemClicked, this, &NxPlanTaskEditDialog::slot_capTableItemClicked);
    connect(ui->fCapTableWidget, &QTableWidget::cellChanged, this, &NxPlanTaskEditDialog::slot_capTableCellChanged);
    connect(ui->fFileTableWidget, &QTableWidget::cellDoubleClicked, this, &NxPlanTaskEditDialog::slot_addPlayFile);
    connect(ui->fPlayTableWidget, &QTableWidget::cellDoubleClicked, this, &NxPlanTaskEditDialog::slot_delPlayFile);
    connect(ui->fTtsContentTextEdit, &QTextEdit::textChanged, this, &NxPlanTaskEditDialog::slot_textChanged);
}

bool NxPlanTaskEditDialog::fail(const QString& text)
{
    NxModal::message(text, 1, NxTipsInfo::tipsText());
    return false;
}

void NxPlanTaskEditDialog::slot_okClicked()
{
    if (ui->fNameEdit->text().isEmpty()) {
        fail(tr("The name cannot be empty!"));
        return;
    }
    task->name = ui->fNameEdit->text().toLocal8Bit().toStdString();
    task->volume = ui->fVolSpinBox->value();

    if (!ui->fPlayTimeCheckBox->isChecked() && !ui->fPlayCountCheckBox->isChecked()) {
        fail(tr("Play times or counts must be selected!"));
        return;
    }
    if (ui->fPlayTimeCheckBox->isChecked()) {
        const QTime t = ui->fPlayTimeEdit->time();
        task->duration = t.hour() * 3600 + t.minute() * 60 + t.second();
        task->playTimes = 0;
        if (task->duration == 0) {
            fail(tr("Play time con't be 0!"));
            return;
        }
    } else {
        task->playTimes = ui->fPlayCountLineEdit->text().toInt();
        task->duration = 0;
        if (task->playTimes == 0) {
            fail(tr("Play counts con't be 0!"));
            return;
        }
    }

    task->broadcastType = content->currentType();
    switch (task->broadcastType) {
    case 1:
        if (content->playList().isEmpty()) {
            fail(tr("Please select play file!"));
            return;
        }
        task->content = content->fileContent();
        break;
    case 2: {
        const int id = content->chosenCapId();
        if (id < 0) {
            fail(tr("Please select terminal!"));
            return;
        }
        task->content = std::to_string(id);
        break;
    }
    case 3:
        if (ui->fTtsContentTextEdit->toPlainText().isEmpty()) {
            fail(tr("Tts content can't be empty!"));
            return;
        }
        task->content = content->ttsContent();
        break;
    default:
        break;
    }
    if (m_commit && !m_commit(*task))
        return;
    accept();
}

void NxPlanTaskEditDialog::slot_stateChanged(int state)
{
    for (int row = 0; row < ui->fFileTableWidget->rowCount(); ++row)
        if (QTableWidgetItem* item = ui->fFileTableWidget->item(row, 0))
            item->setCheckState(static_cast<Qt::CheckState>(state));
}

void NxPlanTaskEditDialog::slot_setPlayTimeStateChanged(int)
{
    playModeFields().timeBoxChanged();
}

void NxPlanTaskEditDialog::slot_setPlayCountsStateChanged(int)
{
    playModeFields().countBoxChanged();
}

void NxPlanTaskEditDialog::slot_capTableItemClicked(QTableWidgetItem* item)
{
    content->capItemClicked(item);
}

void NxPlanTaskEditDialog::slot_capTableCellChanged(int row, int col)
{
    content->capCellChanged(row, col);
}

void NxPlanTaskEditDialog::slot_addPlayFile(int, int)
{
    const QStringList refused = content->addSelectedFiles();
    if (!refused.isEmpty())
        fail(tr("The file name must not contain \"@#$%\", \"#$%\" or \"!!!\":\n%1").arg(refused.join('\n')));
}

void NxPlanTaskEditDialog::slot_delPlayFile(int row, int)
{
    content->removePlayRow(row);
}

void NxPlanTaskEditDialog::slot_textChanged()
{
    content->textChanged();
}

void NxPlanTaskEditDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void NxPlanTaskEditDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void NxPlanTaskEditDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
