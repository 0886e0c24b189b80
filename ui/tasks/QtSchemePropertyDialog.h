#pragma once

#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QScopedPointer>

#include <functional>
#include <string>

class NxScheme;
template <typename Record>
class NxRecordEdit;
class NxSchemeListMgr;
class QtSchemeInfo;

namespace Ui { class SchemePropertyDialog; }

// Takes a scheme's name (not empty, at most 32 characters) and comment (at most 64).
class QtSchemePropertyDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    explicit QtSchemePropertyDialog(QtSchemeInfo* parent);
    ~QtSchemePropertyDialog() override;

    // A new scheme: both fields stay empty.
    void initNew();
    // Sets each field only when its text is not empty.
    void setSchemeText(const QString& name, const QString& comment);
    // Runs once the name check has passed; when it returns false (it has shown its error) the
    // dialog stays open with what was typed.
    void setCommit(const std::function<bool()>& commit) { m_commit = commit; }
    // The fields as local 8-bit text.
    std::string getSchemeName() const;
    std::string getSchemeComment() const;

    // What the pane's buttons run, with the dialog opened on `pane`. Each sends from inside the
    // dialog, so a refusal (`errorText`) leaves it open with what was typed; a send whose answer
    // did not come is told as such and `reread` asks for the pane's list again (its result). The
    // late answer, when it comes, decides: a refusal is told by name and the next OK sends again.
    //
    // A new scheme of the pane's kind. After an unanswered add, a scheme that came since the send
    // holding what the add sent (its name as the server stores it) is the one the server added:
    // further OKs send the operator's changes of it as editScheme does, and nothing when nothing
    // further was typed. Before the late answer an OK adds again only when the operator says so.
    static void addScheme(QtSchemeInfo* pane, int kind, const QString& errorText, const std::function<int()>& reread);
    // The name and comment of `scheme`. No notice tells this console of another console's change
    // of a scheme, so OK reads the list again and sends the operator's changes over the scheme as
    // the server holds it now, a field both changed asked for; a read that fails merges over the
    // scheme the console holds. Unchanged texts send nothing; a scheme the server does not hold now
    // is told of and nothing is sent.
    static void editScheme(QtSchemeInfo* pane, const NxScheme& scheme, int kind, const QString& errorText,
                           const std::function<int()>& reread);

    // Where an edit of a scheme of `kind` takes the server's scheme from (the dialogs and the
    // pane's toggle): the list read again through `reread` before the merge, the cache after a
    // question.
    static void readAgainFrom(NxRecordEdit<NxScheme>& edit, int kind, const std::function<int()>& reread);

public slots:
    void submit_btn_click();
    void accept() override;
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The name and comment, and the scheme's name in the texts of a late answer.
    static void stateFields(NxRecordEdit<NxScheme>& edit);
    // `base` with the texts typed.
    NxScheme typed(const NxScheme& base) const;

    QScopedPointer<Ui::SchemePropertyDialog> ui;
    NxDragMove drag;
    std::function<bool()> m_commit;
};
