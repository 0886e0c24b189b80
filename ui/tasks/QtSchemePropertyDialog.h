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
    // dialog through one edit (NxRecordEdit), which holds every rule: a refusal (`errorText`)
    // leaves the dialog open with what was typed; a send whose answer did not come is told as
    // such and `reread` asks for the pane's list again (its result); the late answer decides.
    //
    // A new scheme of the pane's kind: the edit finds the scheme an unanswered add made among
    // the schemes of the kind, and further OKs change that scheme.
    static void addScheme(QtSchemeInfo* pane, int kind, const QString& errorText, const std::function<int()>& reread);
    // The name and comment of `scheme`, read again before the merge (no notice tells this
    // console of another console's change of a scheme).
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
