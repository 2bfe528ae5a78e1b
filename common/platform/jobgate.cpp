/*
 * JobGate's begin saves each held control's enabled state and, in one-window mode, its own
 * pointer, then disables it and shows the hourglass; end restores all of that, returns the focus
 * and emits ended. run puts begin and end around a worker thread and a nested event loop, and wait
 * spins a loop until ended or a timeout. The focus is recorded both before and after the controls
 * are disabled, because disabling the focused control moves the focus.
 */
#include "common/platform/jobgate.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace dz::ui {

namespace {
// Nullopt when the widget only inherits its pointer, so end leaves such a control's pointer alone.
std::optional<QCursor> ownPointer(const QWidget* w) {
    if (!w->testAttribute(Qt::WA_SetCursor)) return std::nullopt;
    return w->cursor();
}
}  // namespace

JobGate::~JobGate() = default;

void JobGate::hold(std::initializer_list<QWidget*> controls) {
    for (QWidget* w : controls)
        if (w) held_.emplace_back(w);
}

void JobGate::begin() {
    if (running_) return;
    running_ = true;
    if (pointerWindow_) {
        windowPointer_ = ownPointer(pointerWindow_);
        pointerWindow_->setCursor(Qt::WaitCursor);
    } else {
        // The program-wide hourglass lasts as long as this object; end resets it.
        cursor_ = std::make_unique<BusyCursor>();
    }
    focusFrom_ = QApplication::focusWidget();
    saved_.clear();
    for (const QPointer<QWidget>& w : held_) {
        if (!w) continue;
        Held& h = saved_.emplace_back(Held{w, w->isEnabled(), std::nullopt});
        if (pointerWindow_) h.pointer = ownPointer(w);
        // Only in one-window mode does h.pointer get set: the control then inherits the hourglass
        // while it is disabled.
        if (h.pointer) w->unsetCursor();
        w->setEnabled(false);
    }
    focusTo_ = QApplication::focusWidget();
}

void JobGate::end() {
    if (!running_) return;
    for (const Held& h : saved_) {
        // A control destroyed during the job is skipped.
        if (!h.control) continue;
        h.control->setEnabled(h.enabled);
        if (h.pointer) h.control->setCursor(*h.pointer);
    }
    saved_.clear();
    // Back to the control the disabling took the focus from, unless the user moved it since.
    if (focusFrom_ && focusFrom_ != focusTo_ && QApplication::focusWidget() == focusTo_ && focusFrom_->isEnabled())
        focusFrom_->setFocus();
    focusFrom_ = focusTo_ = nullptr;
    cursor_.reset();
    if (pointerWindow_) {
        if (windowPointer_)
            pointerWindow_->setCursor(*windowPointer_);
        else
            pointerWindow_->unsetCursor();
    }
    windowPointer_.reset();
    running_ = false;
    emit ended();
}

bool JobGate::run(const std::function<void()>& work) {
    // A second run while one runs is refused rather than nesting jobs.
    if (running_) return false;
    begin();
    QEventLoop loop;
    QThread* worker = QThread::create(work);
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // finished can arrive before the thread has wholly stopped, so it is waited for before the
    // delete.
    worker->wait();
    delete worker;
    end();
    return true;
}

bool JobGate::wait(int timeoutMs) {
    if (!running_) return true;
    QEventLoop loop;
    connect(this, &JobGate::ended, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Still true on a timeout if the job ended in that time.
    return !running_;
}

}  // namespace dz::ui
