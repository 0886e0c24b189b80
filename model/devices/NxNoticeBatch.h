#pragma once

#include <functional>
#include <memory>

// The notices of one push, told on the window's thread one after the other. While they are
// told, a receiver sees how many notices of the same push are still to come, and how many of
// those are of new records, so a page can take a push of thousands of records as one burst in
// its first notice (one refill, one redraw in slices) instead of as thousands of single changes.
//
// Only the thread that tells the batch sees it; a batch told from within a notice of another
// hides the outer one until it ends.
class NxNoticeBatch
{
public:
    // `count` notices follow, `added` of them of new records.
    NxNoticeBatch(int count, int added);
    ~NxNoticeBatch();
    NxNoticeBatch(const NxNoticeBatch &) = delete;
    NxNoticeBatch &operator=(const NxNoticeBatch &) = delete;

    // Before each notice: whether that one is of a new record.
    void telling(bool added);

    // The notices of the batch being told on this thread that come after the current one; 0
    // outside a batch.
    static int left();
    // Of those, the notices of new records.
    static int addedLeft();

    // Runs `tell` on the application's thread: at once when called there (or without an
    // application), else queued behind the events posted to that thread before it, so it keeps
    // its place among the notices the caller's thread sent before and after it. Nothing runs
    // once `alive` has expired.
    static void tellInWindowThread(std::weak_ptr<void> alive, std::function<void()> tell);

private:
    NxNoticeBatch *m_outer;
    int m_left;
    int m_addedLeft;
};
