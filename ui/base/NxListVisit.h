#pragma once

#include <QString>

#include <functional>

class NxListAskState;
class QWidget;

// Runs `visit` each time the page is shown by the console (a page switch, a dialog opening), not
// when the window system shows it again after a minimise. The visit runs from the event loop
// once the show is over, so its requests and message boxes never run inside a show event; a page
// hidden again before then is not visited.
void nxOnVisit(QWidget* page, std::function<void()> visit);

// Tells the operator, with unreadText, of a failed ask of the list not told of yet (an ask whose
// wait ran out with NxUnanswered::listText instead, since its answer may still come); true when
// it did.
bool nxTellUnread(NxListAskState& state, const QString& unreadText);

// A visit of a page that shows a list the server may refuse (its ask state, NxListAskState). A
// refusal the operator was not told of yet is told now; a list whose refusal was told, or whose
// last ask was not answered in time (told or not), is asked for again through `ask`, and a new
// failure is told. One message per failed ask, however many pages show the list.
void nxVisitList(NxListAskState& state, const std::function<void()>& ask, const QString& unreadText);

// A visit of a page that reads its list again at every visit, as no notice tells it of another
// console's changes: as nxVisitList, but a list read before is asked for again too. Only a
// refusal not told yet is told instead, and asked for again at the next visit.
void nxVisitReadingList(NxListAskState& state, const std::function<void()>& ask, const QString& unreadText);
