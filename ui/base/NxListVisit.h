#pragma once

#include "ui/base/NxModal.h"
#include "ui/base/NxTipsInfo.h"

#include <QString>

#include <functional>

class QWidget;

// Runs `visit` each time the page is shown by the console (a page switch, a dialog opening), not
// when the window system shows it again after a minimise. The visit runs from the event loop
// once the show is over, so its requests and message boxes never run inside a show event; a page
// hidden again before then is not visited.
void nxOnVisit(QWidget* page, std::function<void()> visit);

// Tells the operator, with unreadText, of a failed ask of the cache's list not told of yet.
template <typename Cache>
void nxTellUnread(Cache& cache, const QString& unreadText)
{
    if (cache.takeUnreadNotice())
        NxModal::message(unreadText, 1, NxTipsInfo::tipsText());
}

// A visit of a page that shows a list the server may refuse, held by a cache with listUnread()
// and takeUnreadNotice() (NxListCache). A failed ask the operator was not told of yet is told
// now; a list whose failure was told is asked for again through `ask`, and a new failure is
// told. One message per failed ask, however many pages show the list.
template <typename Cache, typename Ask>
void nxVisitList(Cache& cache, Ask ask, const QString& unreadText)
{
    if (cache.takeUnreadNotice()) {
        NxModal::message(unreadText, 1, NxTipsInfo::tipsText());
        return;
    }
    if (!cache.listUnread())
        return;
    ask();
    nxTellUnread(cache, unreadText);
}
