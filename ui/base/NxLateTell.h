#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

// A late answer is told by one receiver however many pages hear its signal. The first call for
// `once` runs `connect` with a context object that lives as long as the application, to which it
// connects the signal (queued: late answers are reported on the receive thread); later calls do
// nothing while that object lives.
void nxConnectOnce(QPointer<QObject>& once, const std::function<void(QObject* context)>& connect);
