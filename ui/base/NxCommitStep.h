#pragma once

#include <functional>
#include <utility>

// The step an editor dialog runs on OK once its checks passed and it wrote the caller's record:
// the caller's send. A step that returns false (it has shown its own message) keeps the dialog
// open with what was typed, so the operator can change it and press OK again, which sends again.
// Without a step OK closes the dialog and the caller sends afterwards.
class NxCommitStep
{
public:
    using Commit = std::function<bool()>;
    void setCommit(Commit commit) { m_commit = std::move(commit); }

protected:
    bool committed() const { return !m_commit || m_commit(); }

private:
    Commit m_commit;
};
