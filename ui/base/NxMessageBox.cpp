/*
 * Keeps one reusable modal message box. showMessage creates it when none exists, refills it
 * through setMessage and runs it through NxModal::exec, so an installed dialog hook answers for it
 * too.
 */
#include "ui/base/NxMessageBox.h"

#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"

#include "ui_fNxBaseDialog.h"
#include "ui_fNxMessageBox.h"

#include <QPointer>

namespace {
// Becomes null by itself if the box is destroyed, so the next showMessage builds a new one.
QPointer<NxMessageBox> shared;
}

NxMessageBox::NxMessageBox()
    : form(new Ui::MessageBox)
{
    // The base dialog owns the window's layout; this form fills its content widget.
    form->setupUi(contentWidget());
    connect(form->OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(form->BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(form->BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because QScopedPointer needs the complete Ui::MessageBox to delete it.
NxMessageBox::~NxMessageBox() = default;

void NxMessageBox::setMessage(const QString& title, const QString& text, int type)
{
    NxPeerText::setPlain(baseUi()->label_4, title);
    setWindowTitle(title);
    NxPeerText::setPlain(form->LblText, NxPeerText::noticeText(text));
    form->fOkPanel->setVisible(type == 1);
    form->fOkCancelPanel->setVisible(type != 1);
}

NxMessageBox* NxMessageBox::sharedBox()
{
    return shared.data();
}

int NxMessageBox::showMessage(const QString& title, const QString& text, int type)
{
    if (!shared)
        shared = new NxMessageBox;
    shared->setMessage(title, text, type);
    return NxModal::exec(*shared) == QDialog::Accepted ? 1 : 0;
}
