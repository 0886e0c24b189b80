/*
 * Shows one event type in a form and writes it to the database on submit. The constructor keeps
 * the id it was given, and that id later decides between an update of the stored record and an
 * insert with the typed id. The dialog accepts only after the database call has returned 0.
 */
#include "ui/terminals/CommonInfoDialog.h"

#include "ui/base/NxModal.h"
#include "ui_kCommonInfoDialog.h"

#include <QIcon>
#include <QPixmap>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

CommonInfoDialog::CommonInfoDialog(const NxDbTypeEvent& event, QWidget* parent)
    : ShadowWidget<QDialog>(parent)
    , ui(new Ui::kCommonInfoDialog)
    , drag(this)
    , eventId(event.id)
{
    ui->setupUi(this);
    // Move events now also arrive with no button held, and they reach drag too.
    setMouseTracking(true);
    ui->iconLabel->setPixmap(QPixmap(QStringLiteral(":/images/edit20x20.png")));
    setWindowIcon(QIcon(QStringLiteral(":/images/edit20x20.png")));
    setWindowTitle(ui->titleNameLabel->text());
    // The id is stored as a number: only digits, at most nine, so it always fits an int.
    ui->infoIdLineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,9}")), ui->infoIdLineEdit));
    // setText() does not go through the validator, so a stored id is shown as it is.
    if (eventId != 0) {
        ui->infoIdLineEdit->setText(QString::number(eventId));
        ui->infoIdLineEdit->setReadOnly(true);
        ui->infoNameLineEdit->setText(QString::fromStdString(event.name));
        ui->infoCodeLineEdit->setText(QString::fromStdString(event.code));
    }
    connect(ui->dialogCloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->edit_submit_bt, &QPushButton::clicked, this, &CommonInfoDialog::submit_btn_click);
    connect(ui->edit_cancel_bt, &QPushButton::clicked, this, &QDialog::reject);
}

CommonInfoDialog::~CommonInfoDialog() = default;

void CommonInfoDialog::submit_btn_click()
{
    const QString id = ui->infoIdLineEdit->text();
    const QString name = ui->infoNameLineEdit->text();
    const QString code = ui->infoCodeLineEdit->text();
    // An empty field gets past the validator, so it is caught here; toInt() below then has one to
    // nine digits, at most 999999999.
    if (id.isEmpty() || name.isEmpty() || code.isEmpty()) {
        NxModal::message(QStringLiteral("请输入完整信息！"), 1, QStringLiteral("提交失败"));
        return;
    }
    NxDbTypeEvent event;
    event.name = name.toStdString();
    event.code = code.toStdString();
    int result;
    if (eventId != 0) {
        // The id comes from the constructor, not from the read-only field.
        event.id = eventId;
        result = NxGroupDb::updateTypeEvent(event);
    } else {
        event.id = id.toInt();
        result = NxGroupDb::insertTypeEvent(event);
    }
    // A failed write leaves the dialog open with the typed texts.
    if (result != 0) {
        NxModal::message(QStringLiteral("提交失败！"), 1, QStringLiteral("提示"));
        return;
    }
    accept();
}

void CommonInfoDialog::mousePressEvent(QMouseEvent* event)
{
    drag.mousePressEvent(event);
}

void CommonInfoDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.mouseMoveEvent(event);
}

void CommonInfoDialog::mouseReleaseEvent(QMouseEvent* event)
{
    drag.mouseReleaseEvent(event);
}
