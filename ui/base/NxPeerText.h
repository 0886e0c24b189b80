#pragma once

#include <QString>

class QLabel;
class QTableWidgetItem;

// Texts that come from a peer (installation and scheme names, refusal texts, terminal names of a
// conflict, names in table cells) are shown literally: a label never reads them as rich text, a
// long one never widens its window, a cell, message box or notice shows no more than it can lay
// out quickly, and no control character of the text reorders what the operator reads.
namespace NxPeerText {

// The most characters a message box or notice shows of a text.
constexpr int NoticeLimit = 1000;
// The most characters a table cell shows of a text (a name, a path, a state).
constexpr int CellLimit = 256;
// The most combining marks drawn on one character, and the most code points of one character
// with its marks and joiners: a base with 60,000 marks is one character that no layout draws
// quickly, and more than a few marks on a base are not legible anyway.
constexpr int MarkLimit = 4;
constexpr int ClusterLimit = 8;
// The item role of a cell that keeps the whole text when the cell shows another form of it.
constexpr int SourceTextRole = Qt::UserRole + 64;

// The text as it is drawn: bidirectional embeddings, overrides and isolates (U+202A-U+202E,
// U+2066-U+2069) shown as U+FFFD instead of reordering what follows, the invisible direction
// marks (U+200E, U+200F, U+061C) left out, at most MarkLimit marks and ClusterLimit code points
// kept of each character, and the text cut after at most limit UTF-16 units, never inside a
// character, followed by an ellipsis. A text that needs none of this is returned as it is.
QString shownForm(const QString& text, int limit);

// shownForm cut to NoticeLimit.
QString noticeText(const QString& text);

// shownForm cut to CellLimit.
QString cellText(const QString& text);

// Gives the cell the shown form of the text; when that differs, the whole text goes into
// SourceTextRole, where sourceText finds it.
void setCellText(QTableWidgetItem* item, const QString& text);

// The text the cell was given: the one to send back to the server or to compare with its
// names. An item without SourceTextRole gives its text.
QString sourceText(const QTableWidgetItem* item);

// Shows the text in the label as plain text.
void setPlain(QLabel* label, const QString& text);

// Shows the noticeText form of the text in the label as plain text on one line, elided at the
// label's current width (again after every resize) with that form whole in its tooltip. The
// label may shrink to almost nothing and asks for at most half the screen's width, so no text
// widens the window.
void setElided(QLabel* label, const QString& text);

// What an elided label shows at its current width.
QString shownText(const QLabel* label);

} // namespace NxPeerText
