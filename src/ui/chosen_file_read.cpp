// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chosen_file_read.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/paths.h"
#include "core/system_paths.h"
#include "ui/qt_text.h"

namespace vdx {

namespace {

// A read that takes longer than this shows its box; a local file is read before.
constexpr int BusyBoxDelayMs = 400;
// How often the window looks whether the read has ended. The reading thread never calls into
// Qt (its window may be gone when it ends), so the window asks.
constexpr int EndCheckMs = 10;

// What the reading thread hands back; it holds the only other reference, so the window may go
// at any time.
struct ReadEnd {
    std::mutex mutex;
    bool ended = false;          // guarded by mutex
    std::exception_ptr failure;  // guarded by mutex: what escaped the work
};

// Calls `closed` when the window is hidden by the program or the user (closed, rejected), not
// when the window system hides it (minimised). A window destroyed on closing may be due for
// deletion within the wait's own event loop, while the window's code that waits is still on the
// stack: the deletion is held, and asked again once the wait has returned.
class CloseWatch final : public QObject {
  public:
    explicit CloseWatch(std::function<void()> closed) : closed_(std::move(closed)) {}

    bool DeletionHeld() const { return deletionHeld_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::DeferredDelete) {
            deletionHeld_ = true;
            return true;
        }
        if (event->type() == QEvent::Hide && !event->spontaneous()) closed_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> closed_;
    bool deletionHeld_ = false;
};

// Disables the window's controls while it waits, and gives them and the focus back after:
// the user can do nothing in the window that the read would overtake, but may close it.
class ControlsHeld {
  public:
    explicit ControlsHeld(QWidget& window) : window_(&window), focus_(window.focusWidget()) {
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() || child->testAttribute(Qt::WA_Disabled)) continue;
            child->setEnabled(false);
            held_.emplace_back(child);
        }
        window.setCursor(Qt::BusyCursor);
    }
    ~ControlsHeld() {
        for (const QPointer<QWidget>& child : held_) {
            if (child) child->setEnabled(true);
        }
        if (window_) window_->unsetCursor();
        if (focus_ && focus_->isEnabled() && focus_->isVisible()) focus_->setFocus();
    }
    ControlsHeld(const ControlsHeld&) = delete;
    ControlsHeld& operator=(const ControlsHeld&) = delete;

  private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
    std::vector<QPointer<QWidget>> held_;
};

}  // namespace

bool IsPipeOrDevice(const std::string& path) {
    std::error_code failure;
    const std::filesystem::file_status status =
        std::filesystem::status(FileSystemPath(path), failure);
    if (failure || !std::filesystem::exists(status)) return false;
    return !std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status);
}

std::string NotRegularFileWarning(const std::string& path) {
    return path + " is not a regular file (a pipe or a device) and cannot be read.";
}

std::string ChosenFilesText(const std::vector<std::string>& paths) {
    return paths.size() == 1 ? paths.front() : "the chosen files";
}

std::string SampleFilesText(const std::string& anyFile) {
    return "the files of sample " + BaseNameOf(FileNameOf(anyFile));
}

bool WaitForRead(QWidget& window, const std::string& what, std::function<void()> work) {
    auto end = std::make_shared<ReadEnd>();
    std::thread([end, work = std::move(work)] {
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(end->mutex);
        end->failure = failure;
        end->ended = true;
    }).detach();
    auto ended = [&end] {
        const std::lock_guard lock(end->mutex);
        return end->ended;
    };

    QEventLoop loop;
    bool abandoned = false;
    // A child of the window, which takes it along should it go first.
    QPointer<QProgressDialog> busy;
    auto abandon = [&] {
        abandoned = true;
        // Gone at once, even while a read that another window waits for holds this one's end.
        if (busy) busy->hide();
        loop.quit();
    };
    {
        const QPointer<QWidget> owner(&window);
        const ControlsHeld held(window);
        CloseWatch watch(abandon);
        window.installEventFilter(&watch);
        const QMetaObject::Connection gone =
            QObject::connect(&window, &QObject::destroyed, &loop, abandon);

        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (ended()) loop.quit();
        });
        check.start(EndCheckMs);
        QTimer delay;
        delay.setSingleShot(true);
        QObject::connect(&delay, &QTimer::timeout, &loop, [&] {
            busy = new QProgressDialog(QStringLiteral("Reading %1 ...").arg(ToQString(what)),
                                       QStringLiteral("Cancel"), 0, 0, &window);
            busy->setObjectName(QString::fromLatin1(chosen_file_read_names::BusyBox));
            busy->setWindowTitle(QStringLiteral("VELDRANOX"));
            busy->setWindowModality(Qt::WindowModal);
            busy->setAutoReset(false);
            busy->setAutoClose(false);
            busy->setMinimumDuration(0);
            // Cancel, Escape and the box's close button.
            QObject::connect(busy, &QProgressDialog::canceled, &loop, abandon);
            QObject::connect(busy, &QDialog::rejected, &loop, abandon);
            busy->show();
        });
        delay.start(BusyBoxDelayMs);

        if (!ended()) loop.exec();
        delete busy.data();
        QObject::disconnect(gone);
        if (owner) {
            window.removeEventFilter(&watch);
            if (watch.DeletionHeld()) window.deleteLater();
        }
    }
    if (abandoned || !ended()) return false;

    std::exception_ptr failure;
    {
        const std::lock_guard lock(end->mutex);
        failure = end->failure;
    }
    if (failure) std::rethrow_exception(failure);
    return true;
}

bool WaitForChosenFileRead(QWidget& window, UiHost& host, const std::vector<std::string>& paths,
                           std::function<void()> work) {
    // Written by the reading thread before it ends, read here only once it has.
    auto refused = std::make_shared<std::string>();
    const bool done =
        WaitForRead(window, ChosenFilesText(paths), [paths, refused, work = std::move(work)] {
            for (const std::string& path : paths) {
                if (IsPipeOrDevice(path)) {
                    *refused = path;
                    return;
                }
            }
            work();
        });
    if (!done) return false;
    if (!refused->empty()) {
        host.ShowWarning(NotRegularFileWarning(*refused));
        return false;
    }
    return true;
}

}  // namespace vdx
