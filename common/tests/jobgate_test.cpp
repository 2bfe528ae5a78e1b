// The job gate: one job at a time, the held controls, the focus and the pointer given back at its
// end, and the wait for its end.
#include "common/platform/jobgate.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <future>
#include <gtest/gtest.h>

using dz::ui::JobGate;

namespace {

// A window with three held controls (one of them disabled before any job, one a box with the
// focus) and two that stay usable.
struct Panel {
    QWidget w;
    QPushButton* start = new QPushButton(QStringLiteral("start"), &w);
    QPushButton* off = new QPushButton(QStringLiteral("off"), &w);
    QLineEdit* box = new QLineEdit(&w);
    QPushButton* stop = new QPushButton(QStringLiteral("stop"), &w);
    QLineEdit* other = new QLineEdit(&w);
    JobGate gate{&w};

    Panel() {
        auto* layout = new QVBoxLayout(&w);
        for (QWidget* c : std::initializer_list<QWidget*>{start, off, box, stop, other}) layout->addWidget(c);
        gate.hold({start, off, box});
        off->setEnabled(false);
        stop->setCursor(Qt::ArrowCursor);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        box->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    Qt::CursorShape overridden() const {
        const QCursor* c = QApplication::overrideCursor();
        return c ? c->shape() : Qt::BitmapCursor;  // no pointer of the program's own
    }
};

}  // namespace

TEST(JobGate, ASecondJobIsRefusedWhileOneRuns) {
    Panel p;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool secondStarted = true, secondRan = false, idleHandlerRan = false, firstRan = false;
    QTimer::singleShot(0, &p.w, [&] {
        // Inside the first job: the window takes its events, the job is still on.
        EXPECT_TRUE(p.gate.running());
        EXPECT_FALSE(p.start->isEnabled());
        EXPECT_TRUE(p.stop->isEnabled());
        secondStarted = p.gate.run([&] { secondRan = true; });
        p.gate.whenIdle([&] { idleHandlerRan = true; })();
        release.set_value();
    });
    EXPECT_TRUE(p.gate.run([&] {
        released.wait();
        firstRan = true;
    }));
    EXPECT_TRUE(firstRan);
    EXPECT_FALSE(secondStarted);
    EXPECT_FALSE(secondRan);
    EXPECT_FALSE(idleHandlerRan);
    EXPECT_FALSE(p.gate.running());
    p.gate.whenIdle([&] { idleHandlerRan = true; })();
    EXPECT_TRUE(idleHandlerRan);
}

TEST(JobGate, EveryHeldControlAndTheFocusComeBack) {
    Panel p;
    auto* gone = new QPushButton(&p.w);  // held, and deleted while the job runs
    p.gate.hold({gone});

    p.gate.begin();
    EXPECT_EQ(p.overridden(), Qt::WaitCursor);
    EXPECT_FALSE(p.start->isEnabled());
    EXPECT_FALSE(p.box->isEnabled());
    EXPECT_TRUE(p.stop->isEnabled());
    EXPECT_NE(QApplication::focusWidget(), p.box);
    p.gate.begin();  // a second start changes nothing
    delete gone;
    p.gate.end();
    EXPECT_TRUE(p.start->isEnabled());
    EXPECT_FALSE(p.off->isEnabled()) << "disabled before the job, disabled after it";
    EXPECT_TRUE(p.box->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), p.box);
    EXPECT_EQ(p.overridden(), Qt::BitmapCursor);
    p.gate.end();  // no job: nothing happens
    EXPECT_EQ(QApplication::focusWidget(), p.box);
    EXPECT_EQ(p.overridden(), Qt::BitmapCursor);

    // The user moved the focus meanwhile: it stays where it was put.
    p.gate.begin();
    p.other->setFocus();
    p.gate.end();
    EXPECT_EQ(QApplication::focusWidget(), p.other);
}

// Over one window: the hourglass there only, the arrow kept over the stop button, and a held box's
// text pointer taken off while the job runs and given back.
TEST(JobGate, PointerOverOneWindow) {
    Panel p;
    p.gate.pointerOver(&p.w);
    ASSERT_EQ(p.box->cursor().shape(), Qt::IBeamCursor);
    p.gate.begin();
    EXPECT_EQ(p.overridden(), Qt::BitmapCursor);
    EXPECT_EQ(p.w.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(p.box->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(p.start->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(p.stop->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(p.other->cursor().shape(), Qt::IBeamCursor) << "not held: keeps its own";
    p.gate.end();
    EXPECT_EQ(p.box->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(p.w.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(p.start->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(p.stop->cursor().shape(), Qt::ArrowCursor);

    // A window with a pointer of its own gets it back.
    p.w.setCursor(Qt::CrossCursor);
    p.gate.begin();
    EXPECT_EQ(p.w.cursor().shape(), Qt::WaitCursor);
    p.gate.end();
    EXPECT_EQ(p.w.cursor().shape(), Qt::CrossCursor);
}

TEST(JobGate, WaitingEndsWhenTheJobEnds) {
    Panel p;
    EXPECT_TRUE(p.gate.wait(0)) << "no job: nothing to wait for";

    p.gate.begin();
    bool endedInside = false;
    QTimer::singleShot(0, &p.w, [&] {
        endedInside = true;
        p.gate.end();
    });
    EXPECT_TRUE(p.gate.wait(600000));
    EXPECT_TRUE(endedInside);
    EXPECT_FALSE(p.gate.running());

    // A job that does not end within the time given is still on afterwards.
    p.gate.begin();
    EXPECT_FALSE(p.gate.wait(1));
    EXPECT_TRUE(p.gate.running());
    p.gate.end();
}
