#pragma once

#include <QString>

class QLabel;

// Texts that come from a peer (installation and scheme names, refusal texts, terminal names of a
// conflict) are shown literally: a label never reads them as rich text, a long one never widens
// its window, and a message box or notice shows no more than it can lay out quickly.
namespace NxPeerText {

// The most characters a message box or notice shows of a text.
constexpr int NoticeLimit = 1000;

// The text cut to NoticeLimit characters followed by an ellipsis; a shorter text as it is.
QString noticeText(const QString& text);

// Shows the text in the label as plain text.
void setPlain(QLabel* label, const QString& text);

// Shows the text in the label as plain text on one line, elided at the label's current width
// (again after every resize) with the whole text in its tooltip. The label may shrink to almost
// nothing and asks for at most half the screen's width, so no text widens the window.
void setElided(QLabel* label, const QString& text);

// What an elided label shows at its current width.
QString shownText(const QLabel* label);

} // namespace NxPeerText
